#include "platform/Notify.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ... as macros.
#include <windows.h>
#include <shellapi.h>

#include <cstddef>

namespace plat {

// Our record is the leading part of the system's, field for field.
static_assert(sizeof(NOTIFYICONDATAA) == NOTIFYICONDATAA_V1_SIZE);
static_assert(offsetof(NOTIFYICONDATAA, hWnd) == offsetof(::NOTIFYICONDATAA, hWnd));
static_assert(offsetof(NOTIFYICONDATAA, uID) == offsetof(::NOTIFYICONDATAA, uID));
static_assert(offsetof(NOTIFYICONDATAA, uFlags) == offsetof(::NOTIFYICONDATAA, uFlags));
static_assert(offsetof(NOTIFYICONDATAA, uCallbackMessage) == offsetof(::NOTIFYICONDATAA, uCallbackMessage));
static_assert(offsetof(NOTIFYICONDATAA, hIcon) == offsetof(::NOTIFYICONDATAA, hIcon));
static_assert(offsetof(NOTIFYICONDATAA, szTip) == offsetof(::NOTIFYICONDATAA, szTip));

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data) {
  return ::Shell_NotifyIconA(message, reinterpret_cast<::PNOTIFYICONDATAA>(data));
}

}  // namespace plat
