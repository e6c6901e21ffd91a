#pragma once
// One owner for a system handle of any kind: the handle is closed when its owner goes, on every
// path out of the scope that holds it.
#include <utility>

#include "platform/Kernel.h"

// Traits name the handle type, the value that stands for none and how a handle is closed.
template <class Traits>
class TOwnedHandle {
 public:
  using Handle = typename Traits::Handle;

  TOwnedHandle() = default;
  explicit TOwnedHandle(Handle handle) : FHandle(handle) {}
  TOwnedHandle(TOwnedHandle&& other) noexcept : FHandle(other.Release()) {}
  TOwnedHandle& operator=(TOwnedHandle&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  ~TOwnedHandle() { Reset(); }

  Handle Get() const { return FHandle; }
  bool Valid() const { return FHandle != Traits::None(); }
  // For a call that hands a new handle out through a pointer; the one held before is closed first.
  Handle* Receive() {
    Reset();
    return &FHandle;
  }
  // Gives the handle up without closing it: someone else owns it now.
  Handle Release() { return std::exchange(FHandle, Traits::None()); }
  void Reset(Handle handle = Traits::None()) {
    Handle old = std::exchange(FHandle, handle);
    if (old != Traits::None()) Traits::Close(old);
  }

 private:
  Handle FHandle = Traits::None();
};

// A kernel object such as a process token, none being 0.
struct TKernelHandleTraits {
  using Handle = plat::HANDLE;
  static Handle None() { return nullptr; }
  static void Close(Handle handle) { plat::CloseHandle(handle); }
};
using TKernelHandle = TOwnedHandle<TKernelHandleTraits>;

// An open file, none being INVALID_HANDLE_VALUE as CreateFileA gives it.
struct TFileHandleTraits {
  using Handle = plat::HANDLE;
  static Handle None() { return plat::INVALID_HANDLE_VALUE; }
  static void Close(Handle handle) { plat::CloseHandle(handle); }
};
using TFileHandle = TOwnedHandle<TFileHandleTraits>;
