#include "boot/BootFile.h"

#include "boot/BootConfig.h"
#include "classlib/IniFiles.h"
#include "classlib/LibraryTexts.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"

namespace {

// A file that cannot be read holds no bytes to compare.
bool SameBytes(const std::string& a, const std::string& b) {
  try {
    return ReadWholeFile(a) == ReadWholeFile(b);
  } catch (const EStreamError&) {
    return false;
  }
}

// A copy takes the source's read-only attribute along (the boot file usually has it).
bool MakeWritable(const std::string& path) {
  const plat::DWORD attributes = plat::GetFileAttributesA(path.c_str());
  if (attributes == plat::INVALID_FILE_ATTRIBUTES) return false;
  if (!(attributes & plat::FILE_ATTRIBUTE_READONLY)) return true;
  const plat::DWORD writable = attributes & ~plat::FILE_ATTRIBUTE_READONLY;
  return plat::SetFileAttributesA(path.c_str(), writable ? writable : plat::FILE_ATTRIBUTE_NORMAL);
}

void RemoveOurFile(const std::string& path) {
  if (plat::GetFileAttributesA(path.c_str()) == plat::INVALID_FILE_ATTRIBUTES) return;
  MakeWritable(path);
  plat::DeleteFileA(path.c_str());
}

}  // namespace

bool CopyWholeFile(const std::string& source, const std::string& target) {
  if (target.empty()) return false;
  const std::string temporary = target + ".tmp";
  RemoveOurFile(temporary);  // left by an earlier copy that failed
  const bool whole = plat::CopyFileA(source.c_str(), temporary.c_str(), plat::FALSE) && MakeWritable(temporary) &&
                     plat::MoveFileExA(temporary.c_str(), target.c_str(),
                                       plat::MOVEFILE_REPLACE_EXISTING | plat::MOVEFILE_WRITE_THROUGH);
  // What a failed copy leaves behind carries a name that no start trusts.
  if (!whole) RemoveOurFile(temporary);
  return whole;
}

TBootFile::TBootFile(const std::string& exeName)
    : FExeFolder(ExtractFilePath(exeName)), FMasterBackupPath(CopyName(".master.bak")) {}

std::string TBootFile::CopyName(const char* suffix) const {
  return FExeFolder + ExtractFileName(BootIniPath) + suffix;
}

bool TBootFile::TakeMasterBackupIfMissing() {
  if (FileExists(FMasterBackupPath)) return false;
  if (!CopyWholeFile(BootIniPath, FMasterBackupPath))
    throw Exception(Format(LibraryTexts().BackupFailed, FMasterBackupPath));
  return true;
}

void TBootFile::RestoreAtStartup() {
  FRestoreCopyPath = CopyName(".bak");
  if (FileExists(FRestoreCopyPath)) PutRestoreCopyBack();
}

void TBootFile::UndoChange() {
  if (!FChangeWritten) return;
  PutRestoreCopyBack();
  FChangeWritten = false;
}

void TBootFile::PutRestoreCopyBack() {
  // The copy back overwrites the boot file in place, so that it keeps its own attributes; the
  // restore copy stays until that has worked, so a copy back that broke off is redone by the next
  // start. A boot file that refuses the copy (read-only) but already holds the same bytes needs
  // nothing put back.
  if (!plat::CopyFileA(FRestoreCopyPath.c_str(), BootIniPath.c_str(), plat::FALSE) &&
      !SameBytes(FRestoreCopyPath, BootIniPath))
    throw Exception(Format(LibraryTexts().BackupFailed, BootIniPath));
  if (!plat::DeleteFileA(FRestoreCopyPath.c_str())) RaiseLocated();
}

void TBootFile::ReadEntryKeys(TStringList* keys) const {
  TIniFile(BootIniPath).ReadSection(OperatingSystemsSection, keys);
}

std::string TBootFile::ReadEntryName(const std::string& key) const {
  auto name = FindEntryName(key);
  if (!name) throw Exception(Format(LibraryTexts().ValueNotRead, OperatingSystemsSection, key));
  return *name;
}

std::optional<std::string> TBootFile::FindEntryName(const std::string& key) const {
  const std::string value = TIniFile(BootIniPath).ReadString(OperatingSystemsSection, key, "ERROR");
  if (value == "ERROR") return std::nullopt;
  return DisplayName(value);
}

void TBootFile::TakeRestoreCopy() {
  // After a change of this run, a fresh copy would hold the changed file, and the next start would
  // "restore" that.
  if (FChangeWritten) return;
  if (!CopyWholeFile(BootIniPath, FRestoreCopyPath))
    throw Exception(Format(LibraryTexts().BackupFailed, FRestoreCopyPath));
}

void TBootFile::WriteChange(const std::string& key) {
  TIniFile bootIni(BootIniPath);
  bootIni.WriteInteger(BootLoaderSection, "timeout", 0);
  FChangeWritten = true;  // only once the boot file differs from the restore copy
  bootIni.WriteString(BootLoaderSection, "default", key);
}
