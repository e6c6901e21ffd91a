#pragma once
#include "platform/Types.h"

namespace plat {

// A null lpAppName lists the section names, a null lpKeyName the keys of a section, each
// zero-terminated with one more zero at the end.
DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize, LPCSTR lpFileName);
BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);

}  // namespace plat
