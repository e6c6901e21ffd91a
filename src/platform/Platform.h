#pragma once
// The one door to the operating system: every Windows call of the program and its class library,
// with the Win32 names and argument orders. The programs forward to the real API (win32/); the
// unit tests link an implementation of their own that forwards too and can record, fail or answer
// a call (tests/platform/). PLAT_CALLS lists every function of the seam (platform/Calls.h).
#include "platform/Com.h"
#include "platform/Gdi.h"
#include "platform/Icon.h"
#include "platform/Kernel.h"
#include "platform/Menu.h"
#include "platform/Nls.h"
#include "platform/Notify.h"
#include "platform/Picture.h"
#include "platform/Profile.h"
#include "platform/Session.h"
#include "platform/Shell.h"
#include "platform/Types.h"
#include "platform/User.h"
#include "platform/Version.h"

#define PLAT_CALLS(X)                                                                                         \
  PLAT_COM_CALLS(X) PLAT_GDI_CALLS(X) PLAT_ICON_CALLS(X) PLAT_KERNEL_CALLS(X) PLAT_MENU_CALLS(X) PLAT_NLS_CALLS(X) \
  PLAT_NOTIFY_CALLS(X) PLAT_PICTURE_CALLS(X) PLAT_PROFILE_CALLS(X) PLAT_SESSION_CALLS(X) PLAT_SHELL_CALLS(X)     \
  PLAT_USER_CALLS(X) PLAT_VERSION_CALLS(X)
