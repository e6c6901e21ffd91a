#pragma once
// Win32 scalar and handle types under our own namespace. The handle structs are declared at global
// scope with the names <windows.h> uses, so in the Windows build plat::HWND *is* ::HWND.
#include <cstddef>
#include <cstdint>

struct HWND__;
struct HINSTANCE__;
struct HICON__;
struct HMENU__;
struct HDC__;
struct HBITMAP__;
struct HFONT__;
struct HBRUSH__;

#if defined(_WIN32) && !defined(_WIN64)
#define PLAT_WINAPI __attribute__((stdcall))
#else
#define PLAT_WINAPI
#endif

namespace plat {

// Whether a function or member function pointer type has the system's calling convention. On
// i686 a method without it is thiscall and a function cdecl: both link and crash on the first
// call from the system. Elsewhere there is one convention, so every pointer has it.
#if defined(_WIN32) && !defined(_WIN64)
template <class F>
inline constexpr bool IsWinapi = false;
template <class R, class C, class... A>
inline constexpr bool IsWinapi<R (PLAT_WINAPI C::*)(A...)> = true;
template <class R, class... A>
inline constexpr bool IsWinapi<R(PLAT_WINAPI*)(A...)> = true;
template <class R, class... A>
inline constexpr bool IsWinapi<R(PLAT_WINAPI*)(A...) noexcept> = true;
#else
template <class F>
inline constexpr bool IsWinapi = true;
#endif

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using BOOL = int;
using HRESULT = std::int32_t;
using CHAR = char;
using WCHAR = wchar_t;
using LPCSTR = const char*;
using LPSTR = char*;
using LPVOID = void*;
using LPCVOID = const void*;

#if defined(_WIN64)
using LONG_PTR = long long;
using UINT_PTR = unsigned long long;
#elif defined(_WIN32)
using LONG_PTR = long;
using UINT_PTR = unsigned int;
#else
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
#endif
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;

using HANDLE = void*;
using HWND = ::HWND__*;
using HINSTANCE = ::HINSTANCE__*;
using HMODULE = ::HINSTANCE__*;
using HICON = ::HICON__*;
using HMENU = ::HMENU__*;
using HDC = ::HDC__*;
using HBITMAP = ::HBITMAP__*;
using HFONT = ::HFONT__*;
using HBRUSH = ::HBRUSH__*;
using HGDIOBJ = void*;
using HCURSOR = HICON;
using ATOM = WORD;

struct POINT {
  LONG x;
  LONG y;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;
constexpr UINT MAX_PATH = 260;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

}  // namespace plat
