#include "classlib/Forms.h"

#include "classlib/LibraryTexts.h"
#include "classlib/StdCtrls.h"
#include "platform/Nls.h"
#include "platform/Picture.h"

using namespace plat;

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  FVisible = false;
  FWidth = 320;
  FHeight = 240;
  BindMessage(WM_CLOSE, &TForm::WMClose);
  BindMessage(WM_SYSCOMMAND, &TForm::WMSysCommand);
  BindMessage(WM_COMMAND, &TForm::WMCommand);
  BindMessage(DM_GETDEFID, &TForm::DMGetDefId);
}

TForm::~TForm() {
  // The handlers bound above belong to this level: no message may arrive once it is gone.
  DestroyHandle();
  if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
  if (FFontHandle) DeleteObject(FFontHandle);
}

void SetLanguageFont(TFormFont& font) {
  font.Name = LibraryTexts().FontName;
  font.Charset = LibraryTexts().FontCharset;
}

HFONT TForm::FontHandle() {
  if (!FFontHandle)
    FFontHandle = CreateFontA(FFont.Height, 0, 0, 0, FW_NORMAL, 0, 0, 0, FFont.Charset, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, FFont.Name.c_str());
  return FFontHandle;
}

void TForm::AfterConstruction() {
  SetLoading(true);
  FLayout.clear();
  ReadLayout();
  std::vector<TComponent*> loaded = std::move(FLayout);
  FLayout.clear();
  Loaded();
  for (TComponent* c : loaded) c->Loaded();
  try {
    DoCreate();
  } catch (...) {
    HandleException();
  }
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  DWORD style = WS_CLIPCHILDREN;
  DWORD exStyle = 0;
  switch (FBorderStyle) {
    case bsSizeable: style |= WS_OVERLAPPEDWINDOW; break;
    // Fixed size, caption bar with the close box only.
    case bsDialog: style |= WS_POPUP | WS_CAPTION | WS_SYSMENU, exStyle |= WS_EX_DLGMODALFRAME; break;
  }
  if (Parent() || ParentWindow()) style = (style & ~WS_POPUP) | WS_CHILD;
  // A top-level form is made hidden and shown once its controls exist, so it never appears empty.
  if (FVisible && (style & WS_CHILD)) style |= WS_VISIBLE;
  if (!Enabled()) style |= WS_DISABLED;
  Params.Style = style;
  Params.ExStyle = exStyle;
  if (FColor == clWindow)
    Params.WindowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  ApplyClientSize();
  RecreateWnd();
}

int TForm::ClientWidth() const {
  if (HandleAllocated()) return TWinControl::ClientWidth();
  if (FClientWidthSet >= 0) return FClientWidthSet;
  RECT r{0, 0, 0, 0};
  TCreateParams params;
  const_cast<TForm*>(this)->CreateParams(params);
  AdjustWindowRectEx(&r, params.Style, FALSE, params.ExStyle);
  return FWidth - (r.right - r.left);
}

int TForm::ClientHeight() const {
  if (HandleAllocated()) return TWinControl::ClientHeight();
  if (FClientHeightSet >= 0) return FClientHeightSet;
  RECT r{0, 0, 0, 0};
  TCreateParams params;
  const_cast<TForm*>(this)->CreateParams(params);
  AdjustWindowRectEx(&r, params.Style, FALSE, params.ExStyle);
  return FHeight - (r.bottom - r.top);
}

void TForm::SetClientWidth(int value) {
  FClientWidthSet = value;
  ApplyClientSize();
}

void TForm::SetClientHeight(int value) {
  FClientHeightSet = value;
  ApplyClientSize();
}

// The window size follows from the client size and the frame of the current border style.
void TForm::ApplyClientSize() {
  if (FClientWidthSet < 0 && FClientHeightSet < 0) return;
  TCreateParams params;
  params.Style = 0;
  TWinControl* parent = Parent();
  // CreateParams would make the parent's window; the frame does not depend on it.
  if (parent && !parent->HandleAllocated()) {
    params.Style = WS_CHILD;
  } else {
    CreateParams(params);
  }
  RECT r{0, 0, FClientWidthSet < 0 ? 0 : FClientWidthSet, FClientHeightSet < 0 ? 0 : FClientHeightSet};
  AdjustWindowRectEx(&r, params.Style, FALSE, params.ExStyle);
  FApplyingClientSize = true;
  TWinControl::SetBounds(FLeft, FTop, FClientWidthSet < 0 ? FWidth : r.right - r.left,
                         FClientHeightSet < 0 ? FHeight : r.bottom - r.top);
  FApplyingClientSize = false;
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (!FApplyingClientSize) {
    if (AWidth != FWidth) FClientWidthSet = -1;
    if (AHeight != FHeight) FClientHeightSet = -1;
  }
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TForm::ApplyPosition() {
  if (FPosition != poScreenCenter) return;
  SetBounds((GetSystemMetrics(SM_CXSCREEN) - FWidth) / 2, (GetSystemMetrics(SM_CYSCREEN) - FHeight) / 2, FWidth,
            FHeight);
}

void TForm::Show() { SetVisible(true); }
void TForm::Hide() { SetVisible(false); }

void TForm::CreateWnd() {
  TWinControl::CreateWnd();
  // A shown form whose window is made again (a new border style) comes back shown.
  if (FVisible && !FAppearing && !Parent() && !ParentWindow()) ShowWindow(Handle(), SW_SHOWNORMAL);
}

void TForm::VisibleChanged() {
  if (FVisible) {
    FAppearing = true;
    try {
      ApplyPosition();
      DoShow();
    } catch (...) {
      FAppearing = false;
      throw;
    }
    FAppearing = false;
    ShowWindowNow(SW_SHOWNORMAL);
    FocusFirstControl();
  } else if (HandleAllocated()) {
    ShowWindow(Handle(), SW_HIDE);
    if (OnHide) OnHide(this);
  }
}

namespace {

// The first button under parent, at any depth, that can take a key and has the flag.
TButton* FindButton(const TWinControl* parent, bool (TButton::*flag)() const) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* control = parent->Controls(i);
    if (auto* button = dynamic_cast<TButton*>(control)) {
      if ((button->*flag)() && button->Enabled() && button->Visible() && button->HandleAllocated()) return button;
    } else if (auto* inner = dynamic_cast<TWinControl*>(control)) {
      if (TButton* found = FindButton(inner, flag)) return found;
    }
  }
  return nullptr;
}

}  // namespace

// The dialog manager asks for the default button when Enter is pressed and the focused control
// is not a default push button itself.
void TForm::DMGetDefId(TMessage& Message) {
  TButton* button = FindButton(this, &TButton::Default);
  Message.Result = button ? static_cast<LRESULT>(MAKELPARAM(
                                static_cast<WORD>(GetWindowLongPtrA(button->Handle(), GWLP_ID)), DC_HASDEFID))
                          : 0;
}

// Escape reaches the form as IDCANCEL without a control; a form with no Cancel button ignores it.
void TForm::WMCommand(TMessage& Message) {
  if (Message.LParam == 0 && LOWORD(Message.WParam) == IDCANCEL && HIWORD(Message.WParam) == BN_CLICKED) {
    if (TButton* button = FindButton(this, &TButton::Cancel)) button->Click();
    Message.Result = 0;
    return;
  }
  DefaultHandler(Message);
}

void TForm::FocusFirstControl() {
  HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE);
  if (!first) return;
  plat::SetFocus(first);
  // As after Tab: the push button with the focus is the one that Enter presses, and looks it.
  if (SendMessageA(first, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON) {
    if (TButton* button = FindButton(this, &TButton::Default)) SendMessageA(button->Handle(), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageA(first, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

void TForm::ShowWindowNow(int command) {
  HWND h = Handle();
  ShowWindow(h, command);
  SetForegroundWindow(h);
}

void TForm::Close() {
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
  } else {
    Hide();
  }
}

int TForm::ShowModal() {
  if (FVisible || FModal) throw EInvalidOperation("Cannot make a visible window modal");
  FModalResult = mrNone;
  TModalScope scope(this);
  FModal = true;
  try {
    Show();
    while (FModalResult == mrNone) {
      if (!Application || !Application->HandleMessage()) break;
      if (Application->Terminated()) FModalResult = mrCancel;
      if (FModalResult != mrNone) {
        TCloseAction action = caHide;
        DoClose(action);
        if (action == caNone) FModalResult = mrNone;
      }
    }
  } catch (...) {
    FModal = false;
    Hide();
    throw;
  }
  FModal = false;
  Hide();
  return FModalResult;
}

void TForm::WMClose(TMessage& Message) {
  Close();
  Message.Result = 0;
}

// Restore is handled here rather than left to DefWindowProc: a hidden form must come up shown,
// restored and active, which Windows does not promise for a hidden, non-minimised window.
void TForm::WMSysCommand(TMessage& Message) {
  if ((Message.WParam & 0xFFF0) != SC_RESTORE) {
    DefaultHandler(Message);
    return;
  }
  bool appearing = !FVisible;
  if (appearing) {
    FVisible = true;
    ApplyPosition();
    DoShow();
  }
  ShowWindowNow(SW_RESTORE);
  if (appearing) FocusFirstControl();
  Message.Result = 0;
}
