#include "classlib/Dialogs.h"

#include "classlib/Forms.h"
#include "classlib/LibraryTexts.h"

using namespace plat;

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

  const TLibraryTexts& texts = LibraryTexts();
  std::string caption;
  switch (DlgType) {
    case mtWarning:
      caption = texts.WarningCaption, flags |= MB_ICONWARNING;
      break;
    case mtError:
      caption = texts.ErrorCaption, flags |= MB_ICONERROR;
      break;
    case mtInformation:
      caption = texts.InformationCaption, flags |= MB_ICONINFORMATION;
      break;
    case mtConfirmation:
      caption = texts.ConfirmationCaption, flags |= MB_ICONQUESTION;
      break;
    case mtCustom: caption = Application->Title(); break;
  }
  return Application->MessageBox(Msg, caption, flags);
}
