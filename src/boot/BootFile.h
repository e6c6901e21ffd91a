#pragma once
// The boot file, its two copies beside the executable and the change that makes one entry the
// loader's default. No window: the caller asks the user and shows what happened.
#include <optional>
#include <string>

class TStringList;

class TBootFile {
 public:
  // The copies are named after the boot file and kept in the executable's folder. Failures are told
  // in the handed-down texts (BackupFailed, ValueNotRead).
  explicit TBootFile(const std::string& exeName);

  const std::string& MasterBackupPath() const { return FMasterBackupPath; }
  // Empty until RestoreAtStartup has run: a start that failed before it leaves no restore copy.
  const std::string& RestoreCopyPath() const { return FRestoreCopyPath; }

  // Start-up, in this order. The first returns whether the master backup was taken now; it
  // raises BackupFailed naming the master backup when it could not be.
  bool TakeMasterBackupIfMissing();
  // Puts a restore copy left by a change back over the boot file and deletes it.
  void RestoreAtStartup();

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
  // Puts the restore copy back over the boot file and deletes it, as the next start would. Raises
  // BackupFailed naming the boot file when the copy back fails, a located error when the restore
  // copy cannot be deleted; either way the change stays written.
  void UndoChange();

 private:
  std::string CopyName(const char* suffix) const;  // beside the executable, named after the boot file
  void PutRestoreCopyBack();

  std::string FExeFolder;
  std::string FMasterBackupPath;
  std::string FRestoreCopyPath;
  bool FChangeWritten = false;
};

// Copies source to target so that target never holds part of the source under its own name: the
// copy is made under a temporary name beside it and renamed into place once whole. The copy's
// read-only attribute is cleared: the copies are ours to replace and delete.
bool CopyWholeFile(const std::string& source, const std::string& target);
