#pragma once
// Icons made from an icon image in memory: the bytes of one image of an .ico file (a
// BITMAPINFOHEADER of double height, the colour table, the colour bits, then the mask bits).
#include "platform/Calls.h"
#include "platform/Types.h"

namespace plat {

// dwVer of CreateIconFromResourceEx; the system gives the value no name.
constexpr DWORD IconResourceVersion = 0x00030000;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;

// Every function of this header, once: declared here, forwarded by platform/win32/, answered by the
// tests' implementation (platform/Calls.h).
#define PLAT_ICON_CALLS(X)                                                                                             \
  /* cxDesired and cyDesired 0: the image's own size. Null on failure. */                                              \
  X(HICON, CreateIconFromResourceEx, (BYTE* presbits, DWORD dwResSize, BOOL fIcon, DWORD dwVer, int cxDesired,         \
                                      int cyDesired, UINT Flags),                                                      \
    (presbits, dwResSize, fIcon, dwVer, cxDesired, cyDesired, Flags), nullptr)                                         \
  X(HICON, CopyIcon, (HICON hIcon), (hIcon), nullptr)                                                                  \
  X(BOOL, DestroyIcon, (HICON hIcon), (hIcon), 0)
PLAT_ICON_CALLS(PLAT_DECLARE)

}  // namespace plat
