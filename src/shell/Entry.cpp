#include "shell/Entry.h"

#include "classlib/Forms.h"
#include "shell/Main.h"
#include "shell/Texts.h"
#include "version/Version.h"

int RunApplication(const std::string& title, const std::function<void()>& createForms) {
  try {
    Application->Initialize();
    Application->SetTitle(title);
    createForms();
    Application->SetShowMainForm(false);
    Application->Run();
  } catch (...) {
    HandleException();
  }
  DoneApplication();
  return 0;
}

int RunTarnwick() {
  ChooseLanguage();
  return RunApplication("Tarnwick 2000", [] {
    Application->CreateForm(MainForm);
    Application->CreateForm(AboutBox);
    AboutBox->SetCaption(Texts().AboutItem);
  });
}
