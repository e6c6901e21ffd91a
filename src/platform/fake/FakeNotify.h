#pragma once
// Control surface of the fake notification area. Every Shell_NotifyIconA call is kept with a copy
// of its record; the shell's own state follows the real one: an add of an icon it already holds
// and a modify or delete of one it does not hold fail. fake::FailCall("Shell_NotifyIconA") refuses
// the next call of any kind, fake::FailCall("NIM_ADD") / ("NIM_MODIFY") / ("NIM_DELETE") the next
// call of that kind.
#include <string>
#include <vector>

#include "platform/Notify.h"

namespace fake {

struct NotifyCall {
  plat::DWORD message;  // NIM_ADD, NIM_MODIFY, NIM_DELETE
  plat::DWORD cbSize;
  plat::HWND hWnd;
  plat::UINT uID;
  plat::UINT uFlags;
  plat::UINT uCallbackMessage;
  plat::HICON hIcon;
  std::string szTip;  // up to the first zero byte
  bool succeeded;
};

// What the shell shows for one (hWnd, uID).
struct ShellIcon {
  plat::HWND hWnd;
  plat::UINT uID;
  plat::UINT uCallbackMessage;
  plat::HICON hIcon;
  std::string tip;
};

const std::vector<NotifyCall>& NotifyCalls();
void ClearNotifyCalls();
const std::vector<ShellIcon>& ShellIcons();  // in the order of their adding
// The taskbar ends: every icon leaves the notification area, as when Explorer ends; the next
// taskbar's broadcast is the test's to post.
void EndTaskbar();

}  // namespace fake
