// The master backup and the restore copy beside the executable.
#include <optional>
#include <string>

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

// The whole contents of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  const plat::HANDLE file = plat::CreateFileA(path.c_str(), plat::GENERIC_READ, plat::FILE_SHARE_READ, nullptr,
                                              plat::OPEN_EXISTING, plat::FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == plat::INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> bytes;
  plat::DWORD high = 0;
  const plat::DWORD size = plat::GetFileSize(file, &high);
  if (size != plat::INVALID_FILE_SIZE && high == 0) {
    std::string read(size, '\0');
    plat::DWORD done = 0;
    if (!size || (plat::ReadFile(file, read.data(), size, &done, nullptr) && done == size)) bytes = std::move(read);
  }
  plat::CloseHandle(file);
  return bytes;
}

bool SameBytes(const std::string& a, const std::string& b) {
  const auto first = ReadWholeFile(a);
  return first && first == ReadWholeFile(b);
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
    // The restore copy stays until the boot file is whole again: the next start retries. A boot
    // file that refuses the copy (read-only) but already holds the same bytes needs nothing put
    // back; failing there would fail every start after a change that wrote nothing.
    if (!plat::CopyFileA(FRestoreCopyPath.c_str(), BootIniPath.c_str(), plat::FALSE) &&
        !SameBytes(FRestoreCopyPath, BootIniPath))
      throw Exception(BackupFailedMessage(BootIniPath));
    if (!plat::DeleteFileA(FRestoreCopyPath.c_str())) RaiseLocated();
  }
}

void TMainForm::TakeRestoreCopy() {
  if (!CopyWholeFile(BootIniPath, FRestoreCopyPath)) throw Exception(BackupFailedMessage(FRestoreCopyPath));
  // The copy takes the boot file's read-only attribute along; the restore copy is ours and must
  // stay replaceable by the next change and deletable by the next start.
  const plat::DWORD attributes = plat::GetFileAttributesA(FRestoreCopyPath.c_str());
  if (attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_READONLY)) {
    const plat::DWORD writable = attributes & ~plat::FILE_ATTRIBUTE_READONLY;
    plat::SetFileAttributesA(FRestoreCopyPath.c_str(), writable ? writable : plat::FILE_ATTRIBUTE_NORMAL);
  }
}
