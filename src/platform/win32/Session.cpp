#include "platform/Session.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include <windows.h>

namespace plat {

static_assert(sizeof(TOKEN_PRIVILEGES) == sizeof(::TOKEN_PRIVILEGES));
static_assert(sizeof(LUID) == sizeof(::LUID));

HANDLE GetCurrentProcess() { return ::GetCurrentProcess(); }
BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) {
  return ::OpenProcessToken(process, access, token);
}
BOOL LookupPrivilegeValueA(LPCSTR system, LPCSTR name, LUID* luid) {
  return ::LookupPrivilegeValueA(system, name, reinterpret_cast<::PLUID>(luid));
}
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* state, DWORD length,
                           TOKEN_PRIVILEGES* previous, DWORD* returnLength) {
  return ::AdjustTokenPrivileges(token, disableAll, reinterpret_cast<::PTOKEN_PRIVILEGES>(state), length,
                                 reinterpret_cast<::PTOKEN_PRIVILEGES>(previous),
                                 reinterpret_cast<::PDWORD>(returnLength));
}
BOOL ExitWindowsEx(UINT flags, DWORD reason) { return ::ExitWindowsEx(flags, reason); }

}  // namespace plat
