#include "classlib/Dialogs.h"

#include "classlib/Forms.h"

using namespace plat;

std::string SMsgDlgWarning = "警告";
std::string SMsgDlgError = "エラー";
std::string SMsgDlgInformation = "情報";
std::string SMsgDlgConfirm = "確認";

void ShowMessage(const std::string& Msg) { Application->MessageBox(Msg, Application->Title(), MB_OK); }

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
  struct Set {
    TMsgDlgButtons buttons;
    UINT flags;
  };
  const Set sets[] = {
      {{mbOK}, MB_OK},
      {{mbOK, mbCancel}, MB_OKCANCEL},
      {{mbYes, mbNo}, MB_YESNO},
      {{mbYes, mbNo, mbCancel}, MB_YESNOCANCEL},
      {{mbRetry, mbCancel}, MB_RETRYCANCEL},
      {{mbAbort, mbRetry, mbIgnore}, MB_ABORTRETRYIGNORE},
  };
  UINT flags = 0;
  bool known = false;
  for (const Set& s : sets)
    if (s.buttons.Bits() == Buttons.Bits()) flags = s.flags, known = true;
  if (!known) throw EInvalidOperation("MessageDlg: no system box has this set of buttons");

  std::string caption;
  switch (DlgType) {
    case mtWarning: caption = SMsgDlgWarning, flags |= MB_ICONWARNING; break;
    case mtError: caption = SMsgDlgError, flags |= MB_ICONERROR; break;
    case mtInformation: caption = SMsgDlgInformation, flags |= MB_ICONINFORMATION; break;
    case mtConfirmation: caption = SMsgDlgConfirm, flags |= MB_ICONQUESTION; break;
    case mtCustom: caption = Application->Title(); break;
  }
  return Application->MessageBox(Msg, caption, flags);
}
