// The dialog manager: Tab, Enter and Escape in a dialog or a form with dialog keys.
#include <algorithm>
#include <vector>

#include "platform/Gdi.h"
#include "platform/User.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeUser.h"
#include "platform/fake/UserState.h"

using namespace fake::user;

namespace {

using namespace plat;

// This flag lives outside S(), so it needs its own reset hook; without it a held Shift would leak
// from one test into the next.
bool shiftDown = false;
const bool registered = (fake::RegisterReset([] { shiftDown = false; }), true);

// Enabled, visible controls with WS_TABSTOP under parent, in creation (= stacking) order; the
// dialog manager looks inside children marked WS_EX_CONTROLPARENT.
void TabStops(HWND parent, std::vector<HWND>& out) {
  for (auto& [h, w] : S().windows) {
    if (!w.alive || w.state.parent != parent || !(w.state.style & WS_CHILD)) continue;
    if (!w.state.visible || !w.state.enabled) continue;
    HWND hwnd = reinterpret_cast<HWND>(h);
    // A container marked WS_EX_CONTROLPARENT is never a stop itself, even with WS_TABSTOP. Because
    // the checks above come first, a hidden or disabled container also takes its whole contents
    // out of the order.
    if (w.state.exStyle & WS_EX_CONTROLPARENT)
      TabStops(hwnd, out);
    else if (w.state.style & WS_TABSTOP)
      out.push_back(hwnd);
  }
}

// With deep set the search is depth-first: everything inside one child is tried before its next
// sibling, and the first match wins.
HWND ChildWithId(HWND parent, LONG_PTR id, bool deep) {
  for (auto& [h, w] : S().windows) {
    if (!w.alive || w.state.parent != parent || !(w.state.style & WS_CHILD)) continue;
    if (w.state.id == id) return reinterpret_cast<HWND>(h);
    if (deep)
      if (HWND inner = ChildWithId(reinterpret_cast<HWND>(h), id, true)) return inner;
  }
  return nullptr;
}

// As the dialog manager does when the focus moves: a push button that takes the focus becomes the
// default one; on any other control the dialog's own default button is again.
void MoveDefaultButton(HWND dlg, HWND next) {
  std::vector<HWND> defaults;
  for (auto& [h, w] : S().windows)
    if (w.alive && IsDescendant(reinterpret_cast<HWND>(h), dlg) &&
        (SendMessageA(reinterpret_cast<HWND>(h), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
      defaults.push_back(reinterpret_cast<HWND>(h));
  for (HWND h : defaults) SendMessageA(h, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  // Asked only after the old defaults were demoted: if next was the default button itself, it
  // answers DLGC_UNDEFPUSHBUTTON only now, and an earlier answer would miss the branch below.
  LRESULT code = SendMessageA(next, WM_GETDLGCODE, 0, 0);
  HWND target = nullptr;
  if ((code & DLGC_BUTTON) && (code & DLGC_UNDEFPUSHBUTTON)) {
    target = next;
  } else {
    // The answer packs two values: DC_HASDEFID in the high word says that the low word holds a
    // button id. Without it no button is made default.
    LRESULT def = SendMessageA(dlg, DM_GETDEFID, 0, 0);
    if (HIWORD(static_cast<UINT_PTR>(def)) == DC_HASDEFID)
      target = ChildWithId(dlg, LOWORD(static_cast<UINT_PTR>(def)), true);
  }
  if (target) SendMessageA(target, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

}  // namespace

namespace fake {
void HoldShift(bool down) { shiftDown = down; }
}  // namespace fake

namespace plat {

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
  if (!Find(dlg)) return fake::SetLastErrorCode(ERROR_INVALID_WINDOW_HANDLE), nullptr;
  if (ctl == dlg) ctl = nullptr;
  if (!ctl && previous) return nullptr;
  std::vector<HWND> stops;
  TabStops(dlg, stops);
  if (stops.empty()) return nullptr;
  auto at = std::find(stops.begin(), stops.end(), ctl);
  // A control that is not a stop, such as a disabled one, has no position, so the walk starts at
  // the first stop, or at the last when going back.
  if (at == stops.end()) return previous ? stops.back() : stops.front();
  std::size_t i = static_cast<std::size_t>(at - stops.begin());
  std::size_t n = stops.size();
  // Wraps at both ends. With n = 3, going back from i = 0 gives (0 + 3 - 1) % 3 = 2, and forward
  // from i = 2 gives 0. Adding n first keeps the unsigned subtraction from going below zero.
  return stops[previous ? (i + n - 1) % n : (i + 1) % n];
}

BOOL IsDialogMessageA(HWND dlg, MSG* msg) {
  // FALSE means that nothing was done, so the caller still has to dispatch the message.
  if (!msg || !Find(dlg) || (msg->hwnd != dlg && !IsDescendant(msg->hwnd, dlg))) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg));
    WPARAM key = msg->wParam;
    bool arrow = key >= VK_LEFT && key <= VK_DOWN;
    // DLGC_WANTMESSAGE keeps any key for the control, while DLGC_WANTTAB and DLGC_WANTARROWS keep
    // just their own; Enter and Escape yield to the first flag alone.
    if (!(code & DLGC_WANTMESSAGE) &&
        (key == VK_RETURN || key == VK_ESCAPE || (key == VK_TAB && !(code & DLGC_WANTTAB)) ||
         (arrow && !(code & DLGC_WANTARROWS)))) {
      fake::Record("IsDialogMessageA(" + fake::Hwnd(dlg) + ", key " + Num(static_cast<long long>(key)) + ")");
      HWND focus = S().focus;
      if (arrow) {
        // Windows moves the focus within the control's group; not simulated: the key is only taken.
      } else if (key == VK_TAB) {
        if (HWND next = GetNextDlgTabItem(dlg, focus == dlg ? nullptr : focus, shiftDown)) {
          SetFocus(next);
          MoveDefaultButton(dlg, next);
        }
      } else if (key == VK_ESCAPE) {
        // The command goes out even when no child has the id; lParam is then null.
        SendMessageA(dlg, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(ChildWithId(dlg, IDCANCEL, false)));
      } else if (focus && IsDescendant(focus, dlg) && (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Find(focus)->state.id), BN_CLICKED),
                     reinterpret_cast<LPARAM>(focus));
      } else {
        LRESULT def = SendMessageA(dlg, DM_GETDEFID, 0, 0);
        if (HIWORD(static_cast<UINT_PTR>(def)) == DC_HASDEFID) {
          WORD id = LOWORD(static_cast<UINT_PTR>(def));
          HWND button = ChildWithId(dlg, id, true);
          // A disabled default button swallows Enter: no command is sent, yet the key counts as
          // handled. An id without a window is still sent.
          if (!button || Find(button)->state.enabled)
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        } else {
          SendMessageA(dlg, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(ChildWithId(dlg, IDOK, false)));
        }
      }
      // The key was consumed, so it is neither translated nor dispatched, and no WM_CHAR follows
      // from it.
      return TRUE;
    }
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}

}  // namespace plat
