#pragma once
// Makes a forwarder from an entry of the seam's lists (platform/Calls.h): our function calls the
// system's of the same name. Included after <windows.h>, whose own types then stand beside ours:
// each argument turns into the type the system's parameter has, as the layouts checked beside
// each forwarder allow.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <bit>
#include <type_traits>

// The 32-bit headers make the LongPtr functions macros for the plain Long ones; ours are real
// functions, and on 32 bits the Long ones are the same calls.
#undef GetWindowLongPtrA
#undef SetWindowLongPtrA
#ifndef _WIN64
inline LONG_PTR WINAPI GetWindowLongPtrA(HWND wnd, int index) { return GetWindowLongA(wnd, index); }
inline LONG_PTR WINAPI SetWindowLongPtrA(HWND wnd, int index, LONG_PTR value) {
  return SetWindowLongA(wnd, index, value);
}
#endif

namespace plat::win32 {

// One value as the type `To` that the other side declares: the same bits in another name.
template <class To, class From>
To As(const From& value) {
  if constexpr (std::is_convertible_v<const From&, To>)
    return value;
  else if constexpr (std::is_pointer_v<From> && std::is_pointer_v<To>)
    return reinterpret_cast<To>(value);
  else
    return std::bit_cast<To>(value);
}

// Converts to whatever the system's parameter asks for.
template <class From>
struct Argument {
  const From& value;
  template <class To>
  operator To() const {
    return As<To>(value);
  }
};

template <class R, class F>
struct Forwarder {
  F* system;
  template <class... A>
  R operator()(const A&... arguments) const {
    if constexpr (std::is_void_v<R>)
      system(Argument<A>{arguments}...);
    else
      return As<R>(system(Argument<A>{arguments}...));
  }
};

template <class R, class F>
Forwarder<R, F> Forward(F* system) {
  return {system};
}

}  // namespace plat::win32

#define PLAT_FORWARD(R, Name, Params, Args, Failed) \
  R Name Params { return ::plat::win32::Forward<R>(&::Name) Args; }
