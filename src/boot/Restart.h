#pragma once
// Restarting Windows into the changed boot file.

// Whether this system refuses a restart until the process enables its shutdown privilege.
bool NeedsShutdownPrivilege();
// Raises a located error when the privilege could not be enabled.
void EnableShutdownPrivilege();
// Asks Windows to restart, without forcing other programs to close; raises a located error when
// the request fails. A program that refuses to end stops the restart without telling us.
void RequestRestart();
