#pragma once
// Modal message boxes of the class library, owned by the application's window.
#include <cstdint>
#include <initializer_list>
#include <string>

// Only the error box with its OK button is ever shown; the types keep MessageDlg's call shape.
enum TMsgDlgType : std::uint8_t { mtError };
enum TMsgDlgBtn : std::uint8_t { mbOK };

// The application title as caption, no symbol, one OK button.
void ShowMessage(const std::string& Msg);

// The handed-down ErrorCaption, the error symbol and OK; returns mrOk once it is pressed.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, std::initializer_list<TMsgDlgBtn> Buttons, int HelpCtx);
