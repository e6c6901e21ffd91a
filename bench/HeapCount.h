#pragma once
// A benchmark program that links HeapCount.cpp has every allocation counted at the size the heap
// gave it (the allocator's rounding included), so it can read the peak above a point of its own:
// set gHeapPeak to gHeapInUse, run, read gHeapPeak.
#include <atomic>
#include <cstddef>

namespace bench {
extern std::atomic<std::size_t> gHeapInUse;
extern std::atomic<std::size_t> gHeapPeak;
}  // namespace bench
