/*
 * Follows the calls that lead to a restart and keeps three facts: which process tokens are open,
 * whether the shutdown privilege was enabled, and whether ExitWindowsEx succeeded. The watches
 * write them to the state behind S(), which WatchShutdown clears first, and the query functions
 * read them.
 */
#include "Shutdown.h"

#include <set>

#include "Real.h"
#include "Seam.h"

namespace seam {
namespace {

using namespace plat;

struct State {
  std::set<HANDLE> open;
  bool enabled = false;
  bool restart = false;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

Scope WatchShutdown() {
  S() = {};
  Scope scope = Watch<OpenProcessToken>([](BOOL ok, HANDLE, DWORD, HANDLE* token) {
    if (ok && token) S().open.insert(*token);
  });
  scope += Watch<CloseHandle>([](BOOL ok, HANDLE handle) {
    // Handles that are no watched token are not in the set, so closing them changes nothing.
    if (ok) S().open.erase(handle);
  });
  scope += Watch<AdjustTokenPrivileges>([](BOOL ok, HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* state, DWORD,
                                           TOKEN_PRIVILEGES*, DWORD*) {
    LUID shutdown{};
    // Counts only a request for this one privilege on a token still open. Its LUID is looked up
    // because the value is not fixed across systems.
    const bool asked = !disableAll && state && state->PrivilegeCount == 1 && S().open.count(token) &&
                       real::LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &shutdown) &&
                       state->Privileges[0].Luid.LowPart == shutdown.LowPart &&
                       state->Privileges[0].Luid.HighPart == shutdown.HighPart &&
                       state->Privileges[0].Attributes == SE_PRIVILEGE_ENABLED;
    // The watch sees the call's own last error: ERROR_NOT_ALL_ASSIGNED says the privilege is not held.
    S().enabled = ok && asked && real::GetLastError() != ERROR_NOT_ALL_ASSIGNED;
  });
  scope += Watch<ExitWindowsEx>([](BOOL ok, UINT, DWORD) {
    if (ok) S().restart = true;
  });
  return scope;
}

bool RestartRequested() { return S().restart; }
bool ShutdownPrivilegeEnabled() { return S().enabled; }
int OpenTokens() { return static_cast<int>(S().open.size()); }

Scope AnswerPrivilegeNotAssigned() {
  Scope scope =
      Answer<AdjustTokenPrivileges>([](HANDLE, BOOL, TOKEN_PRIVILEGES*, DWORD, TOKEN_PRIVILEGES*, DWORD*) -> BOOL {
        // The real call also returns TRUE in this case, and only the last error tells the
        // difference.
        real::SetLastError(ERROR_NOT_ALL_ASSIGNED);
        return TRUE;
      });
  return scope;
}

}  // namespace seam
