#include "boot/Restart.h"

#include "classlib/Handles.h"
#include "classlib/SysUtils.h"
#include "platform/Kernel.h"
#include "platform/Session.h"

// Every Windows NT system refuses a restart without the shutdown privilege; the minor version
// says nothing about that, the platform bit does.
bool NeedsShutdownPrivilege() { return (plat::GetVersion() & 0x80000000u) == 0; }

void EnableShutdownPrivilege() {
  TKernelHandle token;
  if (!plat::OpenProcessToken(plat::GetCurrentProcess(), plat::TOKEN_ADJUST_PRIVILEGES | plat::TOKEN_QUERY,
                              token.Receive()))
    RaiseLocated();

  plat::TOKEN_PRIVILEGES request{};
  if (!plat::LookupPrivilegeValueA(nullptr, plat::SE_SHUTDOWN_NAME, &request.Privileges[0].Luid)) RaiseLocated();
  request.PrivilegeCount = 1;
  request.Privileges[0].Attributes = plat::SE_PRIVILEGE_ENABLED;
  // Success alone does not say the privilege was enabled: a token without it leaves
  // ERROR_NOT_ALL_ASSIGNED.
  if (!plat::AdjustTokenPrivileges(token.Get(), plat::FALSE, &request, 0, nullptr, nullptr) ||
      plat::GetLastError() != plat::ERROR_SUCCESS)
    RaiseLocated();
}

void RequestRestart() {
  if (!plat::ExitWindowsEx(plat::EWX_REBOOT, 0)) RaiseLocated();
}
