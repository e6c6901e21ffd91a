// The master backup and the restore copy beside the executable.
#include "classlib/Dialogs.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"
#include "shell/Main.h"

namespace {

// A copy that failed part-way must not stay behind: a half master backup would never be retaken,
// and a half restore copy would be put back over the boot file at the next start.
bool CopyWholeFile(const std::string& source, const std::string& target) {
  if (plat::CopyFileA(source.c_str(), target.c_str(), plat::FALSE)) return true;
  plat::DeleteFileA(target.c_str());
  return false;
}

std::string BackupFailedMessage(const std::string& fileName) {
  return "バックアップファイル(" + fileName + ")の作成に失敗しました。";
}

}  // namespace

std::string TMainForm::BackupFileName(const std::string& suffix) const {
  return ExtractFilePath(Application->ExeName()) + ExtractFileName(BootIniPath) + suffix;
}

void TMainForm::BackupAndRestoreAtStartup() {
  const std::string masterBackup = BackupFileName(".master.bak");
  if (!FileExists(masterBackup)) {
    if (!CopyWholeFile(BootIniPath, masterBackup)) throw Exception(BackupFailedMessage(masterBackup));
    ShowMessage("初回起動ですので、現在の " + BootIniPath + " を " + masterBackup + " にバックアップしました。");
  }

  FRestoreCopyPath = BackupFileName(".bak");
  if (FileExists(FRestoreCopyPath)) {
    // The restore copy stays until the boot file is whole again: the next start retries.
    if (!plat::CopyFileA(FRestoreCopyPath.c_str(), BootIniPath.c_str(), plat::FALSE))
      throw Exception(BackupFailedMessage(BootIniPath));
    if (!plat::DeleteFileA(FRestoreCopyPath.c_str())) RaiseLocated();
  }
}

void TMainForm::TakeRestoreCopy() {
  if (!CopyWholeFile(BootIniPath, FRestoreCopyPath)) throw Exception(BackupFailedMessage(FRestoreCopyPath));
}
