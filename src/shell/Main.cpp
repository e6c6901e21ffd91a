#include "shell/Main.h"

#include "boot/BootConfig.h"
#include "boot/Restart.h"
#include "classlib/Dialogs.h"
#include "classlib/MbcsUtils.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"
#include "shell/Texts.h"
#include "shellint/ShellOpen.h"
#include "shellint/StartupShortcut.h"
#include "version/Version.h"

TMainForm* MainForm = nullptr;

namespace {

// The tray component cuts a tip by bytes; cut it first, between characters.
std::string CutTip(const std::string& tip) {
  if (tip.size() <= TTrayIcon::MaxTipHelp) return tip;
  std::size_t size = TTrayIcon::MaxTipHelp;
  if (ByteType(tip, size) == mbTrailByte) --size;
  return tip.substr(0, size);
}

// Menu items and buttons take "&" as the mark of a shortcut letter; a boot entry's name shows as
// it is. No Shift-JIS trail byte is "&".
std::string AsCaption(const std::string& name) {
  std::string caption;
  for (char c : name) {
    caption += c;
    if (c == '&') caption += '&';
  }
  return caption;
}

// What the user is told after a restore, by the row of the rule it followed. At start only a
// restore that kept someone else's edits, or could not read the record, says so; the undo always
// answers. The texts take the boot file, then the record.
const char* PartlyPutBackText(TRestoreOutcome outcome) {
  switch (outcome) {
    case TRestoreOutcome::ValuesPutBack:
      return Texts().ValuesPutBack;
    case TRestoreOutcome::DefaultPutBack:
      return Texts().DefaultPutBack;
    case TRestoreOutcome::TimeoutPutBack:
      return Texts().TimeoutPutBack;
    case TRestoreOutcome::UnparsedPutBack:
      return Texts().UnparsedPutBack;
    case TRestoreOutcome::UnparsedLeft:
      return Texts().UnparsedLeft;
    default:
      return nullptr;
  }
}

const char* UndoText(TRestoreOutcome outcome) {
  if (const char* text = PartlyPutBackText(outcome)) return text;
  switch (outcome) {
    case TRestoreOutcome::ChangedAgain:
      return Texts().LeftAsItIs;
    default:
      break;
  }
  return Texts().Undone;
}

}  // namespace

const char* StartRestoreText(TRestoreOutcome outcome) { return PartlyPutBackText(outcome); }

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner), FBootFile(Application->ExeName()) {}

TMainForm::~TMainForm() {
  // Normally released by FormClose; a restart ends the program without closing the window.
  delete FEntryKeys;
  FEntryKeys = nullptr;
}

void TMainForm::FormCreate(TObject*) {
  FNeedShutdownPrivilege = NeedsShutdownPrivilege();
  MasterBackupAtStartup();
  // The restore's error was shown when it happened; as any start-up error, it ends the start-up
  // work here, and "再起動" stays to show the window.
  if (FStartRestoreFailed) return;
  FillEntryList();
}

// The restore ran before this window was made (PutBackTheRecordedChange): this finds what it left.
void TMainForm::MasterBackupAtStartup() {
  if (FBootFile.TakeMasterBackupIfMissing())
    ShowMessage(Format(Texts().FirstStart, BootIniPath, FBootFile.MasterBackupPath()));
  FBootFile.LocateRestoreCopy();
}

void TMainForm::PutBackTheRecordedChange() {
  FStartRestoreFailed = false;
  try {
    TBootFile bootFile(Application->ExeName());
    if (const char* text = StartRestoreText(bootFile.LocateRestoreCopyAndRestore()))
      ShowMessage(Format(text, BootIniPath, TBootFile::ChangeRecordPath()));
  } catch (...) {
    FStartRestoreFailed = true;
    HandleException();
  }
}

// One button and one menu item per boot entry. An entry whose value cannot be read, or a fifth
// one (there are four buttons), ends the list there; what was filled before stays usable.
void TMainForm::FillEntryList() {
  FEntryKeys = new TStringList();
  FBootFile.ReadEntryKeys(FEntryKeys);

  for (int i = 0; i < FEntryKeys->Count(); ++i) {
    const std::string name = FBootFile.ReadEntryName((*FEntryKeys)[i]);

    auto* button = dynamic_cast<TButton*>(FindComponent("Button" + IntToStr(i + 1)));
    if (!button) RaiseLocated();
    button->SetCaption(AsCaption(name));
    button->SetEnabled(true);
    button->Tag = i;

    auto* item = new TMenuItem(this);
    item->Caption = Format(Texts().EntryItem, AsCaption(name));
    item->Tag = i;
    item->OnClick = MethodOf(this, &TMainForm::ButtonClick);
    IconRBPopup->Items()->Insert(IconRBPopup->Items()->IndexOf(Break2), item);
    FEntryItems.push_back(item);
  }

  miReboot->Visible = false;
}

void TMainForm::ButtonClick(TObject* Sender) {
  const auto index = static_cast<TComponent*>(Sender)->Tag;
  FBootFile.TakeRestoreCopy();

  std::string key, name;
  try {
    if (!FEntryKeys || index < 0 || index >= FEntryKeys->Count()) RaiseLocated();
    key = (*FEntryKeys)[static_cast<int>(index)];
    // The name asked about is the one the boot file holds now, not the caption shown since start.
    const auto found = FBootFile.FindEntryName(key);
    if (!found) RaiseLocated();
    name = *found;
    // Only OK goes on: a box that could not be shown answers 0.
    if (Application->MessageBox(Format(Texts().Confirm, name), Texts().ConfirmCaption, plat::MB_OKCANCEL) !=
        plat::IDOK) {
      FBootFile.DropUnusedRestoreCopy();
      return;
    }
    FBootFile.WriteChange(key);
  } catch (...) {
    // A choice that wrote nothing leaves nothing a later start acts on; the first error is the one shown.
    try {
      FBootFile.DropUnusedRestoreCopy();
    } catch (...) {
    }
    UpdateAndShowPendingChange();
    throw;
  }
  FPendingEntry = static_cast<int>(index);
  FPendingName = name;
  // The restart is asked for before the change is shown, so that a shell too busy to take the new
  // tip cannot keep it from happening; a restart that fails leaves the change shown too.
  ShowingPendingChangeAfter([this] {
    if (FNeedShutdownPrivilege) EnableShutdownPrivilege();
    RequestRestart();
  });
}

// A restart that another program refused leaves the change in place: the user can see it and
// take it back.
void TMainForm::miUndoChangeClick(TObject*) {
  // The menu and tip follow the boot file: an undo that put it back and then could not delete
  // the restore copy leaves nothing pending; one that failed before leaves the change pending.
  TRestoreOutcome outcome{};
  ShowingPendingChangeAfter([&] { outcome = FBootFile.UndoChange(); });
  ShowMessage(Format(UndoText(outcome), BootIniPath, TBootFile::ChangeRecordPath()));
}

void TMainForm::ShowingPendingChangeAfter(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    UpdateAndShowPendingChange();
    throw;
  }
  UpdateAndShowPendingChange();
}

// A write refused half-way leaves a change that no handler showed.
void TMainForm::IconRBPopupPopup(TObject*) { UpdateAndShowPendingChange(); }

void TMainForm::UpdateAndShowPendingChange() {
  const bool pending = FBootFile.ChangeWritten();
  if (!pending) FPendingEntry = -1;
  for (TMenuItem* item : FEntryItems) item->Checked = item->Tag == FPendingEntry;
  miUndoChange->Visible = pending;
  TMenuItem* items = IconRBPopup->Items();
  items->Remove(miUndoChange);
  items->Insert(items->IndexOf(Break2), miUndoChange);  // after the entry items
  // The shell may refuse the tip while it is busy: that is reported and stops nothing, the menu
  // above already shows the change.
  try {
    TrayIcon1->SetTipHelp(FPendingEntry >= 0 ? CutTip(Format(Texts().NextStartTip, FPendingName)) : DefaultTip);
  } catch (...) {
    HandleException();
  }
}

void TMainForm::FormClose(TObject*, TCloseAction&) {
  delete FEntryKeys;
  FEntryKeys = nullptr;
}

void TMainForm::N1Click(TObject*) { Close(); }

void TMainForm::Bootini1Click(TObject*) { OpenBootFile(Handle()); }

void TMainForm::N2Click(TObject*) { RegisterStartupShortcut(Handle(), Application->ExeName(), Application->Title()); }

// Posted, so the window is shown by the loop after the menu has closed.
void TMainForm::miRebootClick(TObject*) { plat::PostMessageA(Handle(), plat::WM_SYSCOMMAND, plat::SC_RESTORE, 0); }

void TMainForm::FormShow(TObject*) {}

// The same box every time; its result means nothing here.
void TMainForm::About1Click(TObject*) { AboutBox->ShowModal(); }

void TMainForm::N3Click(TObject*) { OpenDownloadPage(Application->Handle()); }
