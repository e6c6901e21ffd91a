#pragma once
// The boot file, its copies beside the executable, the machine's record of the changes written
// beside the boot file, and the change that makes one entry the loader's default. What a restore
// puts back is decided by DecideRestore; this reads, writes and flushes around it. No window: the
// caller asks the user and shows what happened.
#include <optional>
#include <string>
#include <vector>

#include "boot/RestoreRule.h"

class TStringList;

class TBootFile {
 public:
  // The copies are named after the boot file and kept in the executable's folder; the machine's
  // record lies beside the boot file. Failures are told in the handed-down texts (BackupFailed,
  // ValueNotRead, WriteError).
  explicit TBootFile(const std::string& exeName);

  const std::string& MasterBackupPath() const { return FMasterBackupPath; }
  static const std::string& ChangeRecordPath();  // "C:\Boot.Ini.record", hidden like the boot file
  const std::string& EarlierRecordPath() const { return FEarlierRecordPath; }  // an earlier version's, beside the program
  // Empty until LocateRestoreCopyAndRestore or LocateRestoreCopy has run.
  const std::string& RestoreCopyPath() const { return FRestoreCopyPath; }

  // First at every start, before anything that can stop it: sets the restore copy's path; puts back
  // the changes the machine's record holds, whichever installation wrote them (see UndoChange),
  // and a change an earlier version left beside this program by its rule; then the restore copies
  // that belong to what was put back go.
  TRestoreOutcome LocateRestoreCopyAndRestore();
  // For the main window, after that restore ran on a boot file of its own: the restore copy's
  // path, and a recorded change that the restore could not put back, pending with its undo.
  void LocateRestoreCopy();
  // Returns whether the master backup was taken now: from the bytes before a recorded change, so
  // never from a changed boot file. It raises BackupFailed naming the master backup when it could
  // not be.
  bool TakeMasterBackupIfMissing();
  // The same for a start that ends as a second copy: the resident copy owns the machine's record,
  // so only a change an earlier version left beside this program.
  TRestoreOutcome RestoreRecordedChange();

  // The keys of "operating systems" in file order, repeats included.
  void ReadEntryKeys(TStringList* keys) const;
  // The display name of an entry; raises ValueNotRead when the key has no value.
  std::string ReadEntryName(const std::string& key) const;
  // The same, or nothing when the key has no value.
  std::optional<std::string> FindEntryName(const std::string& key) const;

  // Before the confirmation: copies the boot file to the restore copy and writes the record, whole,
  // saying that a change is asked for and nothing is written yet. While a change is pending the
  // restore copy already holds the boot file as it was before it and is kept. Raises BackupFailed
  // naming the restore copy, or the record when it cannot be read or written.
  void TakeRestoreCopy();
  // A choice that wrote nothing (cancelled, or stopped before the boot file was replaced) leaves
  // nothing a later start acts on: its ask leaves the record, and its restore copy goes unless a
  // change is pending. Raises a located error when the copy cannot be deleted.
  void DropUnusedRestoreCopy();
  // "timeout" = 0, then "default" = key, written by the profile functions on a scratch copy of the
  // boot file as it is now; the record of what it was and what that left is written whole, then
  // the scratch copy replaces the boot file whole. A read-only boot file, or a write refused,
  // raises the write error naming the boot file; a record not written raises BackupFailed naming
  // it. The boot file is then the old one, or (after a replace that failed half-way on the system's
  // side) missing, with the change pending.
  void WriteChange(const std::string& key);
  // From the replace that went through until the change is put back.
  bool ChangeWritten() const { return FChangeWritten; }
  // Puts back what the recorded changes wrote, as the next start would (DecideRestore: whole when
  // nothing but our own writes happened since the first was asked for, else each value still
  // ours), writes the record as settled and deletes the restore copy. A copy an earlier version
  // left is judged by its rule. Every write replaces the boot file whole through a scratch copy
  // beside it. Raises BackupFailed naming the boot file when the bytes cannot go back or its values
  // cannot be read, naming the record when it cannot be read or written, the write error naming
  // the boot file when a value cannot be written back; each time the change stays pending. Once
  // the boot file holds what the rule asks, no change is pending: a restore copy that then cannot
  // be deleted raises a located error, and the record names it as settled.
  TRestoreOutcome UndoChange();

 private:
  std::string CopyName(const char* suffix) const;  // beside the executable, named after the boot file
  TRestoreOutcome PutBackChain(const TChangeRecord& record);
  TRestoreOutcome PutBackEarlierCopy();
  TRestoreOutcome PutBackByEarlierRule(const std::string& copy, const std::optional<std::string>& boot) const;
  void Settle(const TChangeRecord& record);
  void WriteRecord(const TChangeRecord& record) const;

  std::string FExeFolder;
  std::string FMasterBackupPath;
  std::string FEarlierRecordPath;
  std::string FRestoreCopyPath;
  bool FChangeWritten = false;
  bool FEarlierPending = false;  // a change an earlier version left beside this program, not put back
  TChangeRecord FRecord;         // the machine's record as this run last read or wrote it
};

// Copies source to target so that target never holds part of the source under its own name: the
// copy is made under a temporary name beside it and renamed into place once whole. The copy's
// read-only attribute is cleared: the copies are ours to replace and delete.
bool CopyWholeFile(const std::string& source, const std::string& target);
