#pragma once
// An icon in the taskbar's notification area, with its tip, and the one window per process that
// receives the shell's mouse notifications for every such icon.
#include <functional>
#include <memory>
#include <string>

#include "classlib/Controls.h"
#include "classlib/Icons.h"
#include "classlib/Menus.h"
#include "classlib/StringList.h"
#include "platform/Notify.h"

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// The message the shell sends for a mouse action on an icon: wParam the icon's IconID, lParam the
// mouse message.
constexpr plat::UINT WM_TRAYICON = plat::WM_USER + 200;

// A hidden top-level window with no parent and no owner window: a new taskbar broadcasts
// "TaskbarCreated" to top-level windows only, and every icon is added again from here.
class TCallbackWindow : public TWinControl {
 public:
  explicit TCallbackWindow(TComponent* AOwner);
  ~TCallbackWindow() override;
  void CallbackWndProc(TMessage& Message);
  void WMTaskbarCreated(TMessage& Message);
  void WMTimer(TMessage& Message);
};

// The shell's refusal of the icon raises EOutOfMemory with the handed-down TrayError text, except
// at load: a taskbar still busy at logon refuses icons for a while, so the add is tried again.
class TTrayIcon : public TComponent {
 public:
  static constexpr std::size_t MaxTipHelp = 62;  // bytes of the tip that the shell gets
  // An add refused at load is tried again this often, on a timer of the callback window whose
  // identifier is the IconID; only the last refusal is reported.
  static constexpr plat::UINT AddTryInterval = 10000;  // ms
  static constexpr int AddTries = 5;

  // Raises EOutOfMemory when no identifier is left (1 to 999).
  explicit TTrayIcon(TComponent* AOwner);
  ~TTrayIcon() override;
  // Adds a Visible icon. A refused add raises nothing: the tries start, and a new taskbar's
  // broadcast adds the icon as well. Should no timer be had, the refusal is reported at once.
  void Loaded() override;

  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value);
  TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(TIcon* Value);  // copies the picture; none empties it and hides the icon
  const std::string& TipHelp() const { return FTipHelp; }
  void SetTipHelp(const std::string& Value);  // keeps the first 62 bytes
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  TPopupMenu* LBPopupMenu = nullptr;  // not owned
  TPopupMenu* RBPopupMenu = nullptr;  // not owned
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

  plat::UINT IconID() const { return FIconID; }
  bool Registered() const { return FRegistered; }

  // The one operation that talks to the shell: NIM_ADD (only while Visible), NIM_MODIFY or
  // NIM_DELETE. Raises EOutOfMemory when the shell refuses an add or a modify.
  void SetTrayIcon(int Message);
  void IconChange(TObject* Sender);
  // A new taskbar holds no icon: a Visible one (shown, or its add refused) is added again with its
  // picture and tip; a hidden one stays hidden. A shown icon whose add is refused is modified
  // instead, as the shell may still hold it. Raises EOutOfMemory as an add does, unless tries of
  // the load are still to come.
  void TaskbarCreated();
  bool AddTriesPending() const { return FAddTriesLeft > 0; }

 private:
  friend class TCallbackWindow;
  void MouseMessage(plat::UINT Msg, int X, int Y);
  void PopupAt(TPopupMenu* Menu, int X, int Y);
  void StartAddTries();
  void TryAddAgain();  // raises the last refusal
  void StopAddTries();

  bool FAutoPopup = true;
  std::unique_ptr<TIcon> FIcon;
  std::string FTipHelp;
  std::string FShellTip;  // the tip of the last add or modify the shell accepted
  bool FVisible = false;
  plat::UINT FIconID = 0;
  bool FRegistered = false;
  int FAddTriesLeft = 0;                               // while above 0 the timer runs
  std::unique_ptr<plat::NOTIFYICONDATAA> FNotifyData;  // only outside the design state
};

// Process-wide: every existing icon under the decimal text of its IconID, in creation order.
extern TStringList* TrayIconList;
// Made by the first icon constructed outside the design state, owned by that icon's owner (whose
// window is made with it). When it is destroyed this goes back to none, and the next icon makes a
// new one.
extern TCallbackWindow* CallbackWindow;
