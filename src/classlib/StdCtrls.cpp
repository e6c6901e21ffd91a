/*
 * Wraps the system's push button. The button's window is created from CreateParams, and its clicks
 * come back as CN_COMMAND to CNCommand, which calls Click.
 */
#include "classlib/StdCtrls.h"

using namespace plat;

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  FWidth = 75;
  FHeight = 25;
  BindMessage(CN_COMMAND, &TButton::CNCommand);
}

void TButton::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSystemClass(Params, "BUTTON");
  Params.Style |= WS_TABSTOP | (FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

void TButton::CreateWnd() {
  TWinControl::CreateWnd();
  if (TForm* form = GetParentForm(this))
    if (HFONT font = form->FontHandle()) SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
}

void TButton::SetDefault(bool value) {
  if (value == FDefault) return;
  FDefault = value;
  // Restyles a window that already exists; without one, CreateParams picks the style later.
  if (HandleAllocated()) SendMessageA(Handle(), BM_SETSTYLE, FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click() {
  // Set before OnClick runs, so a handler can still put another result in its place.
  if (TForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TWinControl::Click();
}

void TButton::CNCommand(TMessage& Message) {
  if (HIWORD(Message.WParam) == BN_CLICKED) Click();
  Message.Result = 0;
}
