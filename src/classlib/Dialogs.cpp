/*
 * Both calls go through Application->MessageBox, so Application must exist; MessageDlg ignores its
 * type, button and help arguments.
 */
#include "classlib/Dialogs.h"

#include "classlib/Forms.h"
#include "classlib/LibraryTexts.h"

using namespace plat;

void ShowMessage(const std::string& Msg) { Application->MessageBox(Msg, Application->Title(), MB_OK); }

int MessageDlg(const std::string& Msg, TMsgDlgType, std::initializer_list<TMsgDlgBtn>, int) {
  return Application->MessageBox(Msg, LibraryTexts().ErrorCaption, MB_OK | MB_ICONERROR);
}
