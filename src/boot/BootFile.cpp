#include "boot/BootFile.h"

#include <optional>
#include <utility>

#include "boot/BootConfig.h"
#include "classlib/IniFiles.h"
#include "classlib/LibraryTexts.h"
#include "classlib/SysUtils.h"
#include "platform/Kernel.h"

namespace {

// A file that cannot be read has no bytes to compare.
std::optional<std::string> BytesOf(const std::string& path) {
  try {
    return ReadWholeFile(path);
  } catch (const EStreamError&) {
    return std::nullopt;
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

// A file of ours under a name that no start trusts, gone again on every path out of the scope that
// holds it; one left by a run that ended early is cleared first. A removal that fails leaves only
// that name behind, which the next replay clears.
class TScratchFile {
 public:
  explicit TScratchFile(std::string path) : FPath(std::move(path)) { RemoveOurFile(FPath); }
  ~TScratchFile() { RemoveOurFile(FPath); }
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// A read of the profile functions that fails gives the default, as a key that is not there does.
// A value is read with a default that no boot file holds; when that comes back, the section's key
// list tells the two apart: nothing for a key that is not there, TUnreadable for one that is.
struct TUnreadable {};
const std::string kNoValue = "\x01";

std::optional<std::string> ReadBootLoaderValue(const TIniFile& file, const char* key) {
  std::string value = file.ReadString(BootLoaderSection, key, kNoValue);
  if (value != kNoValue) return value;
  if (file.ValueExists(BootLoaderSection, key)) throw TUnreadable{};
  return std::nullopt;
}

// The change's two writes, in their order: the boot file's change and its replay use the same.
void WriteTimeout(TIniFile& file) { file.WriteInteger(BootLoaderSection, "timeout", 0); }
void WriteDefault(TIniFile& file, const std::string& key) { file.WriteString(BootLoaderSection, "default", key); }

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

TRestoreOutcome TBootFile::LocateRestoreCopyAndRestore() {
  FRestoreCopyPath = CopyName(".bak");
  if (!FileExists(FRestoreCopyPath)) return TRestoreOutcome::NoRestoreCopy;
  return Restore();
}

TRestoreOutcome TBootFile::UndoChange() {
  if (!FChangeWritten) return TRestoreOutcome::NoRestoreCopy;
  return Restore();
}

TRestoreOutcome TBootFile::Restore() {
  const TRestoreOutcome outcome = PutBackWhatTheChangeWrote();
  // The state follows the boot file: whatever the delete does, no change is pending any more.
  FChangeWritten = false;
  // The restore copy goes only once what its row asks has been done.
  if (!plat::DeleteFileA(FRestoreCopyPath.c_str())) RaiseLocated();
  return outcome;
}

TRestoreOutcome TBootFile::PutBackWhatTheChangeWrote() const {
  // A restore copy that cannot be read holds nothing to compare or put back: it stays, and the
  // next start tries again.
  const auto copy = BytesOf(FRestoreCopyPath);
  if (!copy) throw Exception(Format(LibraryTexts().BackupFailed, BootIniPath));
  // Missing (made again from the copy), unreadable, or a copy back's piece: the restore copy's
  // first bytes, fewer of them, as a copy back that broke off leaves them. These go back whole.
  const auto boot = BytesOf(BootIniPath);
  if (!boot || (boot->size() < copy->size() && copy->compare(0, boot->size(), *boot) == 0)) {
    CopyBack();
    return TRestoreOutcome::PutBackWhole;
  }
  if (*boot == *copy) return TRestoreOutcome::AlreadyAsBefore;
  const TIniFile bootIni(BootIniPath);
  std::optional<std::string> timeout, key;
  try {
    timeout = ReadBootLoaderValue(bootIni, "timeout");
    if (timeout == "0") key = ReadBootLoaderValue(bootIni, "default");
  } catch (const TUnreadable&) {
    CopyBack();  // a boot file whose values cannot be read, as one that cannot be read at all
    return TRestoreOutcome::PutBackWhole;
  }
  // The change writes "timeout" = 0 and a "default": a boot file without them holds it no more.
  if (timeout != "0") return TRestoreOutcome::ChangedAgain;
  if (key && *boot == ReplayedChange(*key)) {
    CopyBack();
    return TRestoreOutcome::PutBackWhole;
  }
  PutValuesBack();
  return TRestoreOutcome::ValuesPutBack;
}

// The bytes that the change's two writes, through the same profile functions, make of the restore
// copy with this "default": decided on a scratch copy, never on a file that a start trusts. The
// profile functions may lay the whole file out anew (Wine's do), the same way for the same bytes.
std::string TBootFile::ReplayedChange(const std::string& key) const {
  const TScratchFile scratch(CopyName(".replay.tmp"));
  if (!plat::CopyFileA(FRestoreCopyPath.c_str(), scratch.Path().c_str(), plat::FALSE) ||
      !plat::SetFileAttributesA(scratch.Path().c_str(), plat::FILE_ATTRIBUTE_NORMAL))
    throw Exception(Format(LibraryTexts().BackupFailed, scratch.Path()));
  TIniFile replay(scratch.Path());
  WriteTimeout(replay);
  WriteDefault(replay, key);
  const auto replayed = BytesOf(scratch.Path());
  if (!replayed) throw Exception(Format(LibraryTexts().BackupFailed, scratch.Path()));
  return *replayed;
}

// The copy back overwrites the boot file in place, so that it keeps its own attributes; the restore
// copy stays until that has worked, so a copy back that broke off is redone by the next start.
void TBootFile::CopyBack() const {
  if (!plat::CopyFileA(FRestoreCopyPath.c_str(), BootIniPath.c_str(), plat::FALSE))
    throw Exception(Format(LibraryTexts().BackupFailed, BootIniPath));
}

// The two values written back as the change writes them, every other line left as the user wrote
// it; a value the restore copy lacks is deleted. "default" goes first: when "timeout" is then
// refused, it is still "0", and the next start finds this row again rather than a change gone.
void TBootFile::PutValuesBack() const {
  // Both read before either is written: a restore copy whose values cannot be read stays whole.
  const TIniFile copy(FRestoreCopyPath);
  const char* const names[] = {"default", "timeout"};
  std::optional<std::string> values[2];
  try {
    for (int i = 0; i < 2; ++i) values[i] = ReadBootLoaderValue(copy, names[i]);
  } catch (const TUnreadable&) {
    throw Exception(Format(LibraryTexts().BackupFailed, BootIniPath));
  }
  TIniFile bootIni(BootIniPath);
  for (int i = 0; i < 2; ++i) {
    if (values[i]) {
      bootIni.WriteString(BootLoaderSection, names[i], *values[i]);
    } else {
      bootIni.DeleteKey(BootLoaderSection, names[i]);
    }
  }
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
  WriteTimeout(bootIni);
  FChangeWritten = true;  // only once the boot file differs from the restore copy
  WriteDefault(bootIni, key);
}
