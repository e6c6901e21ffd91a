#include "tray/TrayIcon.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

#include "classlib/Forms.h"
#include "classlib/LibraryTexts.h"
#include "platform/Platform.h"

TStringList* TrayIconList = new TStringList;
TCallbackWindow* CallbackWindow = nullptr;

namespace {

struct TrayIconListRelease {
  ~TrayIconListRelease() {
    delete TrayIconList;
    TrayIconList = nullptr;
  }
} trayIconListRelease;

constexpr plat::UINT kMaxIconID = 999;
constexpr std::size_t kMaxTip = TTrayIcon::MaxTipHelp;
constexpr plat::UINT kMiddleButtonDown = 0x0207;  // WM_MBUTTONDOWN
constexpr plat::UINT kMiddleButtonUp = 0x0208;    // WM_MBUTTONUP

[[noreturn]] void RaiseRegistrationError() { throw EOutOfMemory(LibraryTexts().TrayError); }

TTrayIcon* IconOf(plat::WPARAM id) {
  if (!TrayIconList) return nullptr;
  int index = TrayIconList->IndexOf(IntToStr(static_cast<std::int32_t>(id)));
  return index < 0 ? nullptr : static_cast<TTrayIcon*>(TrayIconList->GetObject(index));
}

}  // namespace

TCallbackWindow::TCallbackWindow(TComponent* AOwner) : TWinControl(AOwner) {
  BindMessage(WM_TRAYICON, &TCallbackWindow::CallbackWndProc);
  BindMessage(plat::WM_TIMER, &TCallbackWindow::WMTimer);
  // Should the name not register, the icons still work; only a new taskbar would not get them back.
  if (plat::UINT taskbarCreated = plat::RegisterWindowMessageA("TaskbarCreated"))
    BindMessage(taskbarCreated, &TCallbackWindow::WMTaskbarCreated);
}

TCallbackWindow::~TCallbackWindow() {
  if (CallbackWindow == this) CallbackWindow = nullptr;
}

void TCallbackWindow::CallbackWndProc(TMessage& Message) {
  TTrayIcon* icon = IconOf(Message.WParam);
  if (!icon) return;
  plat::POINT point{};
  plat::GetCursorPos(&point);
  icon->MouseMessage(static_cast<plat::UINT>(Message.LParam), point.x, point.y);
}

void TCallbackWindow::WMTaskbarCreated(TMessage&) {
  if (!TrayIconList) return;
  // One icon's refusal must not keep the others away: each is added, the first error is raised.
  std::exception_ptr firstError;
  for (int i = 0; i < TrayIconList->Count(); ++i) {
    try {
      static_cast<TTrayIcon*>(TrayIconList->GetObject(i))->TaskbarCreated();
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
}

void TCallbackWindow::WMTimer(TMessage& Message) {
  if (TTrayIcon* icon = IconOf(Message.WParam)) icon->TryAddAgain();
}

TTrayIcon::TTrayIcon(TComponent* AOwner) : TComponent(AOwner), FIcon(std::make_unique<TIcon>()) {
  const bool designing = InState(csDesigning);
  if (!designing) FIcon->OnChange = MethodOf(this, &TTrayIcon::IconChange);
  FRegistered = false;
  FAutoPopup = true;
  FTipHelp = "TipHelp";
  FVisible = false;

  plat::UINT id = 1;
  if (TrayIconList->Count() > 0) id = static_cast<plat::UINT>(StrToInt(TrayIconList->Get(TrayIconList->Count() - 1))) + 1;
  if (id > kMaxIconID) RaiseRegistrationError();
  FIconID = id;
  TrayIconList->AddObject(IntToStr(id), this);
  if (designing) return;

  try {
    if (!CallbackWindow) {
      // Owned as a component only: a child window would miss the taskbar's broadcast.
      if (auto* windowed = dynamic_cast<TWinControl*>(AOwner)) windowed->HandleNeeded();
      CallbackWindow = new TCallbackWindow(AOwner);
    }
    auto data = std::make_unique<plat::NOTIFYICONDATAA>();
    data->cbSize = sizeof(plat::NOTIFYICONDATAA);
    data->uCallbackMessage = WM_TRAYICON;
    data->uID = FIconID;
    data->hWnd = CallbackWindow->Handle();
    FNotifyData = std::move(data);
  } catch (...) {
    // No destructor runs for a constructor that fails: take the list entry back here.
    TrayIconList->Delete(TrayIconList->IndexOf(IntToStr(FIconID)));
    throw;
  }
}

TTrayIcon::~TTrayIcon() {
  StopAddTries();
  if (FNotifyData) {
    if (FRegistered) SetTrayIcon(plat::NIM_DELETE);
    FNotifyData.reset();
  }
  if (TrayIconList) {
    int index = TrayIconList->IndexOf(IntToStr(FIconID));
    if (index >= 0) TrayIconList->Delete(index);
  }
  FIcon.reset();
}

void TTrayIcon::Loaded() {
  if (!InState(csDesigning)) {
    try {
      SetTrayIcon(plat::NIM_ADD);
    } catch (const EOutOfMemory&) {
      StartAddTries();
    }
  }
  TComponent::Loaded();
}

void TTrayIcon::StartAddTries() {
  if (plat::SetTimer(FNotifyData->hWnd, FIconID, AddTryInterval, nullptr)) {
    FAddTriesLeft = AddTries;
    return;
  }
  // Without the tries only a new taskbar would bring the icon: the user hears of it now.
  try {
    RaiseRegistrationError();
  } catch (...) {
    HandleException();
  }
}

void TTrayIcon::TryAddAgain() {
  if (FAddTriesLeft == 0) return;  // a tick queued before the tries ended
  try {
    SetTrayIcon(plat::NIM_ADD);  // an accepted add stops the tries
  } catch (const EOutOfMemory&) {
    if (FAddTriesLeft > 1) {
      --FAddTriesLeft;
      return;
    }
    StopAddTries();
    throw;
  }
}

void TTrayIcon::StopAddTries() {
  if (FAddTriesLeft == 0) return;
  FAddTriesLeft = 0;
  plat::KillTimer(FNotifyData->hWnd, FIconID);
}

void TTrayIcon::SetAutoPopup(bool Value) {
  if (Value != FAutoPopup) FAutoPopup = Value;
}

void TTrayIcon::SetIcon(TIcon* Value) {
  if (Value == FIcon.get()) return;
  if (Value) {
    FIcon->Assign(Value);
  } else {
    FIcon->Clear();
    SetVisible(false);
  }
}

void TTrayIcon::SetTipHelp(const std::string& Value) {
  std::string tip = Value.substr(0, kMaxTip);
  // After a refused modify the shell still shows its last tip: the same tip set again is sent again.
  if (tip == FTipHelp && (!FRegistered || tip == FShellTip)) return;
  FTipHelp = tip;
  if (!InState(csDesigning) && FRegistered) SetTrayIcon(plat::NIM_MODIFY);
}

void TTrayIcon::SetVisible(bool Value) {
  if (Value == FVisible) return;
  // Hiding needs no picture, so a picture the system refuses cannot keep the icon shown; an icon
  // without a picture is never shown.
  FVisible = Value && FIcon->Handle();
  if (!FVisible) StopAddTries();  // nothing left to add
  if (InState(csDesigning) || InState(csLoading)) return;
  if (FVisible)
    SetTrayIcon(plat::NIM_ADD);
  else if (FRegistered)
    SetTrayIcon(plat::NIM_DELETE);
}

void TTrayIcon::IconChange(TObject*) {
  if (FRegistered) SetTrayIcon(plat::NIM_MODIFY);
}

void TTrayIcon::TaskbarCreated() {
  if (!FNotifyData || InState(csLoading) || !FVisible) return;
  const bool wasRegistered = FRegistered;
  FRegistered = false;
  try {
    SetTrayIcon(plat::NIM_ADD);
  } catch (const EOutOfMemory&) {
    if (!wasRegistered) {
      if (FAddTriesLeft > 0) return;  // the load's tries go on, and only their last refusal is told
      throw;
    }
    // The shell refuses the add of an icon it still holds (a broadcast without a restart): a
    // modify tells whether it does.
    FRegistered = true;
    try {
      SetTrayIcon(plat::NIM_MODIFY);
    } catch (...) {
      FRegistered = false;
      throw;
    }
  }
}

void TTrayIcon::SetTrayIcon(int Message) {
  if (!FNotifyData) return;  // an icon in the designer never reaches the shell
  plat::NOTIFYICONDATAA& data = *FNotifyData;
  // The shell finds the icon to delete by window and identifier alone.
  data.hIcon = Message == plat::NIM_DELETE ? nullptr : FIcon->Handle();
  std::memcpy(data.szTip, FTipHelp.c_str(), FTipHelp.size() + 1);  // at most 62 bytes and the zero
  data.uFlags = plat::NIF_MESSAGE | plat::NIF_ICON | (FTipHelp.empty() ? 0 : plat::NIF_TIP);
  switch (Message) {
    case plat::NIM_ADD:
      if (!FVisible) return;
      if (!plat::Shell_NotifyIconA(plat::NIM_ADD, &data)) RaiseRegistrationError();
      FRegistered = true;
      FShellTip = FTipHelp;
      StopAddTries();
      break;
    case plat::NIM_MODIFY:
      if (!plat::Shell_NotifyIconA(plat::NIM_MODIFY, &data)) RaiseRegistrationError();
      FShellTip = FTipHelp;
      break;
    case plat::NIM_DELETE:
      plat::Shell_NotifyIconA(plat::NIM_DELETE, &data);
      FRegistered = false;
      break;
    default:
      break;
  }
}

void TTrayIcon::MouseMessage(plat::UINT Msg, int X, int Y) {
  switch (Msg) {
    case plat::WM_MOUSEMOVE:
      if (OnMouseMove) OnMouseMove(this, 0, X, Y);
      break;
    case plat::WM_LBUTTONDOWN:
      if (LBPopupMenu && FAutoPopup)
        PopupAt(LBPopupMenu, X, Y);
      else if (OnMouseDown)
        OnMouseDown(this, mbLeft, ssLeft, X, Y);
      break;
    case plat::WM_LBUTTONUP:
      if (OnMouseUp) OnMouseUp(this, mbLeft, ssLeft, X, Y);
      break;
    case plat::WM_LBUTTONDBLCLK:
      if (OnDblClick) OnDblClick(this);
      break;
    case plat::WM_RBUTTONDOWN:
      if (RBPopupMenu && FAutoPopup)
        PopupAt(RBPopupMenu, X, Y);
      else if (OnMouseDown)
        OnMouseDown(this, mbRight, ssRight, X, Y);
      break;
    case plat::WM_RBUTTONUP:
      if (OnMouseUp) OnMouseUp(this, mbRight, ssRight, X, Y);
      break;
    case kMiddleButtonDown:
      if (OnMouseDown) OnMouseDown(this, mbMiddle, ssMiddle, X, Y);
      break;
    case kMiddleButtonUp:
      if (OnMouseUp) OnMouseUp(this, mbMiddle, ssMiddle, X, Y);
      break;
    default:  // the right and middle double-clicks among them
      break;
  }
}

void TTrayIcon::PopupAt(TPopupMenu* Menu, int X, int Y) {
  // The application's window in front, then its pending messages, so that the menu closes when
  // the user clicks elsewhere.
  plat::SetForegroundWindow(Application->Handle());
  Application->ProcessMessages();
  Menu->Popup(X, Y);
}
