#include "shell/Entry.h"

#include "classlib/Forms.h"
#include "shell/Main.h"
#include "shell/Texts.h"
#include "version/Version.h"

int RunApplication(const std::function<void()>& steps) {
  try {
    steps();
  } catch (...) {
    HandleException();
  }
  DoneApplication();
  return 0;
}

void StartTarnwick() {
  ChooseLanguage();
  Application->Initialize();
  Application->SetTitle("Tarnwick 2000");
  Application->CreateForm(MainForm);
  Application->CreateForm(AboutBox);
  AboutBox->SetCaption(Texts().AboutItem);
  Application->SetShowMainForm(false);
  Application->Run();
}

int RunTarnwick() { return RunApplication(StartTarnwick); }
