#pragma once
// Shell requests (open a document or address) and the shell's special folders.
#include "platform/Calls.h"
#include "platform/Com.h"
#include "platform/Types.h"
#include "platform/User.h"  // the SW_ show flags

namespace plat {

constexpr int CSIDL_STARTUP = 7;  // the current user's Startup folder

// What a failed ShellExecuteA returns: the error as a code of 32 or below, else access denied (5).
inline HINSTANCE FailedShellExecute(DWORD error) {
  return reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(error && error <= 32 ? error : 5));
}

// Every function of this header, once: declared here, forwarded by platform/win32/, answered by the
// tests' implementation (platform/Calls.h).
#define PLAT_SHELL_CALLS(X)                                                                                            \
  /* Not a real instance handle: a value above 32 when the shell started the action, else an error */                  \
  /* code. */                                                                                                          \
  X(HINSTANCE, ShellExecuteA, (HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,                      \
                               LPCSTR lpDirectory, int nShowCmd),                                                      \
    (hwnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd), FailedShellExecute)                              \
  /* The list is the caller's, to be freed with CoTaskMemFree. */                                                      \
  X(HRESULT, SHGetSpecialFolderLocation, (HWND hwnd, int csidl, ITEMIDLIST** ppidl), (hwnd, csidl, ppidl),             \
    FailedHresult)                                                                                                     \
  /* pszPath holds MAX_PATH characters. */                                                                             \
  X(BOOL, SHGetPathFromIDListA, (const ITEMIDLIST* pidl, LPSTR pszPath), (pidl, pszPath), 0)
PLAT_SHELL_CALLS(PLAT_DECLARE)

}  // namespace plat
