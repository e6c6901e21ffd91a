#pragma once
// Every allocation of the unit tests goes through a global operator new of theirs, so that a test
// can make an allocation fail as a full memory would.
#include <new>

// While it lives, the allocation after the first `succeeding` ones from now raises std::bad_alloc,
// and so does every one after it.
class TAllocationFailure {
 public:
  explicit TAllocationFailure(long succeeding);
  ~TAllocationFailure();
  TAllocationFailure(const TAllocationFailure&) = delete;
  TAllocationFailure& operator=(const TAllocationFailure&) = delete;
};
