#pragma once
// Popup menus.
#include "platform/Calls.h"
#include "platform/Types.h"

namespace plat {

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// Every function of this header, once: declared here, forwarded by platform/win32/, answered by the
// tests' implementation (platform/Calls.h).
#define PLAT_MENU_CALLS(X)                                                                                             \
  X(HMENU, CreatePopupMenu, (), (), nullptr)                                                                           \
  /* With MF_POPUP, uIDNewItem is the submenu's handle, which then belongs to hMenu. */                                \
  X(BOOL, AppendMenuA, (HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem),                              \
    (hMenu, uFlags, uIDNewItem, lpNewItem), 0)                                                                         \
  /* With TPM_RETURNCMD the result is the chosen item's id, 0 when the menu was cancelled. */                          \
  X(BOOL, TrackPopupMenu, (HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect),     \
    (hMenu, uFlags, x, y, nReserved, hWnd, prcRect), 0)                                                                \
  X(BOOL, DestroyMenu, (HMENU hMenu), (hMenu), 0) /* its submenus too */
PLAT_MENU_CALLS(PLAT_DECLARE)

}  // namespace plat
