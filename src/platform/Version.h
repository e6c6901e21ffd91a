#pragma once
#include "platform/Calls.h"
#include "platform/Types.h"

namespace plat {

// The root value of a version resource, queried as "\". Same layout on 32 and 64 bits.
struct VS_FIXEDFILEINFO {
  DWORD dwSignature;  // 0xFEEF04BD
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

// Every function of this header, once: declared here, forwarded by platform/win32/, answered by the
// tests' implementation (platform/Calls.h).
#define PLAT_VERSION_CALLS(X)                                                                                          \
  /* Zero when the file has no version information or cannot be read. */                                               \
  X(DWORD, GetFileVersionInfoSizeA, (LPCSTR lptstrFilename, DWORD* lpdwHandle), (lptstrFilename, lpdwHandle), 0)       \
  X(BOOL, GetFileVersionInfoA, (LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData),                    \
    (lptstrFilename, dwHandle, dwLen, lpData), 0)                                                                      \
  /* *lplpBuffer points into pBlock; "\" gives the VS_FIXEDFILEINFO. */                                                \
  X(BOOL, VerQueryValueA, (LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen),                        \
    (pBlock, lpSubBlock, lplpBuffer, puLen), 0)
PLAT_VERSION_CALLS(PLAT_DECLARE)

}  // namespace plat
