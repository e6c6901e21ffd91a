#pragma once
// The fake window manager's state, shared by its parts: windows and messages (Windows.cpp) and the
// dialog manager (DialogManager.cpp).
#include <deque>
#include <map>
#include <string>

#include "platform/User.h"
#include "platform/fake/FakeUser.h"

namespace fake::user {

struct Window {
  fake::WindowState state;
  plat::WNDPROC proc = nullptr;
  bool alive = true;
};

struct UserState {
  std::map<std::string, plat::WNDCLASSA> classes;  // by upper-case name
  std::map<std::string, std::string> classNames;
  std::map<std::string, plat::UINT> registeredMessages;  // by upper-case name
  std::map<plat::UINT_PTR, Window> windows;
  plat::UINT_PTR nextHandle = 0x10000;
  std::deque<plat::MSG> queue;
  bool quit = false;
  int quitCode = 0;
  plat::POINT cursor{0, 0};
  plat::RECT workArea{0, 0, 800, 572};
  plat::HWND foreground = nullptr;
  plat::HWND active = nullptr;
  plat::HWND focus = nullptr;
};

UserState& S();
// A live window, or none; FindOrFail also sets the last error as the real functions do.
Window* Find(plat::HWND hwnd);
Window* FindOrFail(plat::HWND hwnd);
bool IsDescendant(plat::HWND hwnd, plat::HWND ancestor);
std::string Num(long long v);

}  // namespace fake::user
