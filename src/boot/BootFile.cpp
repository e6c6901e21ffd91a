#include "boot/BootFile.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "boot/BootConfig.h"
#include "classlib/Handles.h"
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

// A file that a power loss caught before its bytes reached the disk reads back as zeros of its
// size. A zero byte among others is the user's (a boot file may hold one), so only a file of
// nothing but zeros counts as lost.
bool Whole(const std::optional<std::string>& bytes) {
  return bytes && (bytes->empty() || bytes->find_first_not_of('\0') != std::string::npos);
}

bool Exists(const std::string& path) { return plat::GetFileAttributesA(path.c_str()) != plat::INVALID_FILE_ATTRIBUTES; }

// A copy takes the source's read-only attribute along (the boot file usually has it).
bool MakeWritable(const std::string& path) {
  const plat::DWORD attributes = plat::GetFileAttributesA(path.c_str());
  if (attributes == plat::INVALID_FILE_ATTRIBUTES) return false;
  if (!(attributes & plat::FILE_ATTRIBUTE_READONLY)) return true;
  const plat::DWORD writable = attributes & ~plat::FILE_ATTRIBUTE_READONLY;
  return plat::SetFileAttributesA(path.c_str(), writable ? writable : plat::FILE_ATTRIBUTE_NORMAL);
}

void RemoveOurFile(const std::string& path) {
  const plat::DWORD attributes = plat::GetFileAttributesA(path.c_str());
  if (attributes == plat::INVALID_FILE_ATTRIBUTES || (attributes & plat::FILE_ATTRIBUTE_DIRECTORY)) return;
  MakeWritable(path);
  plat::DeleteFileA(path.c_str());
}

// What was written to the file reaches the disk before this returns, so that a power loss after it
// keeps the file's bytes. A rename moves a name, not bytes: each file is flushed under its
// temporary name before it takes the one a start trusts.
bool FlushToDisk(const std::string& path) {
  TFileHandle file(plat::CreateFileA(path.c_str(), plat::GENERIC_WRITE, plat::FILE_SHARE_READ | plat::FILE_SHARE_WRITE,
                                     nullptr, plat::OPEN_EXISTING, plat::FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.Valid() && plat::FlushFileBuffers(file.Get());
}

[[noreturn]] void RaiseBackupFailed(const std::string& path) {
  throw Exception(Format(LibraryTexts().BackupFailed, path));
}
[[noreturn]] void RaiseBootWriteRefused() { throw Exception(Format(LibraryTexts().WriteError, BootIniPath)); }

// A scratch file beside `target`, in its folder (so on its volume, with its folder's permissions),
// under a name no start trusts, gone again on every path out of the scope that holds it unless it
// is kept. A name held by a folder, or by a file that cannot be removed, is passed over for the
// next one. While the target is missing, a file left under one of these names may be the only
// whole copy of it: then nothing is removed.
class TScratchFile {
 public:
  static constexpr const char* kScratch = ".tmp";
  static constexpr const char* kReplaced = ".old";  // the replaced file, until the replace is done

  explicit TScratchFile(const std::string& target, const char* suffix = kScratch) {
    const bool targetThere = Exists(target);
    for (int i = 0; i < kNames && FPath.empty(); ++i) {
      const std::string path = Name(target, i, suffix);
      if (targetThere) RemoveOurFile(path);  // left by a run that ended early
      if (!Exists(path)) FPath = path;
    }
  }
  // What a run that stopped half-way left beside the target.
  static void ClearLeftovers(const std::string& target) {
    if (!Exists(target)) return;
    for (const char* suffix : {kScratch, kReplaced})
      for (int i = 0; i < kNames; ++i) RemoveOurFile(Name(target, i, suffix));
  }
  ~TScratchFile() {
    if (!FPath.empty() && !FKept) RemoveOurFile(FPath);
  }
  void Keep() { FKept = true; }
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;
  const std::string& Path() const { return FPath; }

  // A writable copy of `source` under this name, with plain attributes: the profile functions
  // write it as any file, and the file it replaces keeps its own attributes.
  bool CopyOf(const std::string& source) const {
    return !FPath.empty() && plat::CopyFileA(source.c_str(), FPath.c_str(), plat::FALSE) &&
           plat::SetFileAttributesA(FPath.c_str(), plat::FILE_ATTRIBUTE_NORMAL);
  }

 private:
  static constexpr int kNames = 8;
  static std::string Name(const std::string& target, int i, const char* suffix) {
    return target + ".tarnwick" + (i ? IntToStr(i) : std::string()) + suffix;
  }
  std::string FPath;
  bool FKept = false;
};

constexpr plat::DWORD kMoveWhole = plat::MOVEFILE_REPLACE_EXISTING | plat::MOVEFILE_WRITE_THROUGH;

// The scratch file, flushed, takes the missing target's name; then the target is flushed too.
bool RenameIntoPlace(const std::string& scratch, const std::string& target) {
  if (!plat::MoveFileExA(scratch.c_str(), target.c_str(), kMoveWhole)) return false;
  FlushToDisk(target);  // its bytes were on the disk under the scratch name already
  return true;
}

// The scratch file takes the target's place whole, the target keeping its attributes; a read-only
// target is refused and keeps them too. A missing target is simply the scratch file renamed. True
// when the target holds the scratch file's bytes; false when it is the old file, whole, as before.
// The replaced file waits under a name of its own until the swap is done, so that every failure
// the system documents (1175, 1176, 1177) ends with a whole file under the target's name; should
// the old file and the new one both fail to take it, both stay beside it.
bool ReplaceWhole(TScratchFile& scratch, const std::string& target) {
  if (!FlushToDisk(scratch.Path())) return false;
  const plat::DWORD attributes = plat::GetFileAttributesA(target.c_str());
  if (attributes == plat::INVALID_FILE_ATTRIBUTES) {
    const plat::DWORD error = plat::GetLastError();
    if (error != plat::ERROR_FILE_NOT_FOUND && error != plat::ERROR_PATH_NOT_FOUND) return false;
    return RenameIntoPlace(scratch.Path(), target);
  }
  if (attributes & (plat::FILE_ATTRIBUTE_READONLY | plat::FILE_ATTRIBUTE_DIRECTORY)) return false;
  TScratchFile replaced(target, TScratchFile::kReplaced);
  if (replaced.Path().empty()) return false;
  if (!plat::ReplaceFileA(target.c_str(), scratch.Path().c_str(), replaced.Path().c_str(), 0, nullptr, nullptr)) {
    if (Exists(target)) return false;  // nothing moved (1175, 1176 with a backup name)
    // The old file was moved aside (1177): it goes back; failing that, the new one takes its place.
    if (Exists(replaced.Path()) && plat::MoveFileExA(replaced.Path().c_str(), target.c_str(), kMoveWhole)) return false;
    if (!RenameIntoPlace(scratch.Path(), target)) {
      if (Exists(replaced.Path()) && plat::CopyFileA(replaced.Path().c_str(), target.c_str(), plat::TRUE)) return false;
      scratch.Keep();
      replaced.Keep();
      return false;
    }
  }
  // Windows keeps the replaced file's attributes; where the system did not, they are set again.
  if (plat::GetFileAttributesA(target.c_str()) != attributes) plat::SetFileAttributesA(target.c_str(), attributes);
  return true;
}

// Written under a temporary name and moved into place once whole, so that a record under its own
// name is always one that was written to its end.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp";
  RemoveOurFile(temporary);
  bool whole = false;
  {
    TFileHandle file(plat::CreateFileA(temporary.c_str(), plat::GENERIC_WRITE, 0, nullptr, plat::CREATE_ALWAYS,
                                       plat::FILE_ATTRIBUTE_NORMAL, nullptr));
    plat::DWORD done = 0;
    whole = file.Valid() &&
            (bytes.empty() || (plat::WriteFile(file.Get(), bytes.data(), static_cast<plat::DWORD>(bytes.size()), &done,
                                               nullptr) &&
                               done == bytes.size())) &&
            plat::FlushFileBuffers(file.Get());
  }
  whole = whole && plat::MoveFileExA(temporary.c_str(), path.c_str(), kMoveWhole);
  if (!whole) RemoveOurFile(temporary);
  return whole;
}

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

// The two values the change writes, as a file holds them.
struct TValues {
  std::optional<std::string> timeout, key;
};

// Nothing where a value is there but cannot be read.
std::optional<TValues> ReadValues(const std::string& path) {
  const TIniFile file(path);
  try {
    return TValues{ReadBootLoaderValue(file, "timeout"), ReadBootLoaderValue(file, "default")};
  } catch (const TUnreadable&) {
    return std::nullopt;
  }
}

// The boot file's bytes; nothing when it is missing, or holds zeros where a power loss caught a
// write that was not ours to flush: the restore copy then goes back whole. One that is there but
// cannot be read (another program holds it) is tried again for a moment, then raises, so that it
// is not taken for missing: everything stays for the next start.
std::optional<std::string> ReadBootFile() {
  constexpr int kTries = 4;
  constexpr plat::DWORD kWait = 250;  // ms
  for (int attempt = 1;; ++attempt) {
    if (auto bytes = BytesOf(BootIniPath)) return Whole(bytes) ? bytes : std::nullopt;
    if (!Exists(BootIniPath)) return std::nullopt;
    if (attempt == kTries) RaiseBackupFailed(BootIniPath);
    plat::Sleep(kWait);
  }
}

// Whether the boot file may start the chosen system with no menu: "timeout" still "0", or
// "default" still a recorded key. A file whose values cannot be read may.
bool LoaderMayBeArmed(const std::optional<std::string>& boot, const std::optional<TChangeRecord>& record) {
  if (!boot) return Exists(BootIniPath);
  const auto now = ReadValues(BootIniPath);
  if (!now) return true;
  if (now->timeout == "0") return true;
  if (!record) return false;
  return std::any_of(record->changes.begin(), record->changes.end(),
                     [&](const TChangeRecord::TChange& change) { return now->key == change.key; });
}

// The change's two writes, in their order: the change and the replay of an earlier version's
// change use the same.
void WriteTimeout(TIniFile& file) { file.WriteInteger(BootLoaderSection, "timeout", 0); }
void WriteDefault(TIniFile& file, const std::string& key) { file.WriteString(BootLoaderSection, "default", key); }

void WriteOrDelete(TIniFile& file, const char* name, const std::optional<std::string>& value) {
  if (value) {
    file.WriteString(BootLoaderSection, name, *value);
  } else {
    file.DeleteKey(BootLoaderSection, name);
  }
}

// The values written back as the change writes them, through the profile functions on a scratch
// copy of the boot file, every other line left as the user wrote it; a value the restore copy
// lacks is deleted. Then the scratch copy replaces the boot file whole.
void PutValuesBack(const TValues& before, bool timeout, bool key) {
  TScratchFile scratch(BootIniPath);
  if (!scratch.CopyOf(BootIniPath)) RaiseBootWriteRefused();
  try {
    TIniFile file(scratch.Path());
    if (key) WriteOrDelete(file, "default", before.key);
    if (timeout) WriteOrDelete(file, "timeout", before.timeout);
  } catch (const Exception&) {
    RaiseBootWriteRefused();
  }
  if (!ReplaceWhole(scratch, BootIniPath)) RaiseBootWriteRefused();
}

const std::string kRecordHeader = "Tarnwick2000 change record\r\n";

}  // namespace

// The header, then per change its key, its byte count and its bytes, each ended by CR LF.
std::string TChangeRecord::Bytes() const {
  std::string text = kRecordHeader;
  for (const auto& change : changes)
    text += change.key + "\r\n" + IntToStr(static_cast<std::int64_t>(change.bytes.size())) + "\r\n" + change.bytes + "\r\n";
  return text;
}

std::optional<TChangeRecord> TChangeRecord::Parse(const std::string& bytes) {
  if (bytes.compare(0, kRecordHeader.size(), kRecordHeader) != 0) return std::nullopt;
  TChangeRecord record;
  std::size_t at = kRecordHeader.size();
  const auto line = [&](std::string& out) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) return false;
    out = bytes.substr(at, end - at);
    at = end + 2;
    return true;
  };
  while (at < bytes.size()) {
    TChange change;
    std::string size;
    if (!line(change.key) || !line(size) || size.empty() || size.size() > 10 ||
        !std::all_of(size.begin(), size.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    const std::size_t count = std::stoull(size);
    if (bytes.size() - at < count + 2 || bytes.compare(at + count, 2, "\r\n") != 0) return std::nullopt;
    change.bytes = bytes.substr(at, count);
    at += count + 2;
    record.changes.push_back(std::move(change));
  }
  return record;
}

bool CopyWholeFile(const std::string& source, const std::string& target) {
  if (target.empty()) return false;
  const std::string temporary = target + ".tmp";
  RemoveOurFile(temporary);  // left by an earlier copy that failed
  const bool whole = plat::CopyFileA(source.c_str(), temporary.c_str(), plat::FALSE) && MakeWritable(temporary) &&
                     FlushToDisk(temporary) && plat::MoveFileExA(temporary.c_str(), target.c_str(), kMoveWhole);
  // What a failed copy leaves behind carries a name that no start trusts.
  if (!whole) RemoveOurFile(temporary);
  return whole;
}

TBootFile::TBootFile(const std::string& exeName)
    : FExeFolder(ExtractFilePath(exeName)),
      FMasterBackupPath(CopyName(".master.bak")),
      FChangeRecordPath(CopyName(".change")) {}

std::string TBootFile::CopyName(const char* suffix) const {
  return FExeFolder + ExtractFileName(BootIniPath) + suffix;
}

bool TBootFile::TakeMasterBackupIfMissing() {
  if (FileExists(FMasterBackupPath)) return false;
  // A boot file that may hold a recorded change is not the one to keep: the restore copy is the
  // file before it.
  const std::string restoreCopy = CopyName(".bak");
  const bool recorded = FileExists(restoreCopy) && FileExists(FChangeRecordPath);
  if (!CopyWholeFile(recorded ? restoreCopy : BootIniPath, FMasterBackupPath)) RaiseBackupFailed(FMasterBackupPath);
  return true;
}

TRestoreOutcome TBootFile::LocateRestoreCopyAndRestore() {
  FRestoreCopyPath = CopyName(".bak");
  if (!FileExists(FRestoreCopyPath)) {
    RemoveOurFile(FChangeRecordPath);  // a stop between the two deletes: it belongs to no change
    return TRestoreOutcome::NoRestoreCopy;
  }
  return Restore();
}

void TBootFile::LocateRestoreCopy() {
  FRestoreCopyPath = CopyName(".bak");
  if (!FileExists(FRestoreCopyPath)) return;
  const auto bytes = BytesOf(FChangeRecordPath);
  const auto record = bytes ? TChangeRecord::Parse(*bytes) : std::nullopt;
  if (!record || record->changes.empty()) return;
  FChangeWritten = true;
  FRecord = *record;
}

TRestoreOutcome TBootFile::RestoreRecordedChange() {
  FRestoreCopyPath = CopyName(".bak");
  if (!FileExists(FRestoreCopyPath) || !FileExists(FChangeRecordPath)) return TRestoreOutcome::NoRestoreCopy;
  return Restore();
}

TRestoreOutcome TBootFile::UndoChange() {
  if (!FChangeWritten) return TRestoreOutcome::NoRestoreCopy;
  return Restore();
}

std::optional<TChangeRecord> TBootFile::ReadRecord() const {
  if (!Exists(FChangeRecordPath)) return std::nullopt;
  const auto bytes = BytesOf(FChangeRecordPath);
  if (!bytes) RaiseBackupFailed(FChangeRecordPath);  // kept, with the restore copy, for the next start
  // Bytes that are not a whole record of ours (cut short, or zeros after a power loss) may still
  // belong to a change that was written: the copy is judged as one without a record.
  return TChangeRecord::Parse(*bytes);
}

TRestoreOutcome TBootFile::Restore() {
  const auto record = ReadRecord();
  TRestoreOutcome outcome = TRestoreOutcome::NoRestoreCopy;
  try {
    outcome = PutBackWhatTheChangeWrote(record);
  } catch (...) {
    // The recorded change stays, and stays pending: the undo and the next choice keep its copy.
    if (record && !record->changes.empty()) {
      FChangeWritten = true;
      FRecord = *record;
    }
    throw;
  }
  // The state follows the boot file: whatever the delete does, no change is pending any more.
  FChangeWritten = false;
  FRecord = {};
  TScratchFile::ClearLeftovers(BootIniPath);
  RemoveRestoreCopyAndRecord();
  return outcome;
}

// The restore copy goes first; one that stays is marked as holding no change, so that no later
// start judges a file edited since against it.
void TBootFile::RemoveRestoreCopyAndRecord() const {
  if (!plat::DeleteFileA(FRestoreCopyPath.c_str())) {
    WriteWholeFile(FChangeRecordPath, TChangeRecord{}.Bytes());
    RaiseLocated();
  }
  RemoveOurFile(FChangeRecordPath);
}

TRestoreOutcome TBootFile::PutBackWhatTheChangeWrote(const std::optional<TChangeRecord>& record) const {
  // A restore copy that cannot be read holds nothing to compare or put back: it stays, and the
  // next start tries again.
  const auto copy = BytesOf(FRestoreCopyPath);
  if (!copy) RaiseBackupFailed(BootIniPath);
  if (record && record->changes.empty()) return TRestoreOutcome::NoRestoreCopy;
  const auto boot = ReadBootFile();
  if (!Whole(copy)) {
    // Nothing to put back from. It goes only when no value that arms the loader is the change's.
    if (LoaderMayBeArmed(boot, record)) RaiseBackupFailed(BootIniPath);
    return TRestoreOutcome::ChangedAgain;
  }
  if (!record) return PutBackByEarlierRule(*copy, boot);
  const auto left = [&](const TChangeRecord::TChange& change) { return change.bytes == *boot; };
  if (!boot || std::any_of(record->changes.begin(), record->changes.end(), left)) {
    CopyBack();
    return TRestoreOutcome::PutBackWhole;
  }
  if (*boot == *copy) return TRestoreOutcome::AlreadyAsBefore;
  const auto now = ReadValues(BootIniPath);
  if (!now) {
    CopyBack();  // a boot file whose values cannot be read, as one that cannot be read at all
    return TRestoreOutcome::PutBackWhole;
  }
  const auto before = ReadValues(FRestoreCopyPath);
  if (!before) RaiseBackupFailed(BootIniPath);
  // A value is put back where it still holds what a change wrote.
  const bool timeout = now->timeout == "0";
  const auto wrote = [&](const TChangeRecord::TChange& change) { return now->key == change.key; };
  const bool key = std::any_of(record->changes.begin(), record->changes.end(), wrote);
  if (!timeout && !key) return TRestoreOutcome::ChangedAgain;
  PutValuesBack(*before, timeout, key);
  if (timeout && key) return TRestoreOutcome::ValuesPutBack;
  return key ? TRestoreOutcome::DefaultPutBack : TRestoreOutcome::TimeoutPutBack;
}

// A restore copy without a record was left by an earlier version of the program while its change
// was pending (or by a stop before the record, when nothing was written yet). Its rule: "timeout"
// still "0" means the change is there, whole when the file is exactly the change's two writes
// replayed on the copy, else under the user's edits.
TRestoreOutcome TBootFile::PutBackByEarlierRule(const std::string& copy,
                                                 const std::optional<std::string>& boot) const {
  if (!boot) {
    CopyBack();
    return TRestoreOutcome::PutBackWhole;
  }
  if (*boot == copy) return TRestoreOutcome::AlreadyAsBefore;
  const auto now = ReadValues(BootIniPath);
  if (!now) {
    CopyBack();
    return TRestoreOutcome::PutBackWhole;
  }
  if (now->timeout != "0") return TRestoreOutcome::ChangedAgain;
  if (now->key) {
    const TScratchFile replay(BootIniPath);
    if (!replay.CopyOf(FRestoreCopyPath)) RaiseBackupFailed(replay.Path());
    TIniFile replayIni(replay.Path());
    WriteTimeout(replayIni);
    WriteDefault(replayIni, *now->key);
    const auto replayed = BytesOf(replay.Path());
    if (!replayed) RaiseBackupFailed(replay.Path());
    if (*boot == *replayed) {
      CopyBack();
      return TRestoreOutcome::PutBackWhole;
    }
  }
  const auto before = ReadValues(FRestoreCopyPath);
  if (!before) RaiseBackupFailed(BootIniPath);
  PutValuesBack(*before, true, true);
  return TRestoreOutcome::ValuesPutBack;
}

// The restore copy replaces the boot file whole; the copy stays until that has worked.
void TBootFile::CopyBack() const {
  TScratchFile scratch(BootIniPath);
  if (!scratch.CopyOf(FRestoreCopyPath) || !ReplaceWhole(scratch, BootIniPath)) RaiseBackupFailed(BootIniPath);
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
  // A recorded change that a start could not put back keeps its copy, the only file before it.
  if (!FRestoreCopyPath.empty() && FileExists(FRestoreCopyPath) && Exists(FChangeRecordPath) &&
      !ReadRecord()->changes.empty())
    RaiseBackupFailed(FRestoreCopyPath);
  RemoveOurFile(FChangeRecordPath);  // a record without its copy belongs to no change
  if (!CopyWholeFile(BootIniPath, FRestoreCopyPath)) RaiseBackupFailed(FRestoreCopyPath);
}

void TBootFile::DropUnusedRestoreCopy() {
  if (FChangeWritten || FRestoreCopyPath.empty()) return;
  if (!FileExists(FRestoreCopyPath)) {
    RemoveOurFile(FChangeRecordPath);
    return;
  }
  // Only a replace that the system left half-done, after the record, can have touched the boot
  // file: then the change is pending, and the undo or the next start decides by its row.
  if (Exists(FChangeRecordPath) && BytesOf(BootIniPath) != BytesOf(FRestoreCopyPath)) {
    FChangeWritten = true;
    return;
  }
  RemoveRestoreCopyAndRecord();
}

void TBootFile::WriteChange(const std::string& key) {
  // Refused as the profile functions refuse it, with no attribute changed.
  const plat::DWORD attributes = plat::GetFileAttributesA(BootIniPath.c_str());
  if (attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_READONLY))
    RaiseBootWriteRefused();
  TScratchFile scratch(BootIniPath);
  if (!scratch.CopyOf(BootIniPath)) RaiseBootWriteRefused();
  try {
    TIniFile file(scratch.Path());
    WriteTimeout(file);
    WriteDefault(file, key);
  } catch (const Exception&) {
    RaiseBootWriteRefused();
  }
  const auto changed = BytesOf(scratch.Path());
  if (!changed) RaiseBootWriteRefused();
  // The record is whole on the disk before the boot file changes.
  TChangeRecord record = FRecord;
  record.changes.push_back({key, *changed});
  if (!WriteWholeFile(FChangeRecordPath, record.Bytes())) RaiseBackupFailed(FChangeRecordPath);
  if (!ReplaceWhole(scratch, BootIniPath)) RaiseBootWriteRefused();
  FRecord = std::move(record);
  FChangeWritten = true;
}
