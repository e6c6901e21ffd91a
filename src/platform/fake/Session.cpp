/*
 * Plays the steps a process takes to restart the machine: open its token, look up the shutdown
 * privilege, enable it and ask for the restart. Each step leaves in the shared state what the next
 * one checks, namely the open tokens with their access, the enabled flag and the restart flag. On
 * an NT version the restart is refused unless the privilege was enabled first; on Windows 95, 98
 * and Me it isn't needed.
 */
#include <map>
#include <string>

#include "platform/Kernel.h"
#include "platform/Session.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeSession.h"
#include "platform/fake/FakeState.h"

namespace {

// LookupPrivilegeValueA hands this out and AdjustTokenPrivileges recognizes it, so both must use
// the same value.
constexpr plat::DWORD kShutdownLuid = 19;

struct SessionState {
  bool notAssigned = false;
  bool enabled = false;
  bool restart = false;
  std::map<plat::HANDLE, plat::DWORD> tokens;  // open token handles and the access each was opened with
  // Counts up with each opened token, so a closed handle's value isn't given out again before a
  // reset.
  int nextToken = 0x1000;
};

SessionState& S() {
  static SessionState state;
  return state;
}

// The closer answers true only for a handle still in the map, so closing a token a second time
// isn't taken for a success.
const bool registered = (fake::RegisterReset([] { S() = SessionState{}; }),
                         fake::RegisterCloser([](plat::HANDLE h) { return S().tokens.erase(h) != 0; }), true);

}  // namespace

namespace fake {
void SetPrivilegeNotAssigned(bool notAssigned) { S().notAssigned = notAssigned; }
bool PrivilegeEnabled() { return S().enabled; }
bool RestartRequested() { return S().restart; }
int OpenTokens() { return static_cast<int>(S().tokens.size()); }
}  // namespace fake

namespace plat {

// The pseudo handle is a constant and not an opened one, so it needs no entry in tokens and no
// closing.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) {
  fake::Record("OpenProcessToken(" + std::string(process == GetCurrentProcess() ? "current" : "other") + ", " +
               std::to_string(access) + ")");
  if (fake::ShouldFail("OpenProcessToken") || !token) return FALSE;
  *token = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(S().nextToken++));
  S().tokens[*token] = access;
  return TRUE;
}

BOOL LookupPrivilegeValueA(LPCSTR system, LPCSTR name, LUID* luid) {
  fake::Record("LookupPrivilegeValueA(" + fake::Arg(system) + ", " + fake::Arg(name) + ")");
  if (fake::ShouldFail("LookupPrivilegeValueA") || !luid) return FALSE;
  if (std::string(fake::Arg(name)) != SE_SHUTDOWN_NAME) {
    fake::SetLastErrorCode(1313 /* ERROR_NO_SUCH_PRIVILEGE */);
    return FALSE;
  }
  *luid = LUID{kShutdownLuid, 0};
  return TRUE;
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* state, DWORD length,
                           TOKEN_PRIVILEGES* previous, DWORD* returnLength) {
  std::string privileges = "none";
  if (state)
    privileges = std::to_string(state->PrivilegeCount) + " x {" + std::to_string(state->Privileges[0].Luid.LowPart) +
                 ", " + std::to_string(state->Privileges[0].Attributes) + "}";
  fake::Record("AdjustTokenPrivileges(" + std::string(S().tokens.count(token) ? "token" : "bad") + ", " +
               std::to_string(disableAll) + ", " + privileges + ", " + std::to_string(length) + ", " +
               (previous ? "previous" : "(null)") + ", " + (returnLength ? "length" : "(null)") + ")");
  if (fake::ShouldFail("AdjustTokenPrivileges")) return FALSE;
  auto opened = S().tokens.find(token);
  if (opened == S().tokens.end()) {
    fake::SetLastErrorCode(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The handle must have been opened for adjusting, and for querying too when the old state is asked.
  const DWORD needed = TOKEN_ADJUST_PRIVILEGES | (previous ? TOKEN_QUERY : 0);
  // Every needed bit must be present; further access bits do no harm.
  if ((opened->second & needed) != needed) {
    fake::SetLastErrorCode(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // As in Windows, the call returns TRUE although the privilege was not granted. Only the last
  // error tells, and the enabled flag stays as it was.
  if (S().notAssigned) {
    fake::SetLastErrorCode(ERROR_NOT_ALL_ASSIGNED);
    return TRUE;
  }
  // Only a list with this single privilege moves the flag, to on or off by its attribute; other
  // requests succeed without effect on it.
  if (state && state->PrivilegeCount == 1 && state->Privileges[0].Luid.LowPart == kShutdownLuid)
    S().enabled = (state->Privileges[0].Attributes & SE_PRIVILEGE_ENABLED) != 0;
  // Set on success too, because a caller tells full success from ERROR_NOT_ALL_ASSIGNED by the
  // last error and an old code would mislead it.
  fake::SetLastErrorCode(ERROR_SUCCESS);
  return TRUE;
}

BOOL ExitWindowsEx(UINT flags, DWORD reason) {
  fake::Record("ExitWindowsEx(" + std::to_string(flags) + ", " + std::to_string(reason) + ")");
  if (fake::ShouldFail("ExitWindowsEx")) return FALSE;
  // Windows NT refuses a restart to a process that has not enabled its shutdown privilege; the
  // platform bit of the version marks Windows 95, 98 and Me, which have none.
  const bool nt = (fake::Version() & 0x80000000u) == 0;
  // A version with the top bit set skips this test and needs no privilege.
  if (nt && !S().enabled) {
    fake::SetLastErrorCode(1314 /* ERROR_PRIVILEGE_NOT_HELD */);
    return FALSE;
  }
  S().restart = true;
  return TRUE;
}

}  // namespace plat
