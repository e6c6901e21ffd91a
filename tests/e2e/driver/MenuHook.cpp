// Loaded into the driven program by a WH_CALLWNDPROC hook: another process cannot read a popup
// menu's items under Wine, but code running on the menu's own thread can. The driver sends the
// registered message to the open menu window with the menu handle as wParam; the hook writes the
// items into the driver's named mapping before the send returns.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "MenuHook.h"

namespace {

void Hex(char*& out, const char* end, const unsigned char* bytes, size_t n) {
  static const char digits[] = "0123456789abcdef";
  for (size_t i = 0; i < n && out + 2 < end; ++i) {
    *out++ = digits[bytes[i] >> 4];
    *out++ = digits[bytes[i] & 15];
  }
}

void DumpMenu(HMENU menu) {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, e2ehook::kMappingName);
  if (!mapping) return;
  char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, e2ehook::kMappingSize));
  if (view) {
    char* out = view;
    const char* end = view + e2ehook::kMappingSize - 1;
    int count = GetMenuItemCount(menu);
    out += snprintf(out, end - out, "count %d\n", count);
    for (int i = 0; i < count && end - out > 600; ++i) {
      char text[256] = {};
      MENUITEMINFOA info = {};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
      info.dwTypeData = text;
      info.cch = sizeof text - 1;
      if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) {
        out += snprintf(out, end - out, "item %d error %lu\n", i, GetLastError());
        continue;
      }
      if (info.fType & MFT_SEPARATOR) {
        out += snprintf(out, end - out, "item %d separator\n", i);
        continue;
      }
      out += snprintf(out, end - out, "item %d state %lx sub %d text ", i, static_cast<unsigned long>(info.fState),
                      info.hSubMenu ? 1 : 0);
      Hex(out, end, reinterpret_cast<const unsigned char*>(text), strlen(text));
      *out++ = '\n';
    }
    *out = '\0';
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
}

// Scroll bars of another process's window are not readable under Wine either.
void DumpScroll(HWND window, int bar) {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, e2ehook::kMappingName);
  if (!mapping) return;
  if (char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, e2ehook::kMappingSize))) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (GetScrollInfo(window, bar, &info))
      snprintf(view, e2ehook::kMappingSize, "min %d max %d pos %d page %u", info.nMin, info.nMax, info.nPos,
               info.nPage);
    else
      snprintf(view, e2ehook::kMappingSize, "error %lu", GetLastError());
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
}

// A tooltip keeps its text in the process that made it (the taskbar's, for an icon's tip).
void DumpTip(HWND tooltip) {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, e2ehook::kMappingName);
  if (!mapping) return;
  if (char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, e2ehook::kMappingSize))) {
    char text[4096] = {};  // the control copies up to 1024 bytes (INFOTIPSIZE)
    TTTOOLINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszText = text;
    if (SendMessageA(tooltip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&info))) {
      char* out = view;
      out += snprintf(out, e2ehook::kMappingSize, "tip ");
      const char* shown = info.lpszText == text ? text : "";
      Hex(out, view + e2ehook::kMappingSize - 1, reinterpret_cast<const unsigned char*>(shown), strlen(shown));
      *out = '\0';
    } else {
      snprintf(view, e2ehook::kMappingSize, "error no tool");
    }
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
}

}  // namespace

// Exported undecorated on i686 too (the build links with --kill-at): the driver asks for this name.
extern "C" __declspec(dllexport) LRESULT CALLBACK E2EMenuHook(int code, WPARAM wParam, LPARAM lParam) noexcept;

// The driver reaches it through GetProcAddress, where no type check would catch another convention.
static_assert(std::is_convertible_v<decltype(&E2EMenuHook), HOOKPROC>);

LRESULT CALLBACK E2EMenuHook(int code, WPARAM wParam, LPARAM lParam) noexcept {
  if (code == HC_ACTION) {
    const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    static const UINT readMenu = RegisterWindowMessageA(e2ehook::kReadMenuMessage);
    static const UINT readScroll = RegisterWindowMessageA(e2ehook::kReadScrollMessage);
    if (message->message == readMenu) DumpMenu(reinterpret_cast<HMENU>(message->wParam));
    static const UINT readTip = RegisterWindowMessageA(e2ehook::kReadTipMessage);
    if (message->message == readScroll) DumpScroll(message->hwnd, static_cast<int>(message->wParam));
    if (message->message == readTip) DumpTip(message->hwnd);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
