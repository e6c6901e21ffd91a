#pragma once
// Windows' answers where Wine is laxer (tests/common/FileCases.* lists them, with Wine's): the
// error a call is refused with before it reaches Wine, 0 where it may go on. Wine also lets root
// change a read-only file, and the unit tests run as root: Windows refuses that to everyone.
// Cut makes a call that writes bytes stop halfway and fail with the last error set before it.
#include "platform/Platform.h"

namespace seam::detail {

// Every other function goes on as it is.
template <auto& F>
struct Rule {
  template <class... A>
  static plat::DWORD Refusal(const A&...) {
    return 0;
  }
};

template <>
struct Rule<plat::CopyFileA> {
  static plat::DWORD Refusal(plat::LPCSTR from, plat::LPCSTR to, plat::BOOL failIfExists);
  static plat::BOOL Cut(plat::LPCSTR from, plat::LPCSTR to, plat::BOOL failIfExists);
};

template <>
struct Rule<plat::CreateFileA> {
  static plat::DWORD Refusal(plat::LPCSTR name, plat::DWORD access, plat::DWORD share, void* security,
                             plat::DWORD disposition, plat::DWORD flags, plat::HANDLE templateFile);
};

template <>
struct Rule<plat::MoveFileExA> {
  static plat::DWORD Refusal(plat::LPCSTR from, plat::LPCSTR to, plat::DWORD flags);
};

template <>
struct Rule<plat::WritePrivateProfileStringA> {
  static plat::DWORD Refusal(plat::LPCSTR section, plat::LPCSTR key, plat::LPCSTR value, plat::LPCSTR file);
  // ProfileCut.cpp
  static plat::BOOL Cut(plat::LPCSTR section, plat::LPCSTR key, plat::LPCSTR value, plat::LPCSTR file);
};

template <>
struct Rule<plat::WriteFile> {
  static plat::DWORD Refusal(plat::HANDLE, plat::LPCVOID, plat::DWORD, plat::DWORD*, void*) { return 0; }
  static plat::BOOL Cut(plat::HANDLE file, plat::LPCVOID bytes, plat::DWORD size, plat::DWORD* written,
                        void* overlapped);
};

// Windows keeps the replaced file's attributes; Wine renames the replacement into place with its own.
// An injected failure leaves the files as Windows documents for its error: 1175 and 1176 with a
// backup name move nothing; 1176 without one leaves the replaced file gone; 1177 leaves it under
// the backup name (or another one), the replacement under its own with the replaced file's
// attributes.
template <>
struct Rule<plat::ReplaceFileA> {
  static plat::DWORD Refusal(plat::LPCSTR replaced, plat::LPCSTR, plat::LPCSTR, plat::DWORD, void*, void*);
  static plat::BOOL Call(plat::LPCSTR replaced, plat::LPCSTR replacement, plat::LPCSTR backup, plat::DWORD flags,
                         void* exclude, void* reserved);
  static plat::BOOL Failed(plat::LPCSTR replaced, plat::LPCSTR replacement, plat::LPCSTR backup, plat::DWORD flags,
                           void* exclude, void* reserved);
};

template <auto& F>
inline constexpr bool kCuttable = requires { Rule<F>::Cut; };

}  // namespace seam::detail

namespace seam::detail {

// A profile read that fails answers as Windows does when it cannot read the file: the default,
// trailing blanks dropped, with the error set (ProfileRead.cpp).
template <>
struct Rule<plat::GetPrivateProfileStringA> {
  static plat::DWORD Refusal(plat::LPCSTR, plat::LPCSTR, plat::LPCSTR, plat::LPSTR, plat::DWORD, plat::LPCSTR) {
    return 0;
  }
  static plat::DWORD Failed(plat::LPCSTR section, plat::LPCSTR key, plat::LPCSTR fallback, plat::LPSTR out,
                            plat::DWORD size, plat::LPCSTR file);
};

}  // namespace seam::detail
