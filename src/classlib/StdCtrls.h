#pragma once
// Standard controls on the system's predefined window classes.
#include "classlib/Forms.h"

// A push button (the BUTTON class). A click, by mouse, keyboard or BM_CLICK, reaches the button
// as CN_COMMAND from its parent and runs Click: the parent form's ModalResult becomes the
// button's, then OnClick runs; an exception from it goes to the default report.
// On the active form, Enter presses the Default button (or the focused one) and Escape the Cancel
// button.
class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* AOwner);

  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }
  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  void Click() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;

 private:
  void CNCommand(TMessage& Message);

  TModalResult FModalResult = mrNone;
  bool FDefault = false;
  bool FCancel = false;
};
