// Entry point: the resident program runs until its main window closes.
#include "classlib/Forms.h"
#include "shell/Main.h"
#include "shell/Texts.h"
#include "version/Version.h"

int main() {
  try {
    ChooseLanguage();
    Application->Initialize();
    Application->SetTitle("Tarnwick 2000");
    Application->CreateForm(MainForm);
    Application->CreateForm(AboutBox);
    AboutBox->SetCaption(Texts().AboutItem);
    Application->SetShowMainForm(false);
    Application->Run();
  } catch (const Exception& error) {
    Application->ShowException(error);
  }
  DoneApplication();
  return 0;
}
