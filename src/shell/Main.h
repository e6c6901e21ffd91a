#pragma once
// The program's main window: hidden, it carries the tray icon whose menu is the whole interface.
#include <functional>
#include <string>
#include <vector>

#include "boot/BootFile.h"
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
  TMenuItem* miUndoChange = nullptr;  // shown while a change of this run is pending

 private:
  TStringList* FEntryKeys = nullptr;
  bool FNeedShutdownPrivilege = false;
  static constexpr const char* DefaultTip = "Tarnwick2000";
  TBootFile FBootFile;                  // the backups, the restore copy's path and the change
  std::vector<TMenuItem*> FEntryItems;  // owned by the form, in entry order
  int FPendingEntry = -1;               // the entry a pending change boots, once both values are written
  std::string FPendingName;
  static inline bool FStartRestoreFailed = false;

 public:
  explicit TMainForm(TComponent* AOwner);
  ~TMainForm() override;

  // The first step of every start, before the main window, its icon and the master backup, any of
  // which can stop it: a change left in the boot file would start the chosen system at every boot.
  // What it tells or raises is shown, and the start goes on.
  static void PutBackTheRecordedChange();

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
  void miUndoChangeClick(TObject* Sender);
  void IconRBPopupPopup(TObject* Sender);

  TStringList* EntryKeys() const { return FEntryKeys; }
  const std::string& RestoreCopyPath() const { return FBootFile.RestoreCopyPath(); }
  bool NeedShutdownPrivilege() const { return FNeedShutdownPrivilege; }

 private:
  void MasterBackupAtStartup();
  void FillEntryList();
  // Reads whether a change is pending, then shows it in the menu and the icon's tip.
  void UpdateAndShowPendingChange();
  // Runs `step`, a step that may change whether a change is pending, and shows the outcome
  // whether it finishes or fails.
  void ShowingPendingChangeAfter(const std::function<void()>& step);

 protected:
  void ReadLayout() override;
};

extern TMainForm* MainForm;

// What a start tells the user after its restore: only a restore that kept the user's edits says so.
const char* StartRestoreText(TRestoreOutcome outcome);
