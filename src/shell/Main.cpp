#include "shell/Main.h"

#include "platform/Platform.h"
#include "version/Version.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner) {}

TMainForm::~TMainForm() {
  // Normally released by FormClose; a restart ends the program without closing the window.
  delete FEntryKeys;
  FEntryKeys = nullptr;
}

void TMainForm::FormCreate(TObject*) {
  TestVersion();
  BackupAndRestoreAtStartup();
  FillEntryList();
}

void TMainForm::FormClose(TObject*, TCloseAction&) {
  delete FEntryKeys;
  FEntryKeys = nullptr;
}

void TMainForm::FormShow(TObject*) {}

void TMainForm::N1Click(TObject*) { Close(); }

// Posted, so the window is shown by the loop after the menu has closed.
void TMainForm::miRebootClick(TObject*) { plat::PostMessageA(Handle(), plat::WM_SYSCOMMAND, plat::SC_RESTORE, 0); }

// The same box every time; its result means nothing here.
void TMainForm::About1Click(TObject*) { AboutBox->ShowModal(); }
