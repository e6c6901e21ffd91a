#pragma once
// Controls and windowed controls.
//
// TWinControl owns one window, made on demand: Handle() creates it (and first its parent's),
// HandleAllocated() asks without creating. Its messages arrive in WndProc, which hands each to
// Dispatch: a handler bound to the message number with BindMessage runs, any other message goes to
// DefaultHandler (the window class's default, DefWindowProcA). A handler that wants the default
// handling as well calls DefaultHandler(Message) itself.
//
//   class TCallbackWindow : public TWinControl {
//    public:
//     explicit TCallbackWindow(TComponent* AOwner) : TWinControl(AOwner) {
//       BindMessage(1224, &TCallbackWindow::CallbackWndProc);
//     }
//     void CallbackWndProc(TMessage& Message);
//   };
//
// The parent is a TWinControl (SetParent: the control lives in its client area and its window is
// made with the parent's) or a bare window handle (SetParentWindow). Without either, the window is
// a hidden top-level one. Subclasses change the window through CreateParams (styles, class name,
// class style, cursor, background). A class of ours is registered on first use with the shared
// window procedure, which finds the object through the window's user data. The user data is
// cleared before the window is destroyed (and when the system destroys it with its parent), so no
// message reaches a half-destroyed object. No C++ exception leaves the window procedure: one that
// escapes a handler is shown with Application->ShowException and the message returns 0.
//
// A control built on a predefined class (BUTTON) keeps that class's own window procedure; its
// notifications reach the object through the parent, as CN_COMMAND (see TButton).
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "classlib/Component.h"
#include "classlib/SysUtils.h"
#include "platform/User.h"

class EInvalidOperation : public Exception {
  using Exception::Exception;
};
class EOSError : public Exception {
  using Exception::Exception;
};

// A window message as a handler sees it; Result is what the window procedure returns.
struct TMessage {
  plat::UINT Msg;
  plat::WPARAM WParam;
  plat::LPARAM LParam;
  plat::LRESULT Result;
};

// Notifications that a parent hands on to the child control they concern.
constexpr plat::UINT CN_BASE = 0xBC00;
constexpr plat::UINT CN_COMMAND = CN_BASE + plat::WM_COMMAND;
// Asked (wParam: the key) before the form's dialog handling uses a key to move the focus or press a
// button; a result of 1 keeps the key for the control. TWinControl answers WM_GETDLGCODE from it.
constexpr plat::UINT CM_WANTSPECIALKEY = 0xB000 + 30;

using TShiftState = std::uint8_t;
constexpr TShiftState ssLeft = 0x08;
constexpr TShiftState ssRight = 0x10;
constexpr TShiftState ssMiddle = 0x20;
enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Binds a member function to its object, for events: OnClick = MethodOf(this, &TMainForm::N1Click).
template <class T, class R, class... Args>
std::function<R(Args...)> MethodOf(T* object, R (T::*method)(Args...)) {
  return [object, method](Args... args) { return (object->*method)(args...); };
}

class TWinControl;

// Shows the exception being handled (call inside a catch block) with the application's default
// report. Every place that calls a handler from a window procedure or the loop uses it.
void HandleException() noexcept;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  virtual int ClientWidth() const { return FWidth; }
  virtual int ClientHeight() const { return FHeight; }

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  // Runs OnClick; controls call it when the user clicks them.
  virtual void Click();
  // Delivers a message straight to the control's handlers, without a window.
  plat::LRESULT Perform(plat::UINT Msg, plat::WPARAM WParam, plat::LPARAM LParam);
  virtual void WndProc(TMessage& Message);  // the first stop of every message
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);

  TNotifyEvent OnClick;

 protected:
  // Hooks for subclasses: the state is already stored when they run.
  virtual void TextChanged() {}
  virtual void EnabledChanged() {}
  virtual void VisibleChanged() {}
  virtual void BoundsChanged() {}

  template <class T>
  void BindMessage(plat::UINT Msg, void (T::*handler)(TMessage&)) {
    T* self = static_cast<T*>(this);
    FHandlers[Msg] = [self, handler](TMessage& m) { (self->*handler)(m); };
  }
  void BindMessage(plat::UINT Msg, std::function<void(TMessage&)> handler) { FHandlers[Msg] = std::move(handler); }

  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  bool FVisible = true;

 private:
  TWinControl* FParent = nullptr;
  std::string FCaption;
  bool FEnabled = true;
  std::unordered_map<plat::UINT, std::function<void(TMessage&)>> FHandlers;
};

struct TCreateParams {
  std::string Caption;
  plat::DWORD Style = 0;
  plat::DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  plat::HWND WndParent = nullptr;
  plat::WNDCLASSA WindowClass{};  // lpfnWndProc null: a predefined class, used as it is
  std::string WinClassName;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  plat::HWND Handle();  // creates the window when it does not exist; raises EOSError on failure
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded() { (void)Handle(); }

  plat::HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(plat::HWND value);
  void SetParent(TWinControl* AParent) override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const { return FControls.at(static_cast<std::size_t>(index)); }
  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int value) { FTabOrder = value; }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetFocus();

  // Destroys the window (and its children's) and makes it again with the current CreateParams.
  void RecreateWnd();
  void Loaded() override;
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;

  // The window procedure of every class registered by TWinControl.
  static plat::LRESULT PLAT_WINAPI InitWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam,
                                               plat::LPARAM lParam) noexcept;

 protected:
  virtual void CreateParams(TCreateParams& Params);
  // Uses a predefined window class (e.g. "BUTTON") instead of a class of our own.
  static void CreateSystemClass(TCreateParams& Params, const char* className);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  void DestroyHandle();

  void TextChanged() override;
  void EnabledChanged() override;
  void VisibleChanged() override;

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void CreateChildHandles();

  plat::HWND FHandle = nullptr;
  plat::HWND FParentWindow = nullptr;
  std::vector<TControl*> FControls;
  int FTabOrder = -1;
};

// The class name of an object as written in the source ("TMainForm"); the default window class name.
std::string ClassNameOf(const TObject& object);

// The control whose window of our own classes this is, or null (no such window, or one of another
// class: a predefined control, a box, the application's window).
TWinControl* FindControl(plat::HWND handle);

// The form that holds the control (its topmost TWinControl parent that is a form), or null.
class TForm;
TForm* GetParentForm(TControl* control);
