#pragma once
// The notification area in the unit tests: Shell_NotifyIconA goes to the real one, and every call
// is kept with the shell's answer. What the area holds is followed from the calls it accepted, so
// that a test can end the taskbar as a restart of it does: the held icons are taken out for real.
#include <string>
#include <vector>

#include "Seam.h"
#include "platform/Platform.h"

namespace seam {

struct NotifyCall {
  plat::DWORD message;  // NIM_ADD, NIM_MODIFY, NIM_DELETE
  plat::NOTIFYICONDATAA data;
  bool succeeded;
};

// Until the scope ends; starts with no calls and an empty area. Icons made from an
// image (CreateIconFromResourceEx) are watched too, so that a call's picture can be told.
Scope WatchNotifyIcons();
const std::vector<NotifyCall>& NotifyCalls();
void ClearNotifyCalls();
// The icons the area holds, in the order added: the tip and picture each last accepted.
const std::vector<plat::NOTIFYICONDATAA>& ShellIcons();
// The image the icon was made from since WatchNotifyIcons; empty for another handle.
std::string IconImage(plat::HICON icon);
// A taskbar that ends holds no icon: each held one is deleted past the seam (not recorded).
void EndTaskbar();

}  // namespace seam
