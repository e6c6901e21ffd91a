#pragma once
// The program's main window: hidden, it carries the tray icon whose menu is the whole interface.
#include <string>

#include "boot/BootConfig.h"
#include "classlib/Forms.h"
#include "classlib/Menus.h"
#include "classlib/StdCtrls.h"
#include "classlib/StringList.h"
#include "tray/TrayIcon.h"

class TMainForm : public TForm {
 public:
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TButton* Button3 = nullptr;
  TButton* Button4 = nullptr;
  TTrayIcon* TrayIcon1 = nullptr;
  TPopupMenu* IconRBPopup = nullptr;
  TMenuItem* N1 = nullptr;
  TMenuItem* Bootini1 = nullptr;
  TMenuItem* N2 = nullptr;
  TMenuItem* Break1 = nullptr;
  TMenuItem* Break2 = nullptr;
  TMenuItem* miReboot = nullptr;
  TMenuItem* About1 = nullptr;
  TMenuItem* N3 = nullptr;

 private:
  TStringList* FEntryKeys = nullptr;
  std::string FRestoreCopyPath;
  bool FNeedShutdownPrivilege = false;
  // Set once this run has started writing a change: the restore copy then already holds the boot
  // file as it was before, and a later change must not overwrite it with the changed file.
  bool FChangeWritten = false;

 public:
  explicit TMainForm(TComponent* AOwner);
  ~TMainForm() override;

  void FormCreate(TObject* Sender);
  void ButtonClick(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void N1Click(TObject* Sender);
  void Bootini1Click(TObject* Sender);
  void N2Click(TObject* Sender);
  void miRebootClick(TObject* Sender);
  void FormShow(TObject* Sender);
  void About1Click(TObject* Sender);
  void N3Click(TObject* Sender);

  TStringList* EntryKeys() const { return FEntryKeys; }
  const std::string& RestoreCopyPath() const { return FRestoreCopyPath; }
  bool NeedShutdownPrivilege() const { return FNeedShutdownPrivilege; }

 private:
  void TestVersion();
  void BackupAndRestoreAtStartup();
  void TakeRestoreCopy();
  void FillEntryList();
  void EnableShutdownPrivilege();
  std::string BackupFileName(const std::string& suffix) const;

 protected:
  void ReadLayout() override;
};

extern TMainForm* MainForm;
