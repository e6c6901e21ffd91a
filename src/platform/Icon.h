#pragma once
// Icons made from an icon image in memory: the bytes of one image of an .ico file (a
// BITMAPINFOHEADER of double height, the colour table, the colour bits, then the mask bits).
#include "platform/Types.h"

namespace plat {

constexpr DWORD ICON_RESOURCE_VERSION = 0x00030000;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;

// cxDesired and cyDesired 0: the image's own size. Null on failure.
HICON CreateIconFromResourceEx(BYTE* presbits, DWORD dwResSize, BOOL fIcon, DWORD dwVer, int cxDesired,
                               int cyDesired, UINT Flags);
HICON CopyIcon(HICON hIcon);
BOOL DestroyIcon(HICON hIcon);

}  // namespace plat
