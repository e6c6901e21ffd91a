#include "NotifyArea.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Real.h"
#include "Seam.h"

namespace seam {
namespace {

using namespace plat;

struct State {
  std::vector<NotifyCall> calls;
  std::vector<NOTIFYICONDATAA> held;
  std::map<HICON, std::string> images;
};

State& S() {
  static State state;
  return state;
}

void Follow(DWORD message, const NOTIFYICONDATAA& data) {
  auto& held = S().held;
  auto it = std::find_if(held.begin(), held.end(),
                         [&](const NOTIFYICONDATAA& h) { return h.hWnd == data.hWnd && h.uID == data.uID; });
  if (message == NIM_DELETE) {
    if (it != held.end()) held.erase(it);
    return;
  }
  if (message == NIM_ADD) {
    NOTIFYICONDATAA added{};
    added.cbSize = data.cbSize;
    added.hWnd = data.hWnd;
    added.uID = data.uID;
    it = held.insert(held.end(), added);
  }
  if (it == held.end()) return;
  // The shell keeps what a call's flags do not name.
  if (data.uFlags & NIF_MESSAGE) it->uCallbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) it->hIcon = data.hIcon;
  if (data.uFlags & NIF_TIP) std::memcpy(it->szTip, data.szTip, sizeof it->szTip);
  it->uFlags |= data.uFlags;
}

}  // namespace

Scope WatchNotifyIcons() {
  S() = {};
  Scope scope = Watch<plat::Shell_NotifyIconA>([](BOOL result, DWORD message, NOTIFYICONDATAA* data) {
    NotifyCall call{message, data ? *data : NOTIFYICONDATAA{}, result != FALSE};
    S().calls.push_back(call);
    // Wine's shell takes a destroyed window's icons out by itself, at a time of its own: a delete
    // after that finds none. Windows keeps them until deleted; either way the icon is gone.
    const bool gone = message == NIM_DELETE && data && !real::IsWindow(data->hWnd);
    if ((call.succeeded || gone) && data) Follow(message, *data);
  });
  scope += Watch<plat::CreateIconFromResourceEx>([](HICON icon, BYTE* bits, DWORD size, BOOL, DWORD, int, int, UINT) {
    if (icon) S().images[icon] = std::string(reinterpret_cast<const char*>(bits), size);
  });
  return scope;
}

std::string IconImage(HICON icon) {
  auto it = S().images.find(icon);
  return it == S().images.end() ? std::string() : it->second;
}

const std::vector<NotifyCall>& NotifyCalls() { return S().calls; }
void ClearNotifyCalls() { S().calls.clear(); }
const std::vector<NOTIFYICONDATAA>& ShellIcons() { return S().held; }

void EndTaskbar() {
  for (NOTIFYICONDATAA held : S().held) plat::real::Shell_NotifyIconA(NIM_DELETE, &held);
  S().held.clear();
}

}  // namespace seam
