#pragma once
// The shell's notification area.
#include "platform/Calls.h"
#include "platform/Types.h"

namespace plat {

// The shell's original notify-icon record (the first layout, up to szTip[64]); later shells accept
// it when cbSize says so. It is 88 bytes on 32-bit Windows; on 64-bit Windows the handles are 8
// bytes wide and padded, so the same layout is larger there: cbSize is always sizeof of this record.
struct NOTIFYICONDATAA {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  CHAR szTip[64];
};
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(NOTIFYICONDATAA) == 88);
#endif

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;

constexpr UINT NIF_MESSAGE = 0x1;
constexpr UINT NIF_ICON = 0x2;
constexpr UINT NIF_TIP = 0x4;

// Every function of this header, once: declared here, forwarded by platform/win32/, answered by the
// tests' implementation (platform/Calls.h).
#define PLAT_NOTIFY_CALLS(X)                                                                                           \
  /* Zero on failure; the shell keeps its own copy of the icon and the tip. */                                         \
  X(BOOL, Shell_NotifyIconA, (DWORD dwMessage, NOTIFYICONDATAA* lpData), (dwMessage, lpData), 0)
PLAT_NOTIFY_CALLS(PLAT_DECLARE)

}  // namespace plat
