#pragma once
#include "platform/Calls.h"
#include "platform/Types.h"

namespace plat {

// Every function of this header, once: declared here, forwarded by platform/win32/, answered by the
// tests' implementation (platform/Calls.h).
#define PLAT_PROFILE_CALLS(X)                                                                                          \
  /* A null lpAppName lists the section names, a null lpKeyName the keys of a section, each */                         \
  /* zero-terminated with one more zero at the end. */                                                                 \
  X(DWORD, GetPrivateProfileStringA, (LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,    \
                                      DWORD nSize, LPCSTR lpFileName),                                                 \
    (lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, lpFileName), 0)                                         \
  X(BOOL, WritePrivateProfileStringA, (LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName),        \
    (lpAppName, lpKeyName, lpString, lpFileName), 0)
PLAT_PROFILE_CALLS(PLAT_DECLARE)

}  // namespace plat
