#include "platform/Notify.h"

#include <cstddef>
#include <type_traits>

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include "platform/win32/Forward.h"

// Our record is the leading part of the system's, field for field.
static_assert(sizeof(plat::NOTIFYICONDATAA) == NOTIFYICONDATAA_V1_SIZE);
static_assert(offsetof(plat::NOTIFYICONDATAA, hWnd) == offsetof(::NOTIFYICONDATAA, hWnd));
static_assert(offsetof(plat::NOTIFYICONDATAA, uID) == offsetof(::NOTIFYICONDATAA, uID));
static_assert(offsetof(plat::NOTIFYICONDATAA, uFlags) == offsetof(::NOTIFYICONDATAA, uFlags));
static_assert(offsetof(plat::NOTIFYICONDATAA, uCallbackMessage) == offsetof(::NOTIFYICONDATAA, uCallbackMessage));
static_assert(offsetof(plat::NOTIFYICONDATAA, hIcon) == offsetof(::NOTIFYICONDATAA, hIcon));
static_assert(offsetof(plat::NOTIFYICONDATAA, szTip) == offsetof(::NOTIFYICONDATAA, szTip));

namespace plat {

PLAT_NOTIFY_CALLS(PLAT_FORWARD)

}  // namespace plat
