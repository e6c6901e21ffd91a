#include "boot/BootFile.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "boot/BootConfig.h"
#include "boot/RestoreRule.h"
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

// What a power loss caught before its bytes reached the disk is not a file to trust.
bool Whole(const std::optional<std::string>& bytes) { return bytes && !LostToPowerLoss(*bytes); }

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

// Nothing where a value is there but cannot be read.
std::optional<TLoaderValues> ReadValues(const std::string& path) {
  const TIniFile file(path);
  try {
    return TLoaderValues{ReadBootLoaderValue(file, "timeout"), ReadBootLoaderValue(file, "default")};
  } catch (const TUnreadable&) {
    return std::nullopt;
  }
}

// The boot file's bytes; nothing when it is missing, or holds zeros where a power loss caught a
// write that was not ours to flush: the bytes before then go back whole. One that is there but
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
bool LoaderMayBeArmed(const std::optional<std::string>& boot, const TChangeRecord& chain) {
  if (!boot) return Exists(BootIniPath);
  const auto now = ReadValues(BootIniPath);
  if (!now) return true;
  if (now->timeout == "0") return true;
  return std::any_of(chain.changes.begin(), chain.changes.end(),
                     [&](const TChangeRecord::TChange& change) { return now->key == change.key; });
}

// The change's two writes, in their order: the change and the replay of an earlier version's
// change use the same.
void WriteTimeout(TIniFile& file) { file.WriteInteger(BootLoaderSection, "timeout", 0); }
void WriteDefault(TIniFile& file, const std::string& key) { file.WriteString(BootLoaderSection, "default", key); }

void WriteOrDelete(TIniFile& file, const char* name, const TValueWrite& value) {
  if (!value) return;
  if (*value) {
    file.WriteString(BootLoaderSection, name, **value);
  } else {
    file.DeleteKey(BootLoaderSection, name);
  }
}

// What the rule decided, written: bytes whole (copied from the restore copy when it holds them,
// as the copy back always did), or values through the profile functions on a scratch copy of the
// boot file, every other line left as the user wrote it. Then the scratch copy replaces the boot
// file whole.
void Carry(const TRestoreDecision& decision, const std::string& restoreCopy = std::string()) {
  if (decision.whole) {
    TScratchFile scratch(BootIniPath);
    const bool fromCopy = !restoreCopy.empty() && BytesOf(restoreCopy) == decision.whole;
    const bool made = fromCopy ? scratch.CopyOf(restoreCopy)
                               : !scratch.Path().empty() && WriteWholeFile(scratch.Path(), *decision.whole);
    if (!made || !ReplaceWhole(scratch, BootIniPath)) RaiseBackupFailed(BootIniPath);
    return;
  }
  if (!decision.timeout && !decision.key) return;
  TScratchFile scratch(BootIniPath);
  if (!scratch.CopyOf(BootIniPath)) RaiseBootWriteRefused();
  try {
    TIniFile file(scratch.Path());
    WriteOrDelete(file, "default", decision.key);
    WriteOrDelete(file, "timeout", decision.timeout);
  } catch (const Exception&) {
    RaiseBootWriteRefused();
  }
  if (!ReplaceWhole(scratch, BootIniPath)) RaiseBootWriteRefused();
}

const std::string kChangeRecordPath = BootIniPath + ".record";

enum class TRecordState { None, Unparsed, Read };

// The machine's record: none, one that does not parse, or read; raises when it is there but
// cannot be read, so that it is not taken for missing.
TRecordState ReadMachineRecord(TChangeRecord& record) {
  if (!Exists(kChangeRecordPath)) return TRecordState::None;
  const auto bytes = BytesOf(kChangeRecordPath);
  if (!bytes) RaiseBackupFailed(kChangeRecordPath);
  auto parsed = TChangeRecord::Parse(*bytes);
  if (!parsed) return TRecordState::Unparsed;
  record = std::move(*parsed);
  return TRecordState::Read;
}

}  // namespace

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
      FEarlierRecordPath(CopyName(".change")) {}

const std::string& TBootFile::ChangeRecordPath() { return kChangeRecordPath; }

std::string TBootFile::CopyName(const char* suffix) const {
  return FExeFolder + ExtractFileName(BootIniPath) + suffix;
}

// Beside the boot file, with its attributes and hidden like it: every installation of the machine
// finds it, and it is written whole and flushed before it counts.
void TBootFile::WriteRecord(const TChangeRecord& record) const {
  if (record.Empty()) {
    RemoveOurFile(kChangeRecordPath);
    if (Exists(kChangeRecordPath)) RaiseBackupFailed(kChangeRecordPath);
    return;
  }
  const plat::DWORD boot = plat::GetFileAttributesA(BootIniPath.c_str());
  const plat::DWORD attributes =
      (boot == plat::INVALID_FILE_ATTRIBUTES ? 0 : boot & ~plat::FILE_ATTRIBUTE_DIRECTORY) | plat::FILE_ATTRIBUTE_HIDDEN;
  // The one there is replaced, so it gives up its attributes first (a read-only one cannot be).
  if (Exists(kChangeRecordPath)) plat::SetFileAttributesA(kChangeRecordPath.c_str(), plat::FILE_ATTRIBUTE_NORMAL);
  if (!WriteWholeFile(kChangeRecordPath, record.Bytes())) RaiseBackupFailed(kChangeRecordPath);
  plat::SetFileAttributesA(kChangeRecordPath.c_str(), attributes);
}

bool TBootFile::TakeMasterBackupIfMissing() {
  if (FileExists(FMasterBackupPath)) return false;
  // A boot file that may hold a recorded change is not the one to keep: the bytes before it are.
  TChangeRecord record;
  if (ReadMachineRecord(record) == TRecordState::Read && record.Pending()) {
    if (!WriteWholeFile(FMasterBackupPath, record.original)) RaiseBackupFailed(FMasterBackupPath);
    return true;
  }
  const std::string restoreCopy = CopyName(".bak");
  const bool recorded = FileExists(restoreCopy) && FileExists(FEarlierRecordPath);
  if (!CopyWholeFile(recorded ? restoreCopy : BootIniPath, FMasterBackupPath)) RaiseBackupFailed(FMasterBackupPath);
  return true;
}

TRestoreOutcome TBootFile::LocateRestoreCopyAndRestore() {
  FRestoreCopyPath = CopyName(".bak");
  RemoveOurFile(kChangeRecordPath + ".tmp");  // a record a stop caught half-written: the one in place counts
  TChangeRecord record;
  const TRecordState state = ReadMachineRecord(record);
  if (state == TRecordState::Unparsed) {
    // Nothing in it can be trusted, this version's or not. A restore copy of ours is judged by the
    // rule of the versions before the record; without one, nothing here can decide, and the record
    // stays for the start that can.
    if (!FileExists(FRestoreCopyPath)) return TRestoreOutcome::UnparsedLeft;
    const TRestoreOutcome earlier = PutBackEarlierCopy();
    RemoveOurFile(kChangeRecordPath);
    switch (earlier) {
      case TRestoreOutcome::PutBackWhole:
      case TRestoreOutcome::ValuesPutBack:
      case TRestoreOutcome::DefaultPutBack:
      case TRestoreOutcome::TimeoutPutBack:
        return TRestoreOutcome::UnparsedPutBack;
      default:
        return TRestoreOutcome::UnparsedLeft;
    }
  }
  TRestoreOutcome outcome = TRestoreOutcome::NoRestoreCopy;
  const bool mentioned = state == TRecordState::Read && record.Mentions(FExeFolder);
  if (state == TRecordState::Read && (record.Pending() || record.ask || mentioned)) outcome = PutBackChain(record);
  // A restore copy the record does not know of was left by an earlier version.
  if (!mentioned && FileExists(FRestoreCopyPath)) {
    const TRestoreOutcome earlier = PutBackEarlierCopy();
    if (outcome == TRestoreOutcome::NoRestoreCopy) outcome = earlier;
  } else if (!FileExists(FRestoreCopyPath)) {
    RemoveOurFile(FEarlierRecordPath);  // a stop between the two deletes: it belongs to no change
  }
  return outcome;
}

void TBootFile::LocateRestoreCopy() {
  FRestoreCopyPath = CopyName(".bak");
  TChangeRecord record;
  if (ReadMachineRecord(record) == TRecordState::Read) {
    FRecord = record;
    FChangeWritten = record.Pending();
  }
  if (FChangeWritten || !FileExists(FRestoreCopyPath) || record.Mentions(FExeFolder)) return;
  const auto bytes = BytesOf(FEarlierRecordPath);
  const auto earlier = bytes ? TEarlierRecord::Parse(*bytes) : std::nullopt;
  FEarlierPending = earlier && !earlier->changes.empty();
  FChangeWritten = FEarlierPending;
}

TRestoreOutcome TBootFile::RestoreRecordedChange() {
  FRestoreCopyPath = CopyName(".bak");
  if (!FileExists(FRestoreCopyPath) || !FileExists(FEarlierRecordPath)) return TRestoreOutcome::NoRestoreCopy;
  TChangeRecord record;
  if (ReadMachineRecord(record) != TRecordState::None && record.Mentions(FExeFolder))
    return TRestoreOutcome::NoRestoreCopy;
  return PutBackEarlierCopy();
}

TRestoreOutcome TBootFile::UndoChange() {
  if (!FChangeWritten) return TRestoreOutcome::NoRestoreCopy;
  if (FEarlierPending) return PutBackEarlierCopy();
  TChangeRecord record;
  if (ReadMachineRecord(record) != TRecordState::Read) RaiseBackupFailed(kChangeRecordPath);
  return PutBackChain(record);
}

// The rule decides from the record and the boot file; once its bytes or values are written the
// chain is settled, whatever the deletes do.
TRestoreOutcome TBootFile::PutBackChain(const TChangeRecord& record) {
  TRestoreDecision decision;
  try {
    const auto boot = ReadBootFile();
    const auto values = boot ? ReadValues(BootIniPath) : std::nullopt;
    decision = DecideRestore(record, boot, values);
    if (decision.unreadable) RaiseBackupFailed(BootIniPath);
    Carry(decision, record.Mentions(FExeFolder) ? FRestoreCopyPath : std::string());
  } catch (...) {
    // The recorded change stays, and stays pending: the undo and the next choice keep its copy.
    FRecord = record;
    FChangeWritten = record.Pending();
    throw;
  }
  FChangeWritten = false;
  TScratchFile::ClearLeftovers(BootIniPath);
  Settle(record);
  return decision.outcome;
}

// Nothing is pending any more. The restore copies of the other installations the chain names stay
// beside them until each one's next start finds itself settled here; this one's goes now.
void TBootFile::Settle(const TChangeRecord& record) {
  TChangeRecord settled;
  const auto add = [&](const std::string& owner) {
    if (owner != FExeFolder && std::find(settled.settled.begin(), settled.settled.end(), owner) == settled.settled.end())
      settled.settled.push_back(owner);
  };
  for (const auto& owner : record.settled) add(owner);
  for (const auto& change : record.changes) add(change.owner);
  if (record.ask) add(record.ask->owner);
  const bool ours = record.Mentions(FExeFolder);
  const bool copyGone = !ours || !FileExists(FRestoreCopyPath) || plat::DeleteFileA(FRestoreCopyPath.c_str());
  if (!copyGone) settled.settled.push_back(FExeFolder);
  FRecord = settled;
  if (copyGone) {
    WriteRecord(settled);
    return;
  }
  // The copy that stayed is what to tell; a record not written says the change is pending, and
  // the next start finds the file as before.
  try {
    WriteRecord(settled);
  } catch (const Exception&) {
  }
  RaiseLocated();
}

// A restore copy without a record of this version beside the boot file: an earlier version's,
// with its own record beside it (read as a chain of the copy) or without one (the earlier rule).
TRestoreOutcome TBootFile::PutBackEarlierCopy() {
  TRestoreOutcome outcome = TRestoreOutcome::NoRestoreCopy;
  try {
    // A restore copy that cannot be read holds nothing to compare or put back: it stays, and the
    // next start tries again.
    const auto copy = BytesOf(FRestoreCopyPath);
    if (!copy) RaiseBackupFailed(BootIniPath);
    std::optional<TEarlierRecord> earlier;
    if (Exists(FEarlierRecordPath)) {
      const auto bytes = BytesOf(FEarlierRecordPath);
      if (!bytes) RaiseBackupFailed(FEarlierRecordPath);
      // Bytes that are not a whole record (cut short, or zeros after a power loss) may still belong
      // to a change that was written: the copy is judged as one without a record.
      earlier = TEarlierRecord::Parse(*bytes);
    }
    if (!earlier || !earlier->changes.empty()) {
      const auto boot = ReadBootFile();
      if (!Whole(copy)) {
        // Nothing to put back from. It goes only when no value that arms the loader is the change's.
        const TChangeRecord keys = earlier ? earlier->AsChain(FExeFolder, {}, {}) : TChangeRecord{};
        if (LoaderMayBeArmed(boot, keys)) RaiseBackupFailed(BootIniPath);
        outcome = TRestoreOutcome::ChangedAgain;
      } else if (earlier) {
        const auto copyValues = ReadValues(FRestoreCopyPath);
        if (!copyValues) RaiseBackupFailed(BootIniPath);
        const TChangeRecord chain = earlier->AsChain(FExeFolder, *copy, *copyValues);
        const TRestoreDecision decision = DecideRestore(chain, boot, boot ? ReadValues(BootIniPath) : std::nullopt);
        if (decision.unreadable) RaiseBackupFailed(BootIniPath);
        Carry(decision, FRestoreCopyPath);
        outcome = decision.outcome;
      } else {
        outcome = PutBackByEarlierRule(*copy, boot);
      }
    }
  } catch (...) {
    FEarlierPending = FChangeWritten = true;
    throw;
  }
  FEarlierPending = false;
  if (!FRecord.Pending()) FChangeWritten = false;
  TScratchFile::ClearLeftovers(BootIniPath);
  // The restore copy goes first; one that stays is marked as holding no change, so that no later
  // start judges a file edited since against it.
  if (!plat::DeleteFileA(FRestoreCopyPath.c_str())) {
    WriteWholeFile(FEarlierRecordPath, TEarlierRecord{}.Bytes());
    RaiseLocated();
  }
  RemoveOurFile(FEarlierRecordPath);
  return outcome;
}

// A restore copy without a record was left by a version before any record while its change was
// pending. Its rule: "timeout" still "0" means the change is there, whole when the file is exactly
// the change's two writes replayed on the copy, else under the user's edits.
TRestoreOutcome TBootFile::PutBackByEarlierRule(const std::string& copy,
                                                 const std::optional<std::string>& boot) const {
  TRestoreDecision whole;
  whole.outcome = TRestoreOutcome::PutBackWhole;
  whole.whole = copy;
  if (!boot) {
    Carry(whole, FRestoreCopyPath);
    return TRestoreOutcome::PutBackWhole;
  }
  if (*boot == copy) return TRestoreOutcome::AlreadyAsBefore;
  const auto now = ReadValues(BootIniPath);
  if (!now) RaiseBackupFailed(BootIniPath);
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
      Carry(whole, FRestoreCopyPath);
      return TRestoreOutcome::PutBackWhole;
    }
  }
  const auto before = ReadValues(FRestoreCopyPath);
  if (!before) RaiseBackupFailed(BootIniPath);
  TRestoreDecision values;
  values.timeout = before->timeout;
  values.key = before->key;
  Carry(values);
  return TRestoreOutcome::ValuesPutBack;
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
  // A change an earlier version left, that a start could not put back, keeps its copy: the only
  // file before it.
  if (FEarlierPending) RaiseBackupFailed(FRestoreCopyPath);
  TChangeRecord record;
  if (ReadMachineRecord(record) == TRecordState::Unparsed) RaiseBackupFailed(kChangeRecordPath);
  // While a change is pending, a fresh copy would hold the changed file; the chain goes on from
  // the bytes before its first change.
  const bool fresh = !record.Pending();
  if (fresh && !CopyWholeFile(BootIniPath, FRestoreCopyPath)) RaiseBackupFailed(FRestoreCopyPath);
  try {
    if (fresh) {
      const auto copy = BytesOf(FRestoreCopyPath);
      if (!copy) RaiseBackupFailed(FRestoreCopyPath);
      record.original = *copy;
    }
    record.ask = TChangeRecord::TAsk{FExeFolder};
    WriteRecord(record);
  } catch (...) {
    if (fresh) RemoveOurFile(FRestoreCopyPath);  // a copy no record knows of would pass for an earlier version's
    throw;
  }
  FRecord = record;
  FChangeWritten = record.Pending();
}

void TBootFile::DropUnusedRestoreCopy() {
  if (FRestoreCopyPath.empty()) return;
  TChangeRecord record = FRecord;
  record.ask.reset();
  FChangeWritten = record.Pending();
  if (!FChangeWritten && FileExists(FRestoreCopyPath) && !plat::DeleteFileA(FRestoreCopyPath.c_str())) {
    // The copy stays with nothing pending: the record names it as settled, for the next start.
    record.settled.push_back(FExeFolder);
    FRecord = record;
    WriteRecord(record);
    RaiseLocated();
  }
  FRecord = record;
  WriteRecord(record);
}

void TBootFile::WriteChange(const std::string& key) {
  // Refused as the profile functions refuse it, with no attribute changed.
  const plat::DWORD attributes = plat::GetFileAttributesA(BootIniPath.c_str());
  if (attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_READONLY))
    RaiseBootWriteRefused();
  TScratchFile scratch(BootIniPath);
  if (!scratch.CopyOf(BootIniPath)) RaiseBootWriteRefused();
  TChangeRecord::TChange change;
  change.owner = FExeFolder;
  change.key = key;
  change.replaced = false;
  try {
    const auto before = BytesOf(scratch.Path());
    const auto beforeValues = ReadValues(scratch.Path());
    if (!before || !beforeValues) RaiseBootWriteRefused();
    change.before = *before;
    change.beforeValues = *beforeValues;
    TIniFile file(scratch.Path());
    WriteTimeout(file);
    WriteDefault(file, key);
  } catch (const Exception&) {
    RaiseBootWriteRefused();
  }
  const auto changed = BytesOf(scratch.Path());
  if (!changed) RaiseBootWriteRefused();
  change.after = *changed;
  // The record is whole on the disk before the boot file changes; every change before this one
  // is known to have reached it.
  TChangeRecord record = FRecord;
  for (auto& earlier : record.changes) earlier.replaced = true;
  record.ask.reset();
  record.changes.push_back(change);
  WriteRecord(record);
  if (!ReplaceWhole(scratch, BootIniPath)) {
    // The boot file as it was: the change never happened. Anything else (missing after a replace
    // the system left half-done) is the change's, pending.
    if (BytesOf(BootIniPath) == change.before) {
      record.changes.pop_back();
      try {
        WriteRecord(record);
      } catch (...) {
      }
    }
    FRecord = record;
    FChangeWritten = record.Pending();
    RaiseBootWriteRefused();
  }
  FRecord = std::move(record);
  FChangeWritten = true;
}
