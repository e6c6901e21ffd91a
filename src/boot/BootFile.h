#pragma once
// The boot file, its copies beside the executable, the record of a change written, and the change
// that makes one entry the loader's default. No window: the caller asks the user and shows what
// happened.
#include <optional>
#include <string>
#include <vector>

class TStringList;

// What putting a restore copy back found and did, one value per row of the rule: only what this
// installation's recorded change wrote is put back. The caller tells the user.
enum class TRestoreOutcome {
  NoRestoreCopy,    // nothing to put back: no restore copy, no change recorded, or none of this run to undo
  PutBackWhole,     // the boot file held exactly what the change left, was missing or unreadable: the copy
                    // went back whole
  AlreadyAsBefore,  // the boot file was the restore copy byte for byte: nothing written
  ValuesPutBack,    // edited since the change, both values still the change's: both written back
  DefaultPutBack,   // edited since the change, only "default" still the change's: only it written back
  TimeoutPutBack,   // edited since the change, only "timeout" still the change's: only it written back
  ChangedAgain,     // edited since the change, neither value the change's any more: nothing written
};

// What a change wrote, kept beside the restore copy from before the boot file is replaced until
// the restore copy goes: the key of each change of one run and the bytes it left.
struct TChangeRecord {
  struct TChange {
    std::string key;
    std::string bytes;
  };
  std::vector<TChange> changes;  // empty: the restore copy holds no change (a choice that wrote nothing)

  std::string Bytes() const;
  // Nothing for bytes that are not a whole record of ours.
  static std::optional<TChangeRecord> Parse(const std::string& bytes);
};

class TBootFile {
 public:
  // The copies are named after the boot file and kept in the executable's folder. Failures are told
  // in the handed-down texts (BackupFailed, ValueNotRead, WriteError).
  explicit TBootFile(const std::string& exeName);

  const std::string& MasterBackupPath() const { return FMasterBackupPath; }
  const std::string& ChangeRecordPath() const { return FChangeRecordPath; }
  // Empty until LocateRestoreCopyAndRestore or LocateRestoreCopy has run.
  const std::string& RestoreCopyPath() const { return FRestoreCopyPath; }

  // First at every start, before anything that can stop it: sets the restore copy's path; when a
  // change left a restore copy there, puts back what the change wrote (see UndoChange) and deletes
  // it.
  TRestoreOutcome LocateRestoreCopyAndRestore();
  // For the main window, after that restore ran on a boot file of its own: the restore copy's
  // path, and a recorded change that the restore could not put back, pending with its undo.
  void LocateRestoreCopy();
  // Returns whether the master backup was taken now: from the restore copy when a change is
  // recorded, so never from a changed boot file. It raises BackupFailed naming the master backup
  // when it could not be.
  bool TakeMasterBackupIfMissing();
  // The same for a start that ends as a second copy: only a change this installation recorded.
  TRestoreOutcome RestoreRecordedChange();

  // The keys of "operating systems" in file order, repeats included.
  void ReadEntryKeys(TStringList* keys) const;
  // The display name of an entry; raises ValueNotRead when the key has no value.
  std::string ReadEntryName(const std::string& key) const;
  // The same, or nothing when the key has no value.
  std::optional<std::string> FindEntryName(const std::string& key) const;

  // Copies the boot file to the restore copy before a change. Once this run has written a change,
  // the restore copy already holds the boot file as it was before it and is kept.
  void TakeRestoreCopy();
  // A choice that wrote nothing (cancelled, or stopped before the boot file was replaced) leaves
  // nothing a later start acts on: its restore copy goes, unless a change of this run is pending.
  // Raises a located error when the copy cannot be deleted (it is then marked as holding no change).
  void DropUnusedRestoreCopy();
  // "timeout" = 0, then "default" = key, written by the profile functions on a scratch copy beside
  // the boot file; the record of what that left is written whole, then the scratch copy replaces
  // the boot file whole. A read-only boot file, or a write refused, raises the write error naming
  // the boot file; a record not written raises BackupFailed naming it. The boot file is then the
  // old one, or (after a replace that failed half-way on the system's side) missing.
  void WriteChange(const std::string& key);
  // From the replace that went through until the program ends or the change is undone.
  bool ChangeWritten() const { return FChangeWritten; }
  // Puts back what this run's change wrote, as the next start would, and deletes the restore copy.
  // With a record, the boot file is compared with what the change left: exactly that, missing or
  // unreadable, and the copy goes back whole; the copy byte for byte, and nothing is written;
  // edited since, and each of "timeout" and "default" that still holds the change's value (and
  // differs from the copy's) gets the copy's value back, every other line as the user wrote it.
  // Without a record (a copy left by an earlier version) the earlier rule decides: "timeout" still
  // "0" puts the copy back whole when the file is exactly the change replayed, else both values.
  // Every write replaces the boot file whole through a scratch copy beside it.
  // Raises BackupFailed naming the boot file when the copy back fails or the restore copy cannot be
  // read, naming the record when it cannot be read, the write error naming the boot file when a
  // value cannot be written back; each time the restore copy stays and so does the change.
  // Once the boot file holds what its row asks, no change is pending: a restore copy that then
  // cannot be deleted raises a located error with the change undone, its record left saying so.
  TRestoreOutcome UndoChange();

 private:
  std::string CopyName(const char* suffix) const;  // beside the executable, named after the boot file
  TRestoreOutcome Restore();
  TRestoreOutcome PutBackWhatTheChangeWrote(const std::optional<TChangeRecord>& record) const;
  TRestoreOutcome PutBackByEarlierRule(const std::string& copy, const std::optional<std::string>& boot) const;
  std::optional<TChangeRecord> ReadRecord() const;  // nothing when there is none; raises when unreadable
  void RemoveRestoreCopyAndRecord() const;
  void CopyBack() const;

  std::string FExeFolder;
  std::string FMasterBackupPath;
  std::string FChangeRecordPath;
  std::string FRestoreCopyPath;
  bool FChangeWritten = false;
  TChangeRecord FRecord;  // the changes of this run, while one is pending
};

// Copies source to target so that target never holds part of the source under its own name: the
// copy is made under a temporary name beside it and renamed into place once whole. The copy's
// read-only attribute is cleared: the copies are ours to replace and delete.
bool CopyWholeFile(const std::string& source, const std::string& target);
