#pragma once
// The boot file, its two copies beside the executable and the change that makes one entry the
// loader's default. No window: the caller asks the user and shows what happened.
#include <optional>
#include <string>

class TStringList;

// What putting a restore copy back found and did, one value per row of the rule: only what this
// program's change wrote is put back. The caller tells the user.
enum class TRestoreOutcome {
  NoRestoreCopy,    // nothing to put back: no restore copy, or no change of this run to undo
  PutBackWhole,     // the boot file held exactly the change, was missing, unreadable or a broken-off
                    // copy back's piece: the copy went back whole
  AlreadyAsBefore,  // the boot file was the restore copy byte for byte: nothing written
  ValuesPutBack,    // edited since the change, "timeout" still "0": only "timeout" and "default" written back
  ChangedAgain,     // edited since the change, "timeout" no longer "0": the change was gone, nothing written
};

class TBootFile {
 public:
  // The copies are named after the boot file and kept in the executable's folder. Failures are told
  // in the handed-down texts (BackupFailed, ValueNotRead).
  explicit TBootFile(const std::string& exeName);

  const std::string& MasterBackupPath() const { return FMasterBackupPath; }
  // Empty until LocateRestoreCopyAndRestore has run: a start that failed before it leaves no
  // restore copy.
  const std::string& RestoreCopyPath() const { return FRestoreCopyPath; }

  // Start-up, in this order. The first returns whether the master backup was taken now; it
  // raises BackupFailed naming the master backup when it could not be.
  bool TakeMasterBackupIfMissing();
  // Sets the restore copy's path; when a change left a restore copy there, puts back what the change
  // wrote (see UndoChange) and deletes it.
  TRestoreOutcome LocateRestoreCopyAndRestore();

  // The keys of "operating systems" in file order, repeats included.
  void ReadEntryKeys(TStringList* keys) const;
  // The display name of an entry; raises ValueNotRead when the key has no value.
  std::string ReadEntryName(const std::string& key) const;
  // The same, or nothing when the key has no value.
  std::optional<std::string> FindEntryName(const std::string& key) const;

  // Copies the boot file to the restore copy before a change. Once this run has written a change,
  // the restore copy already holds the boot file as it was before it and is kept.
  void TakeRestoreCopy();
  // "timeout" = 0, then "default" = key. Raises the profile file's write error when refused.
  void WriteChange(const std::string& key);
  // From the first write that went through until the program ends or the change is undone.
  bool ChangeWritten() const { return FChangeWritten; }
  // Puts back what this run's change wrote, as the next start would, and deletes the restore copy.
  // The boot file is compared with the restore copy: when it holds exactly the change (the change's
  // two writes replayed on a scratch copy of the restore copy give its bytes), cannot be read, or
  // is the piece that a copy back which broke off leaves (the copy's first bytes), the copy goes
  // back whole; when it is the copy, nothing is written; when it was edited since and
  // "timeout" is still "0", only "timeout" and "default" get the copy's values back; otherwise the
  // change is gone and nothing is written.
  // Raises BackupFailed naming the boot file when the copy back fails or the restore copy cannot be
  // read, BackupFailed naming the scratch file when the replay cannot be made, the profile file's
  // write error when a value is refused; each time the restore copy stays and so does the change.
  // Once the boot file holds what its row asks, no change is pending: a restore copy that then
  // cannot be deleted raises a located error with the change undone.
  TRestoreOutcome UndoChange();

 private:
  std::string CopyName(const char* suffix) const;  // beside the executable, named after the boot file
  TRestoreOutcome Restore();
  TRestoreOutcome PutBackWhatTheChangeWrote() const;
  std::string ReplayedChange(const std::string& key) const;
  void CopyBack() const;
  void PutValuesBack() const;

  std::string FExeFolder;
  std::string FMasterBackupPath;
  std::string FRestoreCopyPath;
  bool FChangeWritten = false;
};

// Copies source to target so that target never holds part of the source under its own name: the
// copy is made under a temporary name beside it and renamed into place once whole. The copy's
// read-only attribute is cleared: the copies are ours to replace and delete.
bool CopyWholeFile(const std::string& source, const std::string& target);
