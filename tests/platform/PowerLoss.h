#pragma once
// A power loss in the unit tests: what was written to a file but not flushed (FlushFileBuffers) is
// lost, and the file reads back as zeros where those bytes were, as a file system that kept the
// file's size but not its data leaves it. A rename, MOVEFILE_WRITE_THROUGH included, moves the file's
// state with its name: it flushes nothing on one volume. Every seam call that writes or flushes
// is followed, whatever the test records; seam::Reset forgets them.
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace seam {

// The files of the test with bytes not on the disk yet.
std::vector<std::string> UnflushedFiles();

namespace detail {

// After a call went through to the system (PowerLoss.cpp); calls that failed change nothing.
template <auto& F>
struct Durability {
  template <class R, class... A>
  static void After(const R&, const A&...) {}
};

template <>
struct Durability<plat::CreateFileA> {
  static void After(plat::HANDLE file, plat::LPCSTR name, plat::DWORD access, plat::DWORD, void*, plat::DWORD disposition,
                    plat::DWORD, plat::HANDLE);
};
template <>
struct Durability<plat::CloseHandle> {
  static void After(plat::BOOL ok, plat::HANDLE handle);
};
template <>
struct Durability<plat::WriteFile> {
  static void After(plat::BOOL ok, plat::HANDLE file, plat::LPCVOID, plat::DWORD, plat::DWORD*, void*);
};
template <>
struct Durability<plat::FlushFileBuffers> {
  static void After(plat::BOOL ok, plat::HANDLE file);
};
template <>
struct Durability<plat::CopyFileA> {
  static void After(plat::BOOL ok, plat::LPCSTR from, plat::LPCSTR to, plat::BOOL);
};
template <>
struct Durability<plat::WritePrivateProfileStringA> {
  static void After(plat::BOOL ok, plat::LPCSTR, plat::LPCSTR, plat::LPCSTR, plat::LPCSTR file);
};
template <>
struct Durability<plat::MoveFileExA> {
  static void After(plat::BOOL ok, plat::LPCSTR from, plat::LPCSTR to, plat::DWORD);
};
template <>
struct Durability<plat::ReplaceFileA> {
  static void After(plat::BOOL ok, plat::LPCSTR replaced, plat::LPCSTR replacement, plat::LPCSTR backup, plat::DWORD,
                    void*, void*);
};
template <>
struct Durability<plat::DeleteFileA> {
  static void After(plat::BOOL ok, plat::LPCSTR name);
};

// Zeros in every file with bytes not on the disk; called once, at the moment of a power loss.
void LoseUnflushedBytes();
void ForgetFiles();

}  // namespace detail
}  // namespace seam
