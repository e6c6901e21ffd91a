#pragma once
// Control surface of the fake windows, message queue and message boxes.
// - Windows keep class, parent, text, styles, rectangle (in the parent's client coordinates for
//   child windows), user data, visibility and state; handles are never reused.
// - SendMessageA calls the window procedure; PostMessageA queues; GetMessageA/PeekMessageA drain the
//   queue in order. GetMessageA on an empty queue without a pending quit returns -1 (recorded as
//   "GetMessageA(empty)") instead of waiting, so a loop under test ends when its work is done.
//   Both take HWND_BROADCAST for every live top-level window (no WS_CHILD), hidden ones included.
// - RegisterWindowMessageA numbers names from 0xC000 in the order they are first asked for, case
//   ignored; the same name gives the same number until the next reset.
// - The predefined class "BUTTON": BM_CLICK on an enabled button sends WM_COMMAND (its id,
//   BN_CLICKED) to the parent.
// - The dialog manager: IsDialogMessageA handles Tab / Shift+Tab (GetNextDlgTabItem, moving the
//   default push button with the focus), Enter (the focused default push button, else the
//   window's DM_GETDEFID, else IDOK) and Escape (IDCANCEL) unless the control asks for the key by
//   WM_GETDLGCODE; arrow keys that the control does not ask for are taken and go nowhere (Windows
//   moves the focus within the group); it dispatches every other message of the window and its children. Keys are
//   recorded as "IsDialogMessageA(hwnd, key N)". Buttons answer WM_GETDLGCODE as Windows' do.
// - DefWindowProcA: WM_CLOSE destroys the window, SC_CLOSE sends WM_CLOSE, SC_RESTORE shows and
//   restores the window (as Wine does), WM_SETTEXT/WM_GETTEXT work on the window text.
// - Frames: AdjustWindowRectEx and GetClientRect agree on fixed metrics (caption 19, thick frame 4,
//   dialog frame 3, border 1, client edge 2 pixels).
// - Message boxes record owner, text, caption and flags and return the scripted answers in order,
//   IDOK once the script is used up.
// State-changing calls are recorded (fake::Calls) with window handles written as fake::Hwnd(h);
// queries (IsWindow, GetWindowTextA, GetWindowLongPtrA, GetClientRect, ...) are not.
#include <functional>
#include <string>
#include <vector>

#include "platform/User.h"

namespace fake {

struct WindowState {
  std::string className;
  std::string text;
  plat::HWND parent = nullptr;  // parent of a child window, owner of a top-level one
  plat::DWORD style = 0;
  plat::DWORD exStyle = 0;
  plat::RECT rect{};  // window rectangle; parent client coordinates for child windows
  plat::LONG_PTR userData = 0;
  plat::LONG_PTR id = 0;  // hMenu of a child window
  bool visible = false;
  bool enabled = true;
  bool minimized = false;
};

std::string Hwnd(plat::HWND hwnd);            // how records write a window handle
const WindowState* Window(plat::HWND hwnd);    // null for no window or a destroyed one
std::vector<plat::HWND> Windows();             // live windows in creation order
plat::HWND FindWindow(const std::string& className, const std::string& text);  // first live match

std::vector<plat::MSG> QueuedMessages();
bool QuitPosted();

struct MessageBoxCall {
  plat::HWND owner;
  std::string text;
  std::string caption;
  plat::UINT type;
};
const std::vector<MessageBoxCall>& MessageBoxes();
void AnswerMessageBox(int answer);  // next answer, in order
// Runs while the box is "open" and gives the answer; overrides the scripted answers.
void OnMessageBox(std::function<int(const MessageBoxCall&)> handler);

void SetCursorPos(int x, int y);
void SetWorkArea(const plat::RECT& area);  // default 0,0 - 800,572
plat::HWND ForegroundWindow();  // SetForegroundWindow also makes the window active
plat::HWND ActiveWindow();
plat::HWND FocusWindow();
void HoldShift(bool down);  // what the dialog manager sees of the Shift key

}  // namespace fake
