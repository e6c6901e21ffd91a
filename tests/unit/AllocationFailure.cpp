#include "AllocationFailure.h"

#include <cstdlib>

namespace {

long allocationsLeft = -1;  // none: never fail

}  // namespace

TAllocationFailure::TAllocationFailure(long succeeding) { allocationsLeft = succeeding; }
TAllocationFailure::~TAllocationFailure() { allocationsLeft = -1; }

void* operator new(std::size_t size) {
  if (allocationsLeft == 0) throw std::bad_alloc();
  if (allocationsLeft > 0) --allocationsLeft;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
