#pragma once
// The system's language settings that decide how 8-bit text splits into characters: the ANSI code
// page, the lead-byte ranges it declares, and whether the system enables double-byte characters.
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

UINT GetACP();
BOOL GetCPInfo(UINT CodePage, CPINFO* lpCPInfo);
int GetSystemMetrics(int nIndex);

constexpr UINT CP_ACP = 0;
// Without room (cchWideChar too small) it fails with ERROR_INSUFFICIENT_BUFFER; 0 for cchWideChar
// asks for the length.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, WCHAR* lpWideCharStr,
                        int cchWideChar);

}  // namespace plat
