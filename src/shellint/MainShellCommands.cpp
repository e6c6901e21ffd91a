// The main window's commands that hand work to the shell.
#include "shell/Main.h"
#include "shellint/ShellOpen.h"
#include "shellint/StartupShortcut.h"

void TMainForm::N2Click(TObject*) { RegisterStartupShortcut(Handle(), Application->ExeName(), Application->Title()); }

void TMainForm::Bootini1Click(TObject*) { OpenBootFile(Handle()); }

void TMainForm::N3Click(TObject*) { OpenDownloadPage(Application->Handle()); }
