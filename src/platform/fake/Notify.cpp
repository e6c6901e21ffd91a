/*
 * Keeps a model of the taskbar's icons and a log of the calls made on it. Shell_NotifyIconA checks
 * the script and the structure size, lets Apply change the icon list, and then logs the call with
 * its outcome, refused or not. Only a null data pointer leaves no entry in that log.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Kernel.h"
#include "platform/Notify.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeNotify.h"

namespace {

struct NotifyState {
  std::vector<fake::NotifyCall> calls;
  std::vector<fake::ShellIcon> icons;
};

NotifyState& S() {
  static NotifyState state;
  return state;
}

const bool registered = (fake::RegisterReset([] { S() = NotifyState{}; }), true);

const char* MessageName(plat::DWORD message) {
  switch (message) {
    case plat::NIM_ADD: return "NIM_ADD";
    case plat::NIM_MODIFY: return "NIM_MODIFY";
    case plat::NIM_DELETE: return "NIM_DELETE";
    default: return "NIM_?";
  }
}

// strnlen stops at the array's end, so a tip that fills szTip without a final zero is still read
// within bounds.
std::string Tip(const plat::NOTIFYICONDATAA& data) {
  return std::string(data.szTip, strnlen(data.szTip, sizeof data.szTip));
}

// An icon is known by its window and id together. Adding one that exists fails, as does modifying
// or deleting one that doesn't.
bool Apply(plat::DWORD message, const plat::NOTIFYICONDATAA& data) {
  auto& icons = S().icons;
  auto it = std::find_if(icons.begin(), icons.end(),
                         [&](const fake::ShellIcon& i) { return i.hWnd == data.hWnd && i.uID == data.uID; });
  switch (message) {
    case plat::NIM_ADD:
      if (it != icons.end()) return false;
      icons.push_back({data.hWnd, data.uID, 0, nullptr, ""});
      // push_back may have moved the elements, so the iterator is taken afresh before the fields
      // are filled in below.
      it = icons.end() - 1;
      break;
    case plat::NIM_MODIFY:
      if (it == icons.end()) return false;
      break;
    case plat::NIM_DELETE:
      if (it == icons.end()) return false;
      icons.erase(it);
      return true;
    default:
      return false;
  }
  // Only the members named by uFlags reach the shell; the others keep what it had.
  if (data.uFlags & plat::NIF_MESSAGE) it->uCallbackMessage = data.uCallbackMessage;
  if (data.uFlags & plat::NIF_ICON) it->hIcon = data.hIcon;
  if (data.uFlags & plat::NIF_TIP) it->tip = Tip(data);
  return true;
}

}  // namespace

namespace fake {
const std::vector<NotifyCall>& NotifyCalls() { return S().calls; }
void ClearNotifyCalls() { S().calls.clear(); }
const std::vector<ShellIcon>& ShellIcons() { return S().icons; }
// Drops the icons but keeps the logged calls; a NIM_MODIFY then fails until the icon is added
// again.
void EndTaskbar() { S().icons.clear(); }
}  // namespace fake

namespace plat {

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data) {
  if (!data) {
    fake::Record(std::string("Shell_NotifyIconA(") + MessageName(message) + ", (null))");
    fake::SetLastErrorCode(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  fake::Record(std::string("Shell_NotifyIconA(") + MessageName(message) + ", " + std::to_string(data->uID) + ")");
  bool refused = fake::ShouldFail("Shell_NotifyIconA").has_value();
  // ShouldFail stands first so that the script for the message is asked even when the one for the
  // function has already refused.
  refused = fake::ShouldFail(MessageName(message)).has_value() || refused;
  bool ok = !refused && data->cbSize == sizeof(NOTIFYICONDATAA) && Apply(message, *data);
  S().calls.push_back({message, data->cbSize, data->hWnd, data->uID, data->uFlags, data->uCallbackMessage,
                       data->hIcon, Tip(*data), ok});
  return ok ? TRUE : FALSE;
}

}  // namespace plat
