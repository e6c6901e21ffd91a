// Windows and their messages: classes, creation and destruction, places and sizes, text, focus,
// the posted-message queue and the loop's functions.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Gdi.h"
#include "platform/Kernel.h"
#include "platform/User.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakePicture.h"
#include "platform/fake/FakeUser.h"
#include "platform/fake/UserState.h"

namespace fake::user {

UserState& S() {
  static UserState state;
  return state;
}

namespace {
// Resetting replaces the whole state at once: windows vanish without WM_DESTROY, and handles and
// message numbers start over.
const bool registered = (fake::RegisterReset([] { S() = UserState{}; }), true);
}  // namespace

// Destroyed windows stay in the map marked dead, so an old handle is recognised as invalid and
// does not reach a newer window. Any handler may destroy a window, so look it up again after
// sending a message.
Window* Find(plat::HWND hwnd) {
  auto it = S().windows.find(reinterpret_cast<plat::UINT_PTR>(hwnd));
  if (it == S().windows.end() || !it->second.alive) return nullptr;
  return &it->second;
}

Window* FindOrFail(plat::HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) fake::SetLastErrorCode(plat::ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// Climbs only through WS_CHILD windows. An owned popup has a parent too, but the climb stops
// there, so it is no descendant of its owner. A window is not its own descendant.
bool IsDescendant(plat::HWND hwnd, plat::HWND ancestor) {
  for (Window* w = Find(hwnd); w && (w->state.style & plat::WS_CHILD); w = Find(w->state.parent))
    if (w->state.parent == ancestor) return true;
  return false;
}

std::string Num(long long v) { return std::to_string(v); }

}  // namespace fake::user

using namespace fake::user;

namespace {

using namespace plat;

// Changes ASCII letters only and does not depend on the locale. Class names and registered message
// names are keyed by the result.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Returns the widths of the four frame sides, not a rectangle. The thick frame must be tested
// first, because WS_CAPTION contains the WS_DLGFRAME bit and would otherwise give 3.
RECT FrameInsets(DWORD style, DWORD exStyle) {
  LONG border = 0;
  if (style & WS_THICKFRAME)
    border = 4;
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    border = 3;
  else if (style & WS_BORDER)
    border = 1;
  if (exStyle & WS_EX_CLIENTEDGE) border += 2;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be present. A thick frame
  // with a caption gives 4 at the sides and bottom and 23 at the top.
  LONG caption = (style & WS_CAPTION) == WS_CAPTION ? 19 : 0;
  return RECT{border, border + caption, border, border};
}

// Packs the client size as WM_SIZE carries it, width in the low word. A 400 by 300 window with
// thick frame and caption yields 392 by 273. Without the clamp at 0, a negative size would wrap to
// a large WORD.
LPARAM ClientSizeParam(const Window& w) {
  RECT in = FrameInsets(w.state.style, w.state.exStyle);
  LONG cx = std::max<LONG>(0, w.state.rect.right - w.state.rect.left - in.left - in.right);
  LONG cy = std::max<LONG>(0, w.state.rect.bottom - w.state.rect.top - in.top - in.bottom);
  return MAKELPARAM(static_cast<WORD>(cx), static_cast<WORD>(cy));
}

LRESULT PLAT_WINAPI ButtonProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) noexcept {
  Window* self = Find(hwnd);
  if (self && msg == BM_CLICK) {
    // A disabled button swallows the click. The parent handles WM_COMMAND before this returns and
    // may destroy the button, so self must not be used afterwards.
    if (self->state.enabled && self->state.parent)
      SendMessageA(self->state.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(self->state.id), BN_CLICKED),
                   reinterpret_cast<LPARAM>(hwnd));
    return 0;
  }
  if (self && msg == WM_GETDLGCODE)
    return DLGC_BUTTON | ((self->state.style & 0xF) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
  if (self && msg == BM_SETSTYLE) {
    // Only the low 16 bits hold button styles; the WS_ bits above them are kept.
    self->state.style = (self->state.style & ~0xFFFFu) | (static_cast<DWORD>(w) & 0xFFFFu);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, w, l);
}

// Registered classes are looked up before the built-in ones. A null result makes CreateWindowExA
// fail with ERROR_CANNOT_FIND_WND_CLASS.
WNDPROC ClassProc(const std::string& className) {
  auto it = S().classes.find(Upper(className));
  if (it != S().classes.end()) return it->second.lpfnWndProc;
  if (Upper(className) == "BUTTON") return &ButtonProc;
  if (Upper(className) == "STATIC") return &fake::StaticWndProc;
  return nullptr;
}

// Takes down a window and everything below it. The window stays alive while WM_DESTROY and
// WM_NCDESTROY are handled, so its handlers can still query it. An unknown or dead handle is
// ignored.
void Destroy(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  // Both messages go to the procedure in place at the start, even if a handler replaces it in
  // between.
  WNDPROC proc = w->proc;
  if (w->state.visible) w->state.visible = false;
  proc(hwnd, WM_DESTROY, 0, 0);
  // Children and owned windows go with their parent, after it has seen WM_DESTROY.
  std::vector<HWND> children;
  // The handles are gathered first, because handlers may add windows while the children are being
  // destroyed. One that has died in the meantime is skipped by the Find at the top of Destroy.
  for (auto& [h, other] : S().windows)
    if (other.alive && other.state.parent == hwnd) children.push_back(reinterpret_cast<HWND>(h));
  for (HWND child : children) Destroy(child);
  proc(hwnd, WM_NCDESTROY, 0, 0);
  if ((w = Find(hwnd))) w->alive = false;
  auto& q = S().queue;
  // Messages still queued for the window are dropped, so the loop does not fetch them for a dead
  // handle. Those for other windows keep their order.
  q.erase(std::remove_if(q.begin(), q.end(), [&](const MSG& m) { return m.hwnd == hwnd; }), q.end());
  if (S().foreground == hwnd) S().foreground = nullptr;
  if (S().active == hwnd) S().active = nullptr;
  if (S().focus == hwnd) S().focus = nullptr;
}

// Stores the new rectangle and reports only what changed, WM_SIZE before WM_MOVE. The window must
// be live; callers check this first.
void Resize(HWND hwnd, const RECT& rect) {
  Window* w = Find(hwnd);
  // Both comparisons need the old rectangle, so they come before the assignment.
  bool moved = rect.left != w->state.rect.left || rect.top != w->state.rect.top;
  bool sized = rect.right - rect.left != w->state.rect.right - w->state.rect.left ||
               rect.bottom - rect.top != w->state.rect.bottom - w->state.rect.top;
  w->state.rect = rect;
  if (sized) SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, ClientSizeParam(*w));
  // Uses the argument and not w, since the WM_SIZE handler may have moved or destroyed the window.
  // A negative coordinate wraps in its WORD, -10 to 0xFFF6, and the receiver has to sign-extend
  // it.
  if (moved) SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(rect.left), static_cast<WORD>(rect.top)));
}

}  // namespace

namespace fake {

// The handle is printed in decimal, so 0x10004 appears as "hwnd65540" in the call log.
std::string Hwnd(HWND hwnd) {
  return hwnd ? "hwnd" + Num(static_cast<long long>(reinterpret_cast<UINT_PTR>(hwnd))) : "0";
}

const WindowState* Window(HWND hwnd) {
  // Declared with auto because inside this namespace the name Window means this function, which
  // hides the struct.
  auto* w = Find(hwnd);
  return w ? &w->state : nullptr;
}

// The map is ordered by handle and handles grow, so windows come in the order of their creation.
// Children are included.
std::vector<HWND> Windows() {
  std::vector<HWND> out;
  for (auto& [h, w] : S().windows)
    if (w.alive) out.push_back(reinterpret_cast<HWND>(h));
  return out;
}

// Ignores letter case in the class name but not in the text. Child and hidden windows count, and
// among equals the oldest wins.
HWND FindWindow(const std::string& className, const std::string& text) {
  for (auto& [h, w] : S().windows)
    if (w.alive && Upper(w.state.className) == Upper(className) && w.state.text == text)
      return reinterpret_cast<HWND>(h);
  return nullptr;
}

std::vector<MSG> QueuedMessages() { return {S().queue.begin(), S().queue.end()}; }
bool QuitPosted() { return S().quit; }
void SetCursorPos(int x, int y) { S().cursor = POINT{x, y}; }
void SetWorkArea(const RECT& area) { S().workArea = area; }
HWND ForegroundWindow() { return S().foreground; }
HWND ActiveWindow() { return S().active; }
HWND FocusWindow() { return S().focus; }

}  // namespace fake

namespace plat {

ATOM RegisterClassA(const WNDCLASSA* wc) {
  fake::Record("RegisterClassA(" + fake::Arg(wc && wc->lpszClassName ? wc->lpszClassName : nullptr) + ")");
  if (fake::ShouldFail("RegisterClassA")) return 0;
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return fake::SetLastErrorCode(ERROR_INVALID_PARAMETER), 0;
  std::string key = Upper(wc->lpszClassName);
  if (S().classes.count(key) || key == "BUTTON") return fake::SetLastErrorCode(ERROR_CLASS_ALREADY_EXISTS), 0;
  S().classes[key] = *wc;
  S().classNames[key] = wc->lpszClassName;
  // The stored class must not keep pointing at the caller's string, which may not outlive the
  // call. Map entries do not move, so the pointer to our own copy stays good as more classes are
  // added.
  S().classes[key].lpszClassName = S().classNames[key].c_str();
  // The atom comes from the count after insertion, so the first class gets 0xC001.
  return static_cast<ATOM>(0xC000 + S().classes.size());
}

// Checks the class and the parent, enters the window in the map, then sends WM_NCCREATE,
// WM_CREATE, WM_SIZE, WM_MOVE and, for a visible style, WM_SHOWWINDOW. Handlers may destroy the
// window at any of these steps, hence the repeated lookups.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  fake::Record("CreateWindowExA(" + fake::Arg(className) + ", " + fake::Arg(windowName) + ", " + fake::Hwnd(parent) +
               ")");
  if (fake::ShouldFail("CreateWindowExA")) return nullptr;
  WNDPROC proc = className ? ClassProc(className) : nullptr;
  if (!proc) return fake::SetLastErrorCode(ERROR_CANNOT_FIND_WND_CLASS), nullptr;
  if (parent && !Find(parent)) return fake::SetLastErrorCode(ERROR_INVALID_WINDOW_HANDLE), nullptr;
  if ((style & WS_CHILD) && !parent) return fake::SetLastErrorCode(ERROR_TLW_WITH_WSCHILD), nullptr;
  // A default x discards y as well, and a default width sets the height too.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = 400, height = 300;

  // The counter is raised before use, so the first handle after a reset is 0x10004.
  HWND hwnd = reinterpret_cast<HWND>(S().nextHandle += 4);
  Window w;
  w.proc = proc;
  w.state.className = className;
  w.state.text = fake::Arg(windowName);
  w.state.parent = parent;
  // WS_VISIBLE is held back until the creation messages have been handled, so the window counts as
  // hidden during them.
  w.state.style = style & ~WS_VISIBLE;
  w.state.exStyle = exStyle;
  w.state.rect = RECT{x, y, x + width, y + height};
  // For a child window the menu argument carries its control id; for others it is not used as an
  // id.
  w.state.id = (style & WS_CHILD) ? static_cast<LONG_PTR>(reinterpret_cast<UINT_PTR>(menu)) : 0;
  w.state.enabled = !(style & WS_DISABLED);
  w.state.minimized = (style & WS_MINIMIZE) != 0;
  // This must come before the first message: DefWindowProcA returns 0 for a window it cannot find,
  // and a 0 from WM_NCCREATE cancels the creation.
  S().windows[reinterpret_cast<UINT_PTR>(hwnd)] = w;

  // The structure lists height before width and y before x. It holds the coordinates after
  // defaults were filled in, but the style as the caller gave it, WS_VISIBLE included.
  CREATESTRUCTA cs{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                   windowName, className, exStyle};
  // A refusal here ends with WM_NCDESTROY alone. These creation messages go straight to the
  // procedure, so the log shows no SendMessageA for them.
  if (!proc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    proc(hwnd, WM_NCDESTROY, 0, 0);
    if (Window* created = Find(hwnd)) created->alive = false;
    return nullptr;
  }
  // Unlike a refused WM_NCCREATE, -1 from WM_CREATE runs the full destruction, including
  // WM_DESTROY and any children already made.
  if (Find(hwnd) && proc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    Destroy(hwnd);
    return nullptr;
  }
  Window* created = Find(hwnd);
  if (!created) return nullptr;
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, ClientSizeParam(*created));
  SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  if ((created = Find(hwnd)) && (style & WS_VISIBLE)) {
    created->state.visible = true;
    created->state.style |= WS_VISIBLE;
    SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
  }
  return Find(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  fake::Record("DestroyWindow(" + fake::Hwnd(hwnd) + ")");
  if (fake::ShouldFail("DestroyWindow") || !FindOrFail(hwnd)) return FALSE;
  Destroy(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }

// Returns whether the window was visible before, not whether the call succeeded. Only SW_HIDE
// hides; a minimized window still counts as visible.
BOOL ShowWindow(HWND hwnd, int cmd) {
  fake::Record("ShowWindow(" + fake::Hwnd(hwnd) + ", " + Num(cmd) + ")");
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  bool was = w->state.visible;
  bool now = cmd != SW_HIDE;
  if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED) w->state.minimized = true;
  if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) w->state.minimized = false;
  w->state.visible = now;
  // The style bit follows the visible flag, so that GetWindowLongPtrA and IsWindowVisible agree
  // after this call.
  w->state.style = now ? (w->state.style | WS_VISIBLE) : (w->state.style & ~WS_VISIBLE);
  if (was != now) SendMessageA(hwnd, WM_SHOWWINDOW, now ? TRUE : FALSE, 0);
  return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->state.visible ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  fake::Record("SetWindowPos(" + fake::Hwnd(hwnd) + ", " + Num(x) + ", " + Num(y) + ", " + Num(cx) + ", " + Num(cy) +
               ", " + Num(flags) + ")");
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  RECT r = w->state.rect;
  // Moving keeps the size and the next step keeps the new corner. From {10, 10, 110, 60}, a move
  // to 20, 30 gives {20, 30, 120, 80}, and a size of 200 by 100 then gives {20, 30, 220, 130}.
  if (!(flags & SWP_NOMOVE)) r = RECT{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
  if (!(flags & SWP_NOSIZE)) r.right = r.left + cx, r.bottom = r.top + cy;
  Resize(hwnd, r);
  // Goes through the public function, so the log gains a ShowWindow entry, and a window destroyed
  // during Resize is caught by its lookup.
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  fake::Record("MoveWindow(" + fake::Hwnd(hwnd) + ", " + Num(x) + ", " + Num(y) + ", " + Num(width) + ", " +
               Num(height) + ")");
  if (!FindOrFail(hwnd)) return FALSE;
  Resize(hwnd, RECT{x, y, x + width, y + height});
  return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  fake::Record("EnableWindow(" + fake::Hwnd(hwnd) + ", " + Num(enable ? 1 : 0) + ")");
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  bool wasDisabled = !w->state.enabled;
  w->state.enabled = enable != FALSE;
  w->state.style = enable ? (w->state.style & ~WS_DISABLED) : (w->state.style | WS_DISABLED);
  // The two are equal exactly when the state changes: disabled and being enabled, or enabled and
  // being disabled. WM_ENABLE is not sent otherwise.
  if (wasDisabled == (enable != FALSE)) SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->state.enabled ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  fake::Record("SetWindowTextA(" + fake::Hwnd(hwnd) + ", " + fake::Arg(text) + ")");
  if (!FindOrFail(hwnd)) return FALSE;
  // The text travels as a message, so a window procedure can intercept it; DefWindowProcA is what
  // stores it.
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR text, int max) {
  if (!FindOrFail(hwnd) || max <= 0) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthA(HWND hwnd) {
  if (!FindOrFail(hwnd)) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// A result of 0 can be a real value or a failure; only the failure paths set the last error.
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_USERDATA:
      return w->state.userData;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->state.style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->state.exStyle);
    case GWLP_ID:
      return w->state.id;
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    default:
      return fake::SetLastErrorCode(ERROR_INVALID_PARAMETER), 0;
  }
}

// Returns the previous value. For GWLP_WNDPROC that is the old procedure, which a subclassing
// caller needs so that it can pass messages on.
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtrA(hwnd, index);
  switch (index) {
    case GWLP_USERDATA:
      w->state.userData = value;
      break;
    case GWL_STYLE:
      w->state.style = static_cast<DWORD>(value);
      break;
    case GWL_EXSTYLE:
      w->state.exStyle = static_cast<DWORD>(value);
      break;
    case GWLP_ID:
      w->state.id = value;
      break;
    case GWLP_WNDPROC:
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    default:
      return fake::SetLastErrorCode(ERROR_INVALID_PARAMETER), 0;
  }
  return old;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = FindOrFail(hwnd);
  if (!w || !rect) return FALSE;
  LPARAM size = ClientSizeParam(*w);
  *rect = RECT{0, 0, LOWORD(static_cast<UINT_PTR>(size)), HIWORD(static_cast<UINT_PTR>(size))};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = FindOrFail(hwnd);
  if (!w || !rect) return FALSE;
  RECT r = w->state.rect;
  // Child rectangles are kept in parent client coordinates; the answer is in screen coordinates.
  for (HWND p = (w->state.style & WS_CHILD) ? w->state.parent : nullptr; Window* pw = Find(p);
       p = (pw->state.style & WS_CHILD) ? pw->state.parent : nullptr) {
    // Each step adds the parent's corner and its frame. A child at 10, 10 in a top-level window at
    // 100, 100 with thick frame and caption lands at 114, 133. The climb ends at the first window
    // without WS_CHILD, whose rectangle is already in screen coordinates.
    RECT in = FrameInsets(pw->state.style, pw->state.exStyle);
    LONG dx = pw->state.rect.left + in.left, dy = pw->state.rect.top + in.top;
    r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  }
  *rect = r;
  return TRUE;
}

// The inverse of ClientSizeParam: {0, 0, 392, 273} with thick frame and caption becomes {-4, -23,
// 396, 277}, which is 400 by 300.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) return FALSE;
  RECT in = FrameInsets(style, exStyle);
  *rect = RECT{rect->left - in.left, rect->top - in.top, rect->right + in.right, rect->bottom + in.bottom};
  return TRUE;
}

HWND SetFocus(HWND hwnd) {
  fake::Record("SetFocus(" + fake::Hwnd(hwnd) + ")");
  if (hwnd && !FindOrFail(hwnd)) return nullptr;
  HWND old = S().focus;
  // Stored before either message goes out, so a handler that asks for the focus window sees the
  // new one. The old window hears of its loss first.
  S().focus = hwnd;
  if (old && Find(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd) SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

// Sets foreground and active window together; the focus stays where it was and no message is sent.
BOOL SetForegroundWindow(HWND hwnd) {
  fake::Record("SetForegroundWindow(" + fake::Hwnd(hwnd) + ")");
  if (!FindOrFail(hwnd)) return FALSE;
  S().foreground = hwnd;
  S().active = hwnd;
  return TRUE;
}

HWND GetActiveWindow() { return S().active; }

HWND SetActiveWindow(HWND hwnd) {
  fake::Record("SetActiveWindow(" + fake::Hwnd(hwnd) + ")");
  if (hwnd && !FindOrFail(hwnd)) return nullptr;
  HWND old = S().active;
  S().active = hwnd;
  return old;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR) { return reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(0x7F00)); }

HMODULE GetModuleHandleA(LPCSTR name) {
  // Only the null name, meaning the program itself, has a handle here.
  if (name) return fake::SetLastErrorCode(ERROR_FILE_NOT_FOUND), nullptr;
  return reinterpret_cast<HMODULE>(static_cast<UINT_PTR>(0x400000));
}

BOOL SystemParametersInfoA(UINT action, UINT, LPVOID value, UINT) {
  if (action != SPI_GETWORKAREA || !value) return fake::SetLastErrorCode(ERROR_INVALID_PARAMETER), FALSE;
  *static_cast<RECT*>(value) = S().workArea;
  return TRUE;
}

namespace {
// Returns a copy of the handles, so a broadcast can run handlers that create windows without
// disturbing the iteration. Owned popups are included, since only WS_CHILD excludes a window.
std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> out;
  for (auto& [h, w] : S().windows)
    if (w.alive && !(w.state.style & WS_CHILD)) out.push_back(reinterpret_cast<HWND>(h));
  return out;
}
}  // namespace

// Runs the window procedure at once and returns its result. The call is logged before delivery, so
// sends made by the handler appear after it in the log.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  fake::Record("SendMessageA(" + fake::Hwnd(hwnd) + ", " + Num(msg) + ", " + Num(static_cast<long long>(w)) + ", " +
               Num(l) + ")");
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : TopLevelWindows())
      if (Window* target = Find(top)) target->proc(top, msg, w, l);
    return 1;
  }
  Window* win = FindOrFail(hwnd);
  if (!win) return 0;
  return win->proc(hwnd, msg, w, l);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  fake::Record("PostMessageA(" + fake::Hwnd(hwnd) + ", " + Num(msg) + ", " + Num(static_cast<long long>(w)) + ", " +
               Num(l) + ")");
  if (fake::ShouldFail("PostMessageA")) return FALSE;
  if (hwnd == HWND_BROADCAST) {
    // A broadcast is queued as one message per window, so filters and Destroy treat each copy like
    // an ordinary post.
    for (HWND top : TopLevelWindows()) S().queue.push_back(MSG{top, msg, w, l, 0, S().cursor});
    return TRUE;
  }
  // A null handle is allowed and queues a message that belongs to no window.
  if (hwnd && !FindOrFail(hwnd)) return FALSE;
  S().queue.push_back(MSG{hwnd, msg, w, l, 0, S().cursor});
  return TRUE;
}

namespace {
// A null hwnd accepts every window, and a range of 0 to 0 accepts every message. Otherwise the
// handle must be equal; children of hwnd do not match.
bool Matches(const MSG& m, HWND hwnd, UINT min, UINT max) {
  if (hwnd && m.hwnd != hwnd) return false;
  return (min == 0 && max == 0) || (m.message >= min && m.message <= max);
}

// The next message for the filter: posted messages first, then a pending quit.
bool Take(MSG* msg, HWND hwnd, UINT min, UINT max, bool remove) {
  auto& q = S().queue;
  // Takes the oldest match; messages passed over by the filter stay queued in their order.
  auto it = std::find_if(q.begin(), q.end(), [&](const MSG& m) { return Matches(m, hwnd, min, max); });
  if (it != q.end()) {
    *msg = *it;
    if (remove) q.erase(it);
    return true;
  }
  // The quit is a flag and not a queue entry, so it appears only when no posted message matches.
  // It ignores the message range, but a window filter holds it back.
  if (S().quit && !hwnd) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(S().quitCode), 0, 0, S().cursor};
    // A peek that does not remove leaves the quit pending for the next call.
    if (remove) S().quit = false;
    return true;
  }
  return false;
}
}  // namespace

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT min, UINT max) {
  if (!msg) return -1;
  // There is nothing to wait for, so an empty queue gives -1 at once. As -1 is not zero, a loop
  // must test for a result above 0 in order to end.
  if (!Take(msg, hwnd, min, max, true)) {
    fake::Record("GetMessageA(empty)");
    return -1;
  }
  fake::Record("GetMessageA(" + fake::Hwnd(msg->hwnd) + ", " + Num(msg->message) + ")");
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT min, UINT max, UINT remove) {
  if (!msg) return FALSE;
  bool got = Take(msg, hwnd, min, max, (remove & PM_REMOVE) != 0);
  fake::Record(got ? "PeekMessageA(" + fake::Hwnd(msg->hwnd) + ", " + Num(msg->message) + ")" : "PeekMessageA(empty)");
  return got ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  fake::Record("DispatchMessageA(" + fake::Hwnd(msg->hwnd) + ", " + Num(msg->message) + ")");
  Window* w = FindOrFail(msg->hwnd);
  if (!w) return 0;
  // Calls the procedure directly, so a dispatched message is not logged as a SendMessageA as well.
  return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int code) {
  fake::Record("PostQuitMessage(" + Num(code) + ")");
  S().quit = true;
  S().quitCode = code;
}

UINT RegisterWindowMessageA(LPCSTR name) {
  fake::Record("RegisterWindowMessageA(" + fake::Arg(name) + ")");
  if (fake::ShouldFail("RegisterWindowMessageA")) return 0;
  if (!name || !*name) return fake::SetLastErrorCode(ERROR_INVALID_PARAMETER), 0;
  auto& numbers = S().registeredMessages;
  // The emplace leaves an existing entry alone, so the same name in any letter case gets its first
  // number back. New names get 0xC000, 0xC001 and so on.
  auto [it, added] = numbers.emplace(Upper(name), static_cast<UINT>(0xC000 + numbers.size()));
  return it->second;
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  Window* win = Find(hwnd);
  if (!win) return 0;
  switch (msg) {
    case WM_NCCREATE:
      // CreateWindowExA takes 0 as a refusal, so a procedure that passes this message on relies on
      // TRUE.
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are reserved for the system's own use and must be masked off before
      // comparing.
      switch (w & 0xFFF0) {
        case SC_CLOSE:
          // Sent as WM_CLOSE instead of destroying directly, so the window's own procedure can
          // refuse to close.
          SendMessageA(hwnd, WM_CLOSE, 0, 0);
          break;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          break;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          break;
        default:
          break;
      }
      return 0;
    case WM_SETTEXT:
      win->state.text = fake::Arg(reinterpret_cast<LPCSTR>(l));
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(win->state.text.size());
    case WM_GETTEXT: {
      if (w == 0 || !l) return 0;
      // The size in w includes the terminating zero: with w 4, "Hello" is copied as "Hel" and the
      // result is 3. The check for 0 above keeps the subtraction from wrapping around.
      std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(w) - 1, win->state.text.size());
      std::memcpy(reinterpret_cast<char*>(l), win->state.text.data(), n);
      reinterpret_cast<char*>(l)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    default:
      return 0;
  }
}

BOOL GetCursorPos(POINT* point) {
  fake::Record("GetCursorPos()");
  if (!point) return FALSE;
  *point = S().cursor;
  return TRUE;
}

}  // namespace plat
