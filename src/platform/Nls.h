#pragma once
// The system's language settings that decide how 8-bit text splits into characters: the ANSI code
// page, the lead-byte ranges it declares, and whether the system enables double-byte characters.
#include "platform/Calls.h"
#include "platform/Types.h"

namespace plat {

constexpr UINT MAX_LEADBYTES = 12;
constexpr UINT MAX_DEFAULTCHAR = 2;

struct CPINFO {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];  // pairs of first and last byte of a range, ended by a 0 pair
};

constexpr int SM_DBCSENABLED = 42;


constexpr UINT CP_ACP = 0;

// Every function of this header, once: declared here, forwarded by platform/win32/, answered by the
// tests' implementation (platform/Calls.h).
#define PLAT_NLS_CALLS(X)                                                                                              \
  X(UINT, GetACP, (), (), 0)                                                                                           \
  X(BOOL, GetCPInfo, (UINT CodePage, CPINFO* lpCPInfo), (CodePage, lpCPInfo), 0)                                       \
  X(int, GetSystemMetrics, (int nIndex), (nIndex), 0)                                                                  \
  /* Without room (cchWideChar too small) it fails with ERROR_INSUFFICIENT_BUFFER; 0 for cchWideChar */                \
  /* asks for the length. */                                                                                           \
  X(int, MultiByteToWideChar, (UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,                   \
                               WCHAR* lpWideCharStr, int cchWideChar),                                                 \
    (CodePage, dwFlags, lpMultiByteStr, cbMultiByte, lpWideCharStr, cchWideChar), 0)
PLAT_NLS_CALLS(PLAT_DECLARE)

}  // namespace plat
