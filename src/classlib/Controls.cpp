/*
 * Holds the bounds, caption and parent of controls, and ties windowed ones to platform windows
 * that are made late and can be dropped and made again. Setters for caption, bounds and enabled
 * state store the value first and push it to a window only if one exists; CreateParams reads the
 * stored values when CreateWnd makes one. Messages enter through InitWndProc, which finds the
 * object in the window's user data, and pass through WndProc and Dispatch to a registered handler
 * or DefaultHandler.
 */
#include "classlib/Controls.h"

#include <cxxabi.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <type_traits>
#include <typeinfo>

#include "classlib/Forms.h"
#include "platform/Kernel.h"

using namespace plat;

// Gives the run-time type without its namespaces: "app::TMainForm" becomes "TMainForm". The
// demangled text comes from malloc and is released with free; when demangling fails, the mangled
// name is used. CreateParams takes the result as the window class name.
std::string ClassNameOf(const TObject& object) {
  const char* mangled = typeid(object).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = demangled ? demangled : mangled;
  std::free(demangled);
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Climbs to the topmost control; null when that one is not a form, or when control itself is null.
TForm* GetParentForm(TControl* control) {
  while (control && control->Parent()) control = control->Parent();
  return dynamic_cast<TForm*>(control);
}

TWinControl* FindControl(HWND handle) {
  if (!handle || !IsWindow(handle)) return nullptr;
  // User data is an object pointer only in windows that run our procedure; in others it may hold
  // anything, so the procedure is compared before the cast.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(handle, GWLP_WNDPROC)) != &TWinControl::InitWndProc) return nullptr;
  return reinterpret_cast<TWinControl*>(GetWindowLongPtrA(handle, GWLP_USERDATA));
}

namespace {

// Every child window gets an id of its own, so that the dialog manager can name the default
// button (DM_GETDEFID) and find it again. Ids stay clear of IDOK..IDNO and of 0xFFFF.
HMENU NextControlId() {
  static UINT_PTR next = 0x100;
  UINT_PTR id = next;
  next = next >= 0xEFFF ? 0x100 : next + 1;
  return reinterpret_cast<HMENU>(id);
}

}  // namespace

// --- TControl ---

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

// Leaves the parent's control list; the loop in ~TWinControl relies on this to come to an end.
TControl::~TControl() { SetParent(nullptr); }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  BoundsChanged();
}

void TControl::SetCaption(const std::string& value) {
  if (value == FCaption) return;
  FCaption = value;
  TextChanged();
}

void TControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  EnabledChanged();
}

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  VisibleChanged();
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  FParent = AParent;
  if (FParent) FParent->InsertControl(this);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

// Calls WndProc directly, past the message queue, so it also works for a control without a window.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage message{Msg, WParam, LParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& Message) { Dispatch(Message); }

// A registered handler takes the place of DefaultHandler; it has to call that itself if the
// default action is still wanted.
void TControl::Dispatch(TMessage& Message) {
  auto it = FHandlers.find(Message.Msg);
  if (it != FHandlers.end())
    it->second(Message);
  else
    DefaultHandler(Message);
}

void TControl::DefaultHandler(TMessage&) {}

// --- TWinControl ---

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  DestroyHandle();
  // Child controls go with their parent, as on the platform.
  while (!FControls.empty()) delete FControls.back();
}

HWND TWinControl::Handle() {
  if (!FHandle) {
    if (Parent()) Parent()->HandleNeeded();  // making the parent's window makes ours too
    // Still null when the parent's window existed already, since then no child windows were made
    // on the way.
    if (!FHandle) CreateWnd();
  }
  return FHandle;
}

// The parent window is fixed in CreateParams, so an existing window is dropped here and the next
// call of Handle makes one under the new parent.
void TWinControl::SetParentWindow(HWND value) {
  if (value == FParentWindow) return;
  if (FHandle) DestroyHandle();
  FParentWindow = value;
}

void TWinControl::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) return;
  // The old window goes while the old parent is still set. A new one is made at once only if the
  // new parent has a window; during loading, Loaded does it after the properties are set.
  if (FHandle) DestroyHandle();
  TControl::SetParent(AParent);
  if (AParent && AParent->HandleAllocated() && !InState(csLoading) && !InState(csDestroying)) HandleNeeded();
}

void TWinControl::InsertControl(TControl* control) { FControls.push_back(control); }

void TWinControl::RemoveControl(TControl* control) {
  auto it = std::find(FControls.begin(), FControls.end(), control);
  if (it != FControls.end()) FControls.erase(it);
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Compared before the base call, which overwrites the stored bounds and would hide the change.
  bool changed = ALeft != FLeft || ATop != FTop || AWidth != FWidth || AHeight != FHeight;
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (changed && FHandle)
    SetWindowPos(FHandle, nullptr, FLeft, FTop, FWidth, FHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

int TWinControl::ClientWidth() const {
  RECT r{};
  return FHandle && GetClientRect(FHandle, &r) ? r.right - r.left : FWidth;
}

int TWinControl::ClientHeight() const {
  RECT r{};
  return FHandle && GetClientRect(FHandle, &r) ? r.bottom - r.top : FHeight;
}

void TWinControl::SetFocus() { plat::SetFocus(Handle()); }

void TWinControl::CreateParams(TCreateParams& Params) {
  bool child = Parent() || FParentWindow;
  Params.Caption = Caption();
  Params.Style = child ? (WS_CHILD | WS_CLIPSIBLINGS) : WS_POPUP;
  if (child && FVisible) Params.Style |= WS_VISIBLE;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  Params.ExStyle = 0;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  Params.WndParent = Parent() ? Parent()->Handle() : FParentWindow;
  Params.WindowClass = WNDCLASSA{};
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  Params.WindowClass.lpfnWndProc = &TWinControl::InitWndProc;
  Params.WindowClass.hInstance = GetModuleHandleA(nullptr);
  Params.WindowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // The platform takes a system colour index plus one in place of a brush handle.
  Params.WindowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_BTNFACE + 1));
  Params.WinClassName = ClassNameOf(*this);
}

// The null procedure marks a class that the system has registered: CreateWnd then skips
// registration and attaches the object after creation.
void TWinControl::CreateSystemClass(TCreateParams& Params, const char* className) {
  Params.WinClassName = className;
  Params.WindowClass.lpfnWndProc = nullptr;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  bool ownClass = params.WindowClass.lpfnWndProc != nullptr;
  if (ownClass) {
    params.WindowClass.lpszClassName = params.WinClassName.c_str();
    // Registered on first use; later calls fail with "already exists", which is what we want.
    if (!RegisterClassA(&params.WindowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      throw EOSError("Cannot register the window class " + params.WinClassName);
  }
  HMENU id = (params.Style & WS_CHILD) ? NextControlId() : nullptr;
  HWND created = CreateWindowExA(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style,
                                 params.X, params.Y, params.Width, params.Height, params.WndParent, id,
                                 GetModuleHandleA(nullptr), ownClass ? this : nullptr);
  if (!created) {
    // InitWndProc may have stored the handle at WM_NCCREATE before the creation failed, so it is
    // cleared again.
    FHandle = nullptr;
    throw EOSError("Cannot create a window of class " + params.WinClassName);
  }
  // Must be set before the children are made: their CreateParams asks for this handle, and a null
  // one would start a second window here.
  FHandle = created;
  // A system class has its own procedure, which does not store our pointer as InitWndProc does at
  // WM_NCCREATE.
  if (!ownClass) SetWindowLongPtrA(created, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  CreateChildHandles();
}

void TWinControl::CreateChildHandles() {
  std::vector<TWinControl*> children;
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c)) children.push_back(w);
  // Windows made in tab order are stacked, and tabbed through, in that order.
  std::stable_sort(children.begin(), children.end(), [](TWinControl* a, TWinControl* b) {
    // A negative tab order counts as the largest, so orders 2, -1, 0 give 0, 2, -1. Equal orders
    // keep the sequence in which the controls were inserted.
    return (a->FTabOrder < 0 ? INT_MAX : a->FTabOrder) < (b->FTabOrder < 0 ? INT_MAX : b->FTabOrder);
  });
  for (TWinControl* child : children)
    if (!child->FHandle) child->CreateWnd();
}

void TWinControl::DestroyWnd() {
  HWND h = FHandle;
  FHandle = nullptr;
  // Detach first: the messages of the destruction must not reach this object.
  SetWindowLongPtrA(h, GWLP_USERDATA, 0);
  DestroyWindow(h);
}

// Children detach first, down the whole tree; otherwise the platform would destroy their windows
// along with ours while they still pointed at their objects.
void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
  DestroyWnd();
}

// Lets a changed creation setting take effect. Does nothing without a window, because the next
// creation reads the current values anyway.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  DestroyHandle();
  HandleNeeded();
}

void TWinControl::Loaded() {
  // Clears csLoading before the window is made that SetParent held back during loading.
  TControl::Loaded();
  if (Parent() && Parent()->HandleAllocated()) HandleNeeded();
}

void TWinControl::WndProc(TMessage& Message) {
  // Keep the stored bounds of a top-level window in step with moves and sizes made outside.
  if ((Message.Msg == WM_SIZE || Message.Msg == WM_MOVE) && FHandle && !Parent() && !FParentWindow) {
    RECT r{};
    if (GetWindowRect(FHandle, &r)) {
      // Written straight to the fields, since SetBounds would answer the move with another
      // SetWindowPos. A rectangle from 100,50 to 500,350 is stored as 100, 50, 400, 300.
      FLeft = r.left;
      FTop = r.top;
      FWidth = r.right - r.left;
      FHeight = r.bottom - r.top;
    }
  }
  TControl::WndProc(Message);
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE && FHandle) {
    Message.Result = DefWindowProcA(FHandle, Message.Msg, Message.WParam, Message.LParam);
    // The parameter is null when the dialog manager asks in general, and points to the message
    // when it asks about one key. A nonzero answer to CM_WANTSPECIALKEY keeps that key for the
    // control.
    const auto* key = reinterpret_cast<const MSG*>(Message.LParam);
    if (key && key->message == WM_KEYDOWN && Perform(CM_WANTSPECIALKEY, key->wParam, 0)) Message.Result |= DLGC_WANTMESSAGE;
    return;
  }
  // The platform sends a control's notification to its parent, so it is passed back to the child
  // whose window sent it. Menu and accelerator commands carry no window and fall through to the
  // default procedure.
  if (Message.Msg == WM_COMMAND && Message.LParam) {
    HWND from = reinterpret_cast<HWND>(Message.LParam);
    for (TControl* c : FControls) {
      auto* w = dynamic_cast<TWinControl*>(c);
      if (w && w->FHandle == from) {
        Message.Result = w->Perform(CN_COMMAND, Message.WParam, Message.LParam);
        return;
      }
    }
  }
  if (FHandle) Message.Result = DefWindowProcA(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

// Without a window nothing is lost: CreateParams picks up the caption at creation, and the enabled
// state likewise.
void TWinControl::TextChanged() {
  if (FHandle) SetWindowTextA(FHandle, Caption().c_str());
}

void TWinControl::EnabledChanged() {
  if (FHandle) EnableWindow(FHandle, Enabled() ? TRUE : FALSE);
}

void TWinControl::VisibleChanged() {
  if (FHandle) ShowWindow(FHandle, FVisible ? SW_SHOW : SW_HIDE);
}

static_assert(std::is_same_v<decltype(&TWinControl::InitWndProc), WNDPROC> && IsWinapi<WNDPROC>,
              "InitWndProc must be a WNDPROC: stdcall and noexcept");

// Messages that arrive before WM_NCCREATE, or after DestroyWnd has cleared the user data, find no
// object and get the default treatment.
LRESULT PLAT_WINAPI TWinControl::InitWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
  auto* self = reinterpret_cast<TWinControl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self && msg == WM_NCCREATE) {
    self = static_cast<TWinControl*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
    if (self) {
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
      // Stored now, so that handlers running during creation, before CreateWindowExA returns,
      // already see the handle.
      self->FHandle = hwnd;
    }
  }
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  TMessage message{msg, wParam, lParam, 0};
  try {
    self->WndProc(message);
  } catch (...) {
    // An exception must not leave this function: it is noexcept, so the program would end.
    HandleException();
    message.Result = 0;
  }
  if (msg == WM_NCDESTROY) {
    // Destroyed from outside (with its parent window): forget the window, keep the object.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    if (self->FHandle == hwnd) self->FHandle = nullptr;
  }
  return message.Result;
}
