#pragma once
// Modal message boxes of the class library, owned by the application's window.
#include <cstdint>
#include <initializer_list>
#include <string>

enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : std::uint8_t { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore };

class TMsgDlgButtons {
 public:
  TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn b : buttons) FBits = static_cast<std::uint16_t>(FBits | (1u << b));
  }
  bool Contains(TMsgDlgBtn b) const { return (FBits & (1u << b)) != 0; }
  std::uint16_t Bits() const { return FBits; }

 private:
  std::uint16_t FBits = 0;
};

// The application title as caption, no symbol, one OK button.
void ShowMessage(const std::string& Msg);

// Caption and symbol from the type (the handed-down ErrorCaption with the error symbol for mtError,
// and so on;
// the application title for mtCustom). The buttons are those of one of the system's sets:
// OK; OK, Cancel; Yes, No; Yes, No, Cancel; Retry, Cancel; Abort, Retry, Ignore. Any other set
// raises EInvalidOperation. Returns the mr... value of the button pressed.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
