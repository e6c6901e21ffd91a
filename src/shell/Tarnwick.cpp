// Entry point: the resident program runs until its main window closes.
#include "classlib/Forms.h"
#include "shell/Main.h"
#include "version/Version.h"

int main() {
  try {
    Application->Initialize();
    Application->SetTitle("Tarnwick 2000");
    Application->CreateForm(MainForm);
    Application->CreateForm(AboutBox);
    Application->SetShowMainForm(false);
    Application->Run();
  } catch (const Exception& error) {
    Application->ShowException(error);
  }
  DoneApplication();
  return 0;
}
