/*
 * Replaces the global operator new and delete to keep a running total and its peak. The array and
 * sized forms go through the plain ones, so each block is added once and subtracted once.
 */
#include "HeapCount.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace bench {
std::atomic<std::size_t> gHeapInUse{0};
std::atomic<std::size_t> gHeapPeak{0};
}  // namespace bench

namespace {

std::size_t SizeOf(void* p) {
#ifdef _WIN32
  return _msize(p);
#else
  return malloc_usable_size(p);
#endif
}

}  // namespace

// The replacements below pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  // malloc(0) may return null, which would pass for exhausted memory.
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  std::size_t now = bench::gHeapInUse += SizeOf(p);
  std::size_t peak = bench::gHeapPeak.load();
  // A failed exchange reloads peak, so the loop stops once another thread has stored a higher one.
  while (now > peak && !bench::gHeapPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  if (!p) return;
  bench::gHeapInUse -= SizeOf(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
