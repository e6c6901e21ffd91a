#include "platform/Menu.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ... as macros.
#include <windows.h>

namespace plat {

HMENU CreatePopupMenu() { return ::CreatePopupMenu(); }
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR item) { return ::AppendMenuA(menu, flags, id, item); }
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect) {
  return ::TrackPopupMenu(menu, flags, x, y, reserved, owner, reinterpret_cast<const ::RECT*>(rect));
}
BOOL DestroyMenu(HMENU menu) { return ::DestroyMenu(menu); }

}  // namespace plat
