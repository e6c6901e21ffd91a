#pragma once
// The shutdown privilege and the restart as the shell's tests follow them: the token calls go to
// the real system and are watched; ExitWindowsEx stays answered (Reset), so nothing restarts.
#include "Seam.h"
#include "platform/Platform.h"

namespace seam {

// Until the scope ends (it watches OpenProcessToken, CloseHandle, AdjustTokenPrivileges
// and ExitWindowsEx).
Scope WatchShutdown();
// A restart was asked for and the request went through.
bool RestartRequested();
// The shutdown privilege was asked for alone, enabled, and the call went through with it assigned.
bool ShutdownPrivilegeEnabled();
// Tokens opened and not yet closed.
int OpenTokens();
// A user without the privilege: AdjustTokenPrivileges goes through but says ERROR_NOT_ALL_ASSIGNED.
Scope AnswerPrivilegeNotAssigned();

}  // namespace seam
