#pragma once
// The machine's record of the changes written to the boot file, and the rule that decides what a
// restore puts back. No system call: the caller reads the files and the values (through the profile
// functions, as the loader's file is read everywhere else) and writes what the rule decides.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// "timeout" and "default" of "boot loader" as the profile functions read them; nothing for a key
// that is not there.
struct TLoaderValues {
  std::optional<std::string> timeout, key;
  bool operator==(const TLoaderValues&) const = default;
};

// One record per machine, beside the boot file: every installation in every Windows of the machine
// reads and writes the same one, so a change is put back exactly once, by whichever start or undo
// comes first.
struct TChangeRecord {
  // A change written: the bytes it was applied to, their values, and the bytes it left.
  struct TChange {
    std::string owner;  // the installation's folder, whose restore copy was taken for it
    std::string key;    // what "default" received
    std::string before;
    TLoaderValues beforeValues;
    std::string after;
    bool replaced = true;  // false: recorded before its replace, which may not have happened (the
                           // power went); every later write of the record knows it did
    bool operator==(const TChange&) const = default;
  };
  // A confirmation asked for and not answered yet: nothing written.
  struct TAsk {
    std::string owner;
    bool operator==(const TAsk&) const = default;
  };

  std::string original;                  // the boot file when the first change of the chain was asked for
  std::vector<TChange> changes;          // in the order written
  std::optional<TAsk> ask;               // the confirmation open now, after the changes
  std::vector<std::string> settled;      // installations whose restore copy still lies beside them,
                                         // with its change already put back by another

  bool Pending() const { return !changes.empty(); }
  bool Mentions(const std::string& owner) const;  // a change, the ask or a settled copy of it
  bool Empty() const { return changes.empty() && !ask && settled.empty(); }
  bool operator==(const TChangeRecord&) const = default;

  std::string Bytes() const;
  // Nothing for bytes that are not a whole record of this version: cut short, zeros, edited or a
  // newer format. Sizes are 64-bit in every build.
  static std::optional<TChangeRecord> Parse(const std::string& bytes);
};

// The record an earlier version kept beside the program: the key of each change of one run and
// the bytes it left; the restore copy beside it holds the bytes before the first.
struct TEarlierRecord {
  struct TChange {
    std::string key, after;
    bool operator==(const TChange&) const = default;
  };
  std::vector<TChange> changes;  // empty: the copy holds no change
  bool operator==(const TEarlierRecord&) const = default;

  std::string Bytes() const;
  static std::optional<TEarlierRecord> Parse(const std::string& bytes);
  // The same changes as a chain of this version, all applied to the copy's values.
  TChangeRecord AsChain(const std::string& owner, const std::string& copy, const TLoaderValues& copyValues) const;
};

// What a restore found and did, one value per row of the rule. The caller tells the user.
enum class TRestoreOutcome {
  NoRestoreCopy,    // nothing to put back: no change written
  PutBackWhole,     // the boot file held exactly what our changes left, or was missing: the bytes went back whole
  AlreadyAsBefore,  // the boot file was already as before: nothing written
  ValuesPutBack,    // edited by someone else since: both values still ours, both written back
  DefaultPutBack,   // edited since, only "default" still ours: only it written back
  TimeoutPutBack,   // edited since, only "timeout" still ours: only it written back
  ChangedAgain,     // edited since, neither value ours any more: nothing written
  // The machine's record could not be parsed (cut short, edited, or a newer format): the restore
  // copy beside the program was judged by the earlier versions' rule instead.
  UnparsedPutBack,  // ... and went back, whole or its values
  UnparsedLeft,     // ... and nothing was written
};

// A value to write back: the text, or nothing to delete the key.
using TValueWrite = std::optional<std::optional<std::string>>;

struct TRestoreDecision {
  TRestoreOutcome outcome = TRestoreOutcome::NoRestoreCopy;
  std::optional<std::string> whole;  // the bytes that replace the boot file whole
  TValueWrite timeout, key;          // else the values written through the profile functions; only
                                     // ones that differ from the file's now
  std::size_t applied = 0;           // the changes that reached the file: all but one not replaced
                                     // that left the file as it found it
  bool unreadable = false;           // the values could not be read: nothing decided, everything stays
  bool Writes() const { return whole || timeout || key; }
};

// boot: the boot file's bytes, nothing when it is missing or lost to a power loss (zeros only).
// values: its values, nothing when they cannot be read. The chain's bytes go back whole only when
// nothing but our own writes happened since the first was asked for (each change applied to what
// the one before left, the file now what the last left) or the file is missing; otherwise each
// value still holding what a change wrote gets back the value before it, followed back through
// the changes as long as the value then was ours too. Every other line stays as it is.
TRestoreDecision DecideRestore(const TChangeRecord& record, const std::optional<std::string>& boot,
                               const std::optional<TLoaderValues>& values);

// A file that a power loss caught before its bytes reached the disk reads back as zeros of its
// size. A zero byte among others is the user's (a boot file may hold one), so only a file of
// nothing but zeros counts as lost.
bool LostToPowerLoss(const std::string& bytes);
