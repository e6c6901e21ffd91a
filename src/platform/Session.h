/*
 * Lists what a process needs to restart Windows: rights on its own token, the shutdown privilege
 * and the restart request. The order matters: OpenProcessToken on GetCurrentProcess,
 * LookupPrivilegeValueA for the LUID, AdjustTokenPrivileges to enable it, then ExitWindowsEx,
 * which fails while the privilege is disabled.
 */
#pragma once
// The process's access token and the request to restart the system.
#include "platform/Calls.h"
#include "platform/Types.h"

namespace plat {

struct LUID {
  DWORD LowPart;
  LONG HighPart;
};

struct LUID_AND_ATTRIBUTES {
  LUID Luid;
  DWORD Attributes;
};

// AdjustTokenPrivileges reads PrivilegeCount entries from the array, so with this one-element
// layout the count must be 1 unless the caller allocates more room.
struct TOKEN_PRIVILEGES {
  DWORD PrivilegeCount;
  LUID_AND_ATTRIBUTES Privileges[1];
};

constexpr DWORD TOKEN_QUERY = 0x0008;
constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x0020;
// AdjustTokenPrivileges may return nonzero without enabling the privilege; the last error,
// ERROR_NOT_ALL_ASSIGNED, is what tells the two outcomes apart.
constexpr DWORD SE_PRIVILEGE_ENABLED = 0x00000002;
constexpr UINT EWX_REBOOT = 0x00000002;
inline constexpr const char* SE_SHUTDOWN_NAME = "SeShutdownPrivilege";

// Every function of this header, once: declared here, forwarded by platform/win32/, answered by the
// tests' implementation (platform/Calls.h).
#define PLAT_SESSION_CALLS(X)                                                                                          \
  X(HANDLE, GetCurrentProcess, (), (), nullptr)                                                                        \
  X(BOOL, OpenProcessToken, (HANDLE ProcessHandle, DWORD DesiredAccess, HANDLE* TokenHandle),                          \
    (ProcessHandle, DesiredAccess, TokenHandle), 0)                                                                    \
  X(BOOL, LookupPrivilegeValueA, (LPCSTR lpSystemName, LPCSTR lpName, LUID* lpLuid),                                   \
    (lpSystemName, lpName, lpLuid), 0)                                                                                 \
  X(BOOL, AdjustTokenPrivileges, (HANDLE TokenHandle, BOOL DisableAllPrivileges, TOKEN_PRIVILEGES* NewState,           \
                                  DWORD BufferLength, TOKEN_PRIVILEGES* PreviousState, DWORD* ReturnLength),           \
    (TokenHandle, DisableAllPrivileges, NewState, BufferLength, PreviousState, ReturnLength), 0)                       \
  X(BOOL, ExitWindowsEx, (UINT uFlags, DWORD dwReason), (uFlags, dwReason), 0)
PLAT_SESSION_CALLS(PLAT_DECLARE)

}  // namespace plat
