#pragma once
// Control surface of the fake token and restart calls. Each call is recorded (fake::Calls) and can
// be made to fail with fake::FailCall("OpenProcessToken" / "LookupPrivilegeValueA" /
// "AdjustTokenPrivileges" / "ExitWindowsEx").
namespace fake {

// AdjustTokenPrivileges then succeeds but leaves ERROR_NOT_ALL_ASSIGNED, as for a process that
// does not hold the privilege.
void SetPrivilegeNotAssigned(bool notAssigned);
bool PrivilegeEnabled();
bool RestartRequested();
int OpenTokens();  // token handles not yet closed

}  // namespace fake
