#pragma once
// The one door to the operating system: every Windows call of the program and its class library,
// with the Win32 names and argument orders. Windows builds forward to the real API (win32/),
// the native build links the in-memory simulation (fake/).
#include "platform/Com.h"
#include "platform/Gdi.h"
#include "platform/Icon.h"
#include "platform/Kernel.h"
#include "platform/Menu.h"
#include "platform/Nls.h"
#include "platform/Notify.h"
#include "platform/Profile.h"
#include "platform/Session.h"
#include "platform/Shell.h"
#include "platform/Types.h"
#include "platform/User.h"
#include "platform/Version.h"
