// The boot file, its copies and the change, on the real file and profile calls: no window is created.
#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "boot/BootConfig.h"
#include "boot/BootFile.h"
#include "classlib/IniFiles.h"
#include "classlib/StringList.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"
#include "unit/Located.h"
#include "unit/Replaced.h"
#include "unit/SeamFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

const std::string kExe = R"(C:\Tools\Tarnwick.exe)";
const std::string kMaster = R"(C:\Tools\Boot.Ini.master.bak)";
const std::string kRestore = R"(C:\Tools\Boot.Ini.bak)";
const std::string kBoot = R"(C:\Boot.Ini)";
const std::string kRecord = R"(C:\Boot.Ini.record)";
const std::string kEarlierRecord = R"(C:\Tools\Boot.Ini.change)";
const std::string kBootScratch = R"(C:\Boot.Ini.tarnwick.tmp)";
const std::string kOriginal = "[boot loader]\r\ntimeout=30\r\ndefault=E0\r\n[operating systems]\r\nE0=\"Zero\"\r\nE1=\"One\" /x\r\n";
const std::string kChanged = "[boot loader]\r\ntimeout=0\r\ndefault=E1\r\n[operating systems]\r\nE0=\"Zero\"\r\nE1=\"One\" /x\r\n";
constexpr plat::DWORD kReadOnlyHiddenSystem = 0x01 | 0x02 | 0x04;

// Messages that name what they were given, so a test sees which file or key was meant.
const TLibraryTexts kTestTexts = [] {
  TLibraryTexts texts = JapaneseTexts.Library;
  texts.BackupFailed = "backup failed: %s";
  texts.ValueNotRead = "no value: %s:%s";
  return texts;
}();

// The boot file's read-only, hidden and system bits (Wine gives every file the archive bit).
plat::DWORD BootBits() { return plat::GetFileAttributesA(kBoot.c_str()) & kReadOnlyHiddenSystem; }

// The files beside the executable.
std::vector<std::string> OurFiles() { return seam::ListFiles(R"(C:\Tools\)"); }

}  // namespace

// The program's folder is C:\Tools, emptied for every test and every row of a table, and the boot
// file the real C:\Boot.Ini of the test's prefix.
class BootFileTest : public SeamTest {
 protected:
  void SetUp() override {
    SeamTest::SetUp();
    SetLibraryTexts(kTestTexts);
    FreshRow();
  }
  void TearDown() override {
    FreshRow();
    SeamTest::TearDown();
  }
  // The seam, the program's folder and the boot file's names as a first start finds them.
  static void FreshRow() {
    seam::Reset();
    for (const char* name : {"CopyFileA", "MoveFileExA", "DeleteFileA", "SetFileAttributesA", "ReplaceFileA",
                             "WritePrivateProfileStringA"})
      seam::Record(name);
    seam::EmptyFolder(R"(C:\Tools\)");
    seam::RemoveFolder(R"(C:\Tools\Boot.Ini.replay.tmp)");
    for (const std::string& name : {kBoot, kRecord, kBootScratch, std::string(R"(C:\Boot.Ini.tarnwick1.tmp)"),
                                     std::string(R"(C:\Boot.Ini.tarnwick.old)")}) {
      seam::RemoveFolder(name);
      seam::RemoveFile(name);
    }
  }
  TBootFile boot{kExe};

  // A start of the program: the restore first, then the master backup.
  std::string StartUp() {
    return ErrorOf([this] {
      boot = TBootFile(kExe);
      boot.LocateRestoreCopyAndRestore();
      boot.TakeMasterBackupIfMissing();
    });
  }
};

TEST_F(BootFileTest, StartUpTakesTheMasterBackupOnceAndPutsAChangeBack) {
  struct Case {
    const char* name;
    std::optional<std::string> master, restore;  // present before the start
    bool masterTaken;
    std::string bootAfter, masterAfter;
  } cases[] = {
      {"first start", std::nullopt, std::nullopt, true, kOriginal, kOriginal},
      {"later start", kOriginal, std::nullopt, false, kOriginal, kOriginal},
      {"master never refreshed", "older", std::nullopt, false, kOriginal, "older"},
      {"after a change", kOriginal, kOriginal, false, kOriginal, kOriginal},
      {"after a change, no master", std::nullopt, kOriginal, true, kOriginal, kOriginal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRow();
    seam::PutFile(kBoot, c.restore ? kChanged : kOriginal);
    if (c.master) seam::PutFile(kMaster, *c.master);
    if (c.restore) seam::PutFile(kRestore, *c.restore);
    TBootFile start(kExe);
    start.LocateRestoreCopyAndRestore();
    EXPECT_EQ(start.TakeMasterBackupIfMissing(), c.masterTaken);
    EXPECT_EQ(seam::FileBytes(kBoot), c.bootAfter);
    EXPECT_EQ(seam::FileBytes(kMaster), c.masterAfter);
    EXPECT_EQ(start.RestoreCopyPath(), kRestore);
    EXPECT_THAT(OurFiles(), ElementsAre(kMaster)) << "a restore copy or a temporary file stayed";
  }
}

TEST_F(BootFileTest, UnchangedStartWritesNothing) {
  seam::PutFile(kBoot, kOriginal);
  seam::PutFile(kMaster, kOriginal);
  seam::ClearCalls();
  EXPECT_EQ(StartUp(), "");
  for (const char* op : {"CopyFileA", "MoveFileExA", "DeleteFileA", "SetFileAttributesA", "WritePrivateProfileStringA"})
    EXPECT_THAT(seam::CallsTo(op), IsEmpty()) << op;
}

TEST_F(BootFileTest, NamesFollowTheExecutable) {
  TBootFile other(Path("prog.exe"));
  seam::PutFile(kBoot, kOriginal);
  other.TakeMasterBackupIfMissing();
  other.LocateRestoreCopyAndRestore();
  EXPECT_EQ(other.MasterBackupPath(), Path("Boot.Ini.master.bak"));
  EXPECT_EQ(seam::FileBytes(other.MasterBackupPath()), kOriginal);
  EXPECT_EQ(other.RestoreCopyPath(), Path("Boot.Ini.bak"));
}

TEST_F(BootFileTest, StartUpFailuresSayWhatFailedAndKeepWhatTheNextStartNeeds) {
  struct Case {
    const char* name;
    bool master;  // present before the start
    plat::DWORD bootAttributes;
    std::string bootBefore;
    void (*inject)();
    std::string error;  // "located" for a located error
    std::string bootAfter;
    bool restoreKept;
  } cases[] = {
      // The restore runs first: a master backup that cannot be made leaves the boot file put back.
      // Its copy is the third: the replay's scratch file and the copy back come before it.
      {"master copy refused", false, 0x20, kChanged, [] { seam::Fail("CopyFileA", 3); },
       "backup failed: " + kMaster, kOriginal, false},
      {"master copy broken off", false, 0x20, kChanged,
       [] { seam::CutShort("CopyFileA", 3); }, "backup failed: " + kMaster, kOriginal, false},
      {"master copy and its clean-up fail", false, 0x20, kChanged,
       [] {
         seam::CutShort("CopyFileA", 3);
         seam::FailOn<plat::DeleteFileA>(kMaster + ".tmp");
       },
       "backup failed: " + kMaster, kOriginal, false},
      {"master rename refused", false, 0x20, kChanged, [] { seam::Fail("MoveFileExA"); },
       "backup failed: " + kMaster, kOriginal, false},
      // The first copy and the first delete are the replay's scratch file.
      {"copy back refused", true, 0x20, kChanged, [] { seam::Fail("CopyFileA", 2); }, "backup failed: " + kBoot,
       kChanged, true},
      // The piece is the scratch file's: the boot file is never in part.
      {"copy back broken off", true, 0x20, kChanged,
       [] { seam::CutShort("CopyFileA", 2); }, "backup failed: " + kBoot, kChanged, true},
      {"copy back's replace refused", true, 0x20, kChanged, [] { seam::Fail("ReplaceFileA"); },
       "backup failed: " + kBoot, kChanged, true},
      {"restore copy not deleted", true, 0x20, kChanged, [] { seam::FailOn<plat::DeleteFileA>(kRestore); }, "located",
       kOriginal, true},
      {"read-only boot file, other bytes", true, kReadOnlyHiddenSystem, kChanged, [] {}, "backup failed: " + kBoot,
       kChanged, true},
      {"read-only boot file, same bytes", true, kReadOnlyHiddenSystem, kOriginal, [] {}, "", kOriginal, false},
      {"read-only boot file, same bytes unreadable", true, kReadOnlyHiddenSystem, kOriginal,
       [] { seam::Fail("ReadFile"); }, "backup failed: " + kBoot, kOriginal, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRow();
    seam::PutFile(kBoot, c.bootBefore, c.bootAttributes);
    if (c.master) seam::PutFile(kMaster, kOriginal);
    seam::PutFile(kRestore, kOriginal);
    c.inject();
    const std::string error = StartUp();
    EXPECT_EQ(seam::PendingFailures(), 0) << "the injected failure did not fire";
    if (c.error == "located") {
      EXPECT_THAT(error, LocatedIn("src/boot/BootFile.cpp"));
    } else {
      EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(seam::FileBytes(kBoot), c.bootAfter);
    EXPECT_EQ(seam::FileExists(kRestore), c.restoreKept);
    EXPECT_EQ(BootBits(), c.bootAttributes & kReadOnlyHiddenSystem) << "the boot file's attributes changed";
    if (!c.master) {
      EXPECT_FALSE(seam::FileExists(kMaster)) << "a master backup carries its name while not whole";
    }

    // The next start, with nothing failing, finishes the job.
    seam::ClearFailures();
    if (c.bootAttributes & plat::FILE_ATTRIBUTE_READONLY) continue;
    EXPECT_EQ(StartUp(), "");
    EXPECT_EQ(seam::FileBytes(kBoot), kOriginal);
    EXPECT_FALSE(seam::FileExists(kRestore));
    EXPECT_EQ(seam::FileBytes(kMaster), kOriginal);
  }
}

TEST_F(BootFileTest, MissingBootFileFailsTheMasterBackupAtEveryStart) {
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    EXPECT_EQ(StartUp(), "backup failed: " + kMaster);
    EXPECT_THAT(OurFiles(), IsEmpty());
    EXPECT_FALSE(seam::FileExists(kBoot));
  }
  seam::PutFile(kBoot, kOriginal);
  EXPECT_EQ(StartUp(), "");
  EXPECT_EQ(seam::FileBytes(kMaster), kOriginal);
}

TEST_F(BootFileTest, EntriesAreReadInFileOrderWithTheirDisplayNames) {
  seam::PutFile(kBoot, "[operating systems]\r\nE0=\"Zero\" /x\r\nE1=plain /y\r\nE1=\"Again\"\r\nE2=ERROR\r\nE3=error\r\n");
  TStringList keys;
  keys.Add("stale");
  boot.ReadEntryKeys(&keys);
  EXPECT_EQ(keys.Text(), "E0\r\nE1\r\nE1\r\nE2\r\nE3\r\n");
  EXPECT_EQ(boot.ReadEntryName("E0"), "Zero");
  EXPECT_EQ(boot.ReadEntryName("E1"), "plain /y");  // a repeated key reads as its first value
  EXPECT_EQ(boot.ReadEntryName("E3"), "error");
  EXPECT_EQ(ErrorOf([&] { boot.ReadEntryName("E2"); }), "no value: operating systems:E2");
  EXPECT_EQ(ErrorOf([&] { boot.ReadEntryName("E9"); }), "no value: operating systems:E9");
  EXPECT_EQ(boot.FindEntryName("E9"), std::nullopt);
  EXPECT_EQ(boot.FindEntryName("E0"), "Zero");

  seam::RemoveFile(kBoot);
  boot.ReadEntryKeys(&keys);
  EXPECT_EQ(keys.Count(), 0);
}

TEST_F(BootFileTest, RestoreCopyIsFreshUntilAChangeIsWritten) {
  seam::PutFile(kBoot, kOriginal);
  ASSERT_EQ(StartUp(), "");
  boot.TakeRestoreCopy();
  EXPECT_EQ(seam::FileBytes(kRestore), kOriginal);

  const std::string edited = kOriginal + "E2=\"edited by hand\"\r\n";
  seam::PutFile(kBoot, edited);
  boot.TakeRestoreCopy();
  EXPECT_EQ(seam::FileBytes(kRestore), edited);

  boot.WriteChange("E1");
  EXPECT_TRUE(boot.ChangeWritten());
  boot.TakeRestoreCopy();
  EXPECT_EQ(seam::FileBytes(kRestore), edited) << "the copy of the file before the change was replaced";
  EXPECT_THAT(OurFiles(), UnorderedElementsAre(kMaster, kRestore));
  EXPECT_EQ(TChangeRecord::Parse(*seam::FileBytes(kRecord))->original, edited);
}

// A copy is what a later start trusts: it is moved into place whole and written through, so that
// it is on the disk before the boot file is changed.
TEST_F(BootFileTest, CopiesAreMovedIntoPlaceWrittenThrough) {
  static_assert((plat::MOVEFILE_REPLACE_EXISTING | plat::MOVEFILE_WRITE_THROUGH) == 9);
  seam::PutFile(kBoot, kOriginal);
  seam::ClearCalls();
  ASSERT_EQ(StartUp(), "");
  boot.TakeRestoreCopy();
  EXPECT_THAT(seam::CallsTo("MoveFileExA"),
              ElementsAre(R"(MoveFileExA(C:\Tools\Boot.Ini.master.bak.tmp, C:\Tools\Boot.Ini.master.bak, 9))",
                          R"(MoveFileExA(C:\Tools\Boot.Ini.bak.tmp, C:\Tools\Boot.Ini.bak, 9))",
                          R"(MoveFileExA(C:\Boot.Ini.record.tmp, C:\Boot.Ini.record, 9))"));
}

TEST_F(BootFileTest, RestoreCopyOfAReadOnlyBootFileStaysOursToReplaceAndDelete) {
  seam::PutFile(kBoot, kOriginal, kReadOnlyHiddenSystem);
  ASSERT_EQ(StartUp(), "");
  for (int take = 0; take < 2; ++take) boot.TakeRestoreCopy();
  EXPECT_EQ(seam::FileBytes(kRestore), kOriginal);
  EXPECT_EQ(plat::GetFileAttributesA(kRestore.c_str()) & kReadOnlyHiddenSystem,
            plat::FILE_ATTRIBUTE_HIDDEN | plat::FILE_ATTRIBUTE_SYSTEM);
  EXPECT_EQ(BootBits(), kReadOnlyHiddenSystem);
  EXPECT_EQ(StartUp(), "");
  EXPECT_FALSE(seam::FileExists(kRestore));
}

TEST_F(BootFileTest, FailedRestoreCopyNamesItAndLeavesNoPart) {
  struct Case {
    const char* name;
    void (*inject)();
  } cases[] = {
      {"refused", [] { seam::Fail("CopyFileA"); }},
      {"broken off", [] { seam::CutShort("CopyFileA", 1); }},
      {"broken off, clean-up fails", [] {
         seam::CutShort("CopyFileA", 1);
         seam::Fail("DeleteFileA");
       }},
      {"read-only not cleared", [] { seam::Fail("SetFileAttributesA"); }},
      {"rename refused", [] { seam::Fail("MoveFileExA"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRow();
    seam::PutFile(kBoot, kOriginal, plat::FILE_ATTRIBUTE_READONLY);
    seam::PutFile(kMaster, kOriginal);
    ASSERT_EQ(StartUp(), "");
    seam::PutFile(kRestore, "the copy of an earlier choice");
    c.inject();
    EXPECT_EQ(ErrorOf([&] { boot.TakeRestoreCopy(); }), "backup failed: " + kRestore);
    EXPECT_EQ(seam::PendingFailures(), 0) << "the injected failure did not fire";
    EXPECT_EQ(seam::FileBytes(kRestore), "the copy of an earlier choice");
    EXPECT_FALSE(boot.ChangeWritten());
    // A piece left under the temporary name is cleared by the next copy.
    boot.TakeRestoreCopy();
    EXPECT_EQ(seam::FileBytes(kRestore), kOriginal);
    EXPECT_THAT(OurFiles(), UnorderedElementsAre(kMaster, kRestore));
  }
}

// The two writes go to a scratch copy beside the boot file, the record is written whole, and only
// then the scratch copy replaces the boot file whole: a write refused or cut short leaves the old file.
TEST_F(BootFileTest, ChangeIsWrittenOnAScratchCopyAndReplacesTheBootFileWhole) {
  struct Case {
    int refusedWrite;  // 0: none
    bool cut;  // cut short rather than refused
  } cases[] = {{0, false}, {1, false}, {2, false}, {1, true}, {2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.refusedWrite) + (c.cut ? " cut short" : ""));
    FreshRow();
    seam::PutFile(kBoot, kOriginal);
    TBootFile change(kExe);
    if (c.refusedWrite && c.cut) seam::CutShort("WritePrivateProfileStringA", c.refusedWrite);
    if (c.refusedWrite && !c.cut) seam::Fail("WritePrivateProfileStringA", c.refusedWrite);
    seam::ClearCalls();
    const std::string error = ErrorOf([&] { change.WriteChange("E1"); });
    EXPECT_EQ(seam::PendingFailures(), 0);
    EXPECT_EQ(error, c.refusedWrite ? "C:\\Boot.Ini に書き込めません" : "");
    EXPECT_EQ(change.ChangeWritten(), !c.refusedWrite);
    EXPECT_EQ(seam::FileBytes(kBoot), c.refusedWrite ? kOriginal : kChanged);
    EXPECT_FALSE(seam::FileExists(kBootScratch)) << "the scratch copy stayed";
    if (!c.refusedWrite) {
      EXPECT_THAT(seam::CallsTo("WritePrivateProfileStringA"),
                  ElementsAre("WritePrivateProfileStringA(boot loader, timeout, 0, " + kBootScratch + ")",
                              "WritePrivateProfileStringA(boot loader, default, E1, " + kBootScratch + ")"));
      EXPECT_THAT(seam::CallsTo("ReplaceFileA"), ElementsAre("ReplaceFileA(C:\\Boot.Ini, " + kBootScratch + ", C:\\Boot.Ini.tarnwick.old, 0, null, null)"));
      EXPECT_EQ(TChangeRecord::Parse(*seam::FileBytes(kRecord))->changes.at(0).after, kChanged);
      const auto calls = seam::Calls();
      const auto at = [&](const std::string& prefix) {
        return std::find_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
      };
      EXPECT_LT(at("MoveFileExA(" + kRecord + ".tmp, " + kRecord + ", 9)"), at("ReplaceFileA(")) << "the record came after the replace";
    }
  }
}

// --- The restore puts back only what this installation's recorded change wrote -----------------

namespace {

const std::string kAddedLine = "E2=\"Added by hand\"\r\n";
// Before the change: a boot loader section without "default".
const std::string kNoDefault = "[boot loader]\r\ntimeout=30\r\n[operating systems]\r\nE0=\"Zero\"\r\nE1=\"One\" /x\r\n";

void EditBoot(const std::function<std::string(const std::string&)>& edit) {
  seam::PutFile(kBoot, edit(*seam::FileBytes(kBoot)));
}

// The calls that wrote to the boot file: each replaces it whole.
std::vector<std::string> BootWrites() {
  std::vector<std::string> writes;
  for (const auto& call : seam::Calls())
    if (call.find(kBoot + ",") != std::string::npos || call.find(", " + kBoot + ", ") != std::string::npos ||
        call.find(", " + kBoot + ")") != std::string::npos)
      if (call.rfind("GetPrivateProfileStringA(", 0) != 0 && call.rfind("CopyFileA(" + kBoot + ",", 0) != 0)
        writes.push_back(call);
  return writes;
}

const char* NameOf(TRestoreOutcome outcome) {
  switch (outcome) {
    case TRestoreOutcome::NoRestoreCopy:
      return "NoRestoreCopy";
    case TRestoreOutcome::PutBackWhole:
      return "PutBackWhole";
    case TRestoreOutcome::AlreadyAsBefore:
      return "AlreadyAsBefore";
    case TRestoreOutcome::ValuesPutBack:
      return "ValuesPutBack";
    case TRestoreOutcome::DefaultPutBack:
      return "DefaultPutBack";
    case TRestoreOutcome::TimeoutPutBack:
      return "TimeoutPutBack";
    case TRestoreOutcome::ChangedAgain:
      return "ChangedAgain";
    case TRestoreOutcome::UnparsedPutBack:
      return "UnparsedPutBack";
    case TRestoreOutcome::UnparsedLeft:
      return "UnparsedLeft";
  }
  return "?";
}

// One row of the rule: the boot file before the change, the key chosen, what happens to the boot
// file between the change and the restore, and what the restore does.
struct RuleRow {
  const char* name;
  std::string before;
  std::string key;
  std::function<void()> between;
  TRestoreOutcome outcome;
  std::string bootAfter;
  bool writes;  // whether the restore writes to the boot file
};

std::vector<RuleRow> RuleRows() {
  const std::string withTimeout5 = Replaced(kChanged, "timeout=0", "timeout=5");
  const std::string withoutTimeout = Replaced(kChanged, "timeout=0\r\n", "");
  const std::string defaultByHand = Replaced(kChanged, "default=E1", "default=E0");
  const std::string bothByHand = Replaced(withTimeout5, "default=E1", "default=E0");
  const std::string lastEntryDeleted = Replaced(kOriginal, "E1=\"One\" /x\r\n", "");
  return {
      {"exactly the change", kOriginal, "E1", [] {}, TRestoreOutcome::PutBackWhole, kOriginal, true},
      {"exactly the change to the default already set", kOriginal, "E0", [] {}, TRestoreOutcome::PutBackWhole,
       kOriginal, true},
      // As a change whose replace never happened (the power went first): nothing to put back.
      {"edited back to the bytes before the change", kOriginal, "E1", [] { seam::PutFile(kBoot, kOriginal); },
       TRestoreOutcome::NoRestoreCopy, kOriginal, false},
      {"a line added, both values still the change's", kOriginal, "E1",
       [] { EditBoot([](auto t) { return t + kAddedLine; }); }, TRestoreOutcome::ValuesPutBack,
       kOriginal + kAddedLine, true},
      {"a line added, the copy had no default", kNoDefault, "E1",
       [] { EditBoot([](auto t) { return t + kAddedLine; }); }, TRestoreOutcome::ValuesPutBack,
       kNoDefault + kAddedLine, true},
      {"blanks around = by hand, both values still the change's", kOriginal, "E1",
       [] { EditBoot([](auto t) { return Replaced(t, "timeout=0", "timeout = 0"); }); },
       TRestoreOutcome::ValuesPutBack, kOriginal, true},
      {"timeout set by hand", kOriginal, "E1", [=] { seam::PutFile(kBoot, withTimeout5); },
       TRestoreOutcome::DefaultPutBack, Replaced(withTimeout5, "default=E1", "default=E0"), true},
      {"timeout removed by hand", kOriginal, "E1", [=] { seam::PutFile(kBoot, withoutTimeout); },
       TRestoreOutcome::DefaultPutBack, Replaced(withoutTimeout, "default=E1", "default=E0"), true},
      {"default set by hand", kOriginal, "E1", [=] { seam::PutFile(kBoot, defaultByHand); },
       TRestoreOutcome::TimeoutPutBack, kOriginal, true},
      {"both set by hand", kOriginal, "E1", [=] { seam::PutFile(kBoot, bothByHand); }, TRestoreOutcome::ChangedAgain,
       bothByHand, false},
      {"changed back and the last entry deleted by hand", kOriginal, "E1",
       [=] { seam::PutFile(kBoot, lastEntryDeleted); }, TRestoreOutcome::ChangedAgain, lastEntryDeleted, false},
      {"the copy's first bytes", kOriginal, "E1", [] { seam::PutFile(kBoot, kOriginal.substr(0, 20)); },
       TRestoreOutcome::ChangedAgain, kOriginal.substr(0, 20), false},
      {"boot file deleted", kOriginal, "E1", [] { seam::RemoveFile(kBoot); }, TRestoreOutcome::PutBackWhole,
       kOriginal, true},
      // The restore reads the record, the restore copy, then the boot file.
      {"boot file unreadable", kOriginal, "E1", [] { seam::Fail("ReadFile", 3); },
       TRestoreOutcome::PutBackWhole, kOriginal, true},
  };
}

}  // namespace

class BootFileRuleTest : public BootFileTest {
 protected:
  // Run 1 of the program: the start, the restore copy and the change, as a choice with OK makes them.
  void Change(const std::string& before, const std::string& key) {
    seam::PutFile(kBoot, before);
    seam::PutFile(kMaster, before);
    ASSERT_EQ(StartUp(), "");
    boot.TakeRestoreCopy();
    boot.WriteChange(key);
    ASSERT_EQ(seam::FileBytes(kRestore), before);
    ASSERT_TRUE(seam::FileExists(kRecord));
  }
  TRestoreOutcome Restore(bool undo) {
    TRestoreOutcome outcome = TRestoreOutcome::NoRestoreCopy;
    EXPECT_EQ(ErrorOf([&] {
                if (undo) {
                  outcome = boot.UndoChange();
                } else {
                  boot = TBootFile(kExe);
                  outcome = boot.LocateRestoreCopyAndRestore();
                }
              }),
              "");
    return outcome;
  }
};

TEST_F(BootFileRuleTest, EachRowAtStartAndInTheUndo) {
  for (const bool undo : {false, true}) {
    for (const auto& row : RuleRows()) {
      SCOPED_TRACE(std::string(undo ? "undo: " : "start: ") + row.name);
      FreshRow();
      Change(row.before, row.key);
      if (row.before == kOriginal && row.key == "E1") {
        ASSERT_EQ(seam::FileBytes(kBoot), kChanged);
      }
      row.between();
      seam::ClearCalls();
      const TRestoreOutcome outcome = Restore(undo);
      EXPECT_EQ(seam::PendingFailures(), 0) << "the injected failure did not fire";
      EXPECT_STREQ(NameOf(outcome), NameOf(row.outcome));
      EXPECT_EQ(seam::FileBytes(kBoot), row.bootAfter);
      EXPECT_EQ(!BootWrites().empty(), row.writes) << ::testing::PrintToString(BootWrites());
      EXPECT_FALSE(boot.ChangeWritten());
      EXPECT_THAT(OurFiles(), ElementsAre(kMaster)) << "the restore copy, its record or a scratch file stayed";
      EXPECT_FALSE(seam::FileExists(kBootScratch));
    }
  }
}

// A restore copy without a record was left by an earlier version while its change was pending:
// the earlier rule ("timeout" still "0" means the change is there) decides, so that an update
// never strands a change. Its replay needs no scratch file in the program's folder.
TEST_F(BootFileRuleTest, RestoreCopyWithoutRecordFollowsTheEarlierRule) {
  const std::string withTimeout5 = Replaced(kChanged, "timeout=0", "timeout=5");
  struct Case {
    const char* name;
    std::function<void()> between;
    TRestoreOutcome outcome;
    std::string bootAfter;
  } cases[] = {
      {"exactly the change", [] {}, TRestoreOutcome::PutBackWhole, kOriginal},
      {"the copy byte for byte", [] { seam::PutFile(kBoot, kOriginal); }, TRestoreOutcome::AlreadyAsBefore, kOriginal},
      {"a line added, timeout still 0", [] { EditBoot([](auto t) { return t + kAddedLine; }); },
       TRestoreOutcome::ValuesPutBack, kOriginal + kAddedLine},
      {"timeout set by hand", [=] { seam::PutFile(kBoot, withTimeout5); }, TRestoreOutcome::ChangedAgain, withTimeout5},
      {"boot file deleted", [] { seam::RemoveFile(kBoot); }, TRestoreOutcome::PutBackWhole, kOriginal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRow();
    Change(kOriginal, "E1");
    seam::RemoveFile(kRecord);
    seam::MakeFolder(R"(C:\Tools\Boot.Ini.replay.tmp)");  // the earlier version's scratch name, held
    c.between();
    EXPECT_STREQ(NameOf(Restore(false)), NameOf(c.outcome));
    EXPECT_EQ(seam::FileBytes(kBoot), c.bootAfter);
    EXPECT_THAT(OurFiles(), ElementsAre(kMaster));
    EXPECT_FALSE(seam::FileExists(kBootScratch));
  }
}

// A record that is not whole (cut short, or zeros after a power loss) may still belong to a change
// that was written: the copy is judged as one without a record, so the loader is not left armed.
// One that cannot be read is kept with the copy, and the next start tries again.
TEST_F(BootFileRuleTest, RecordThatIsNotWholeIsJudgedByTheEarlierRule) {
  enum Kind { CutShort, Zeros, Unreadable };
  for (const Kind kind : {CutShort, Zeros, Unreadable}) {
    SCOPED_TRACE(kind == CutShort ? "cut short" : kind == Zeros ? "zeros" : "unreadable");
    FreshRow();
    Change(kOriginal, "E1");
    const std::string edited = kChanged + kAddedLine;
    seam::PutFile(kBoot, edited);
    const std::string record = *seam::FileBytes(kRecord);
    if (kind == Unreadable) seam::FailOn<plat::CreateFileA>(kRecord);
    if (kind == CutShort) seam::PutFile(kRecord, record.substr(0, 40));
    if (kind == Zeros) seam::PutFile(kRecord, std::string(record.size(), '\0'));
    boot = TBootFile(kExe);
    const std::string error = ErrorOf([&] { boot.LocateRestoreCopyAndRestore(); });
    EXPECT_EQ(seam::PendingFailures(), 0);
    if (kind == Unreadable) {
      EXPECT_EQ(error, "backup failed: " + kRecord);
      EXPECT_EQ(seam::FileBytes(kBoot), edited);
      EXPECT_TRUE(seam::FileExists(kRestore));
      seam::ClearFailures();
      EXPECT_EQ(StartUp(), "");
    } else {
      EXPECT_EQ(error, "");
    }
    EXPECT_EQ(seam::FileBytes(kBoot), kOriginal + kAddedLine);
    EXPECT_THAT(OurFiles(), ElementsAre(kMaster));
    EXPECT_FALSE(seam::FileExists(kRecord)) << "the record that could not be parsed stayed after its copy was judged";
  }
}

// The record an earlier version kept beside the program is read as a chain of its restore copy:
// the change it describes goes back once, whole or by value.
TEST_F(BootFileRuleTest, EarlierVersionsRecordBesideTheProgramIsStillPutBack) {
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "a line added" : "exactly the change");
    FreshRow();
    seam::PutFile(kBoot, edited ? kChanged + kAddedLine : kChanged);
    seam::PutFile(kMaster, kOriginal);
    seam::PutFile(kRestore, kOriginal);
    TEarlierRecord earlier;
    earlier.changes = {{"E1", kChanged}};
    seam::PutFile(kEarlierRecord, earlier.Bytes());
    EXPECT_STREQ(NameOf(Restore(false)),
                 NameOf(edited ? TRestoreOutcome::ValuesPutBack : TRestoreOutcome::PutBackWhole));
    EXPECT_EQ(seam::FileBytes(kBoot), edited ? kOriginal + kAddedLine : kOriginal);
    EXPECT_THAT(OurFiles(), ElementsAre(kMaster));
    EXPECT_FALSE(seam::FileExists(kRecord));
  }
}

// The profile functions keep the other lines as they stand: the two values are written back through
// them on a scratch copy beside the boot file, "default" first, a value the copy lacks deleted;
// the scratch copy then replaces the boot file whole.
TEST_F(BootFileRuleTest, TheTwoValuesGoBackThroughTheProfileFunctions) {
  Change(kNoDefault, "E1");
  EditBoot([](auto t) { return t + kAddedLine; });
  seam::ClearCalls();
  EXPECT_STREQ(NameOf(boot.UndoChange()), "ValuesPutBack");
  EXPECT_THAT(seam::CallsTo("WritePrivateProfileStringA"),
              ElementsAre("WritePrivateProfileStringA(boot loader, default, null, " + kBootScratch + ")",
                          "WritePrivateProfileStringA(boot loader, timeout, 30, " + kBootScratch + ")"));
  EXPECT_THAT(seam::CallsTo("ReplaceFileA"), ElementsAre("ReplaceFileA(C:\\Boot.Ini, " + kBootScratch + ", C:\\Boot.Ini.tarnwick.old, 0, null, null)"));
}

// Every write the restore makes happens on the scratch copy: one refused or cut short, and the
// boot file is untouched, the restore copy and its record kept for the next start.
TEST_F(BootFileRuleTest, FailedWriteBackLeavesTheBootFileAsItWas) {
  const std::string edited = kChanged + kAddedLine;
  struct Case {
    const char* name;
    std::string bootBefore;
    void (*inject)();
    std::string error;
  } cases[] = {
      {"copy back's scratch copy refused", kChanged, [] { seam::Fail("CopyFileA"); }, "backup failed: " + kBoot},
      {"copy back's scratch copy cut short", kChanged,
       [] { seam::CutShort("CopyFileA", 1); }, "backup failed: " + kBoot},
      {"copy back's replace refused", kChanged, [] { seam::Fail("ReplaceFileA"); }, "backup failed: " + kBoot},
      {"a value refused", edited, [] { seam::Fail("WritePrivateProfileStringA", 2); },
       "C:\\Boot.Ini に書き込めません"},
      {"a value cut short", edited,
       [] { seam::CutShort("WritePrivateProfileStringA", 1); },
       "C:\\Boot.Ini に書き込めません"},
      {"the values' replace refused", edited, [] { seam::Fail("ReplaceFileA"); }, "C:\\Boot.Ini に書き込めません"},
  };
  for (const bool undo : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(undo ? "undo: " : "start: ") + c.name);
      FreshRow();
      Change(kOriginal, "E1");
      seam::PutFile(kBoot, c.bootBefore);
      c.inject();
      const std::string error = ErrorOf([&] {
        if (undo) {
          boot.UndoChange();
        } else {
          boot = TBootFile(kExe);
          boot.LocateRestoreCopyAndRestore();
        }
      });
      EXPECT_EQ(seam::PendingFailures(), 0);
      EXPECT_EQ(error, c.error);
      EXPECT_EQ(seam::FileBytes(kBoot), c.bootBefore);
      EXPECT_TRUE(boot.ChangeWritten()) << "the recorded change is no longer pending";
      EXPECT_THAT(OurFiles(), UnorderedElementsAre(kMaster, kRestore));
      EXPECT_TRUE(seam::FileExists(kRecord));
      EXPECT_FALSE(seam::FileExists(kBootScratch));

      boot = TBootFile(kExe);
      EXPECT_EQ(ErrorOf([&] { boot.LocateRestoreCopyAndRestore(); }), "");
      EXPECT_EQ(seam::FileBytes(kBoot), c.bootBefore == kChanged ? kOriginal : kOriginal + kAddedLine);
      EXPECT_THAT(OurFiles(), ElementsAre(kMaster));
    }
  }
}

// A scratch name held by a folder, or by a file that cannot be removed, is passed over; one held
// by a file of ours is cleared. The change and the restore go on under another name.
TEST_F(BootFileRuleTest, ScratchNameTakenIsClearedOrPassedOver) {
  struct Case {
    const char* name;
    void (*hold)();
    std::string scratchUsed;
  } cases[] = {
      {"a folder", [] { seam::MakeFolder(kBootScratch); }, R"(C:\Boot.Ini.tarnwick1.tmp)"},
      {"a read-only file", [] { seam::PutFile(kBootScratch, "left", plat::FILE_ATTRIBUTE_READONLY); }, kBootScratch},
      {"a file that cannot be removed",
       [] {
         seam::PutFile(kBootScratch, "held");
         seam::FailAlways("DeleteFileA");
       },
       R"(C:\Boot.Ini.tarnwick1.tmp)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRow();
    seam::PutFile(kBoot, kOriginal);
    seam::PutFile(kMaster, kOriginal);
    ASSERT_EQ(StartUp(), "");
    c.hold();
    seam::ClearCalls();
    boot.TakeRestoreCopy();
    boot.WriteChange("E1");
    EXPECT_EQ(seam::FileBytes(kBoot), kChanged);
    EXPECT_THAT(seam::CallsTo("ReplaceFileA"), ElementsAre("ReplaceFileA(C:\\Boot.Ini, " + c.scratchUsed + ", C:\\Boot.Ini.tarnwick.old, 0, null, null)"));
    seam::ClearFailures();
    EditBoot([](auto t) { return t + kAddedLine; });
    c.hold();
    seam::ClearFailures();
    EXPECT_STREQ(NameOf(Restore(false)), "ValuesPutBack");
    EXPECT_EQ(seam::FileBytes(kBoot), kOriginal + kAddedLine);
  }
}

// The record holds the bytes before the change: a restore copy that cannot be read does not keep
// them from going back. An earlier version's copy is all there is: it is never deleted unread,
// and nothing is written.
TEST_F(BootFileRuleTest, UnreadableRestoreCopyStopsOnlyAnEarlierVersionsRestore) {
  Change(kOriginal, "E1");
  seam::FailOn<plat::CreateFileA>(kRestore);
  EXPECT_EQ(ErrorOf([&] { boot.UndoChange(); }), "");
  EXPECT_EQ(seam::FileBytes(kBoot), kOriginal);
  EXPECT_FALSE(boot.ChangeWritten());

  FreshRow();
  seam::PutFile(kBoot, kChanged);
  seam::PutFile(kMaster, kOriginal);
  seam::PutFile(kRestore, kOriginal);
  seam::FailOn<plat::CreateFileA>(kRestore);
  seam::ClearCalls();
  EXPECT_EQ(StartUp(), "backup failed: " + kBoot);
  EXPECT_THAT(BootWrites(), IsEmpty());
  EXPECT_EQ(seam::FileBytes(kRestore), kOriginal);
}

// The state follows the boot file: an undo that put it back is done, even when the restore copy
// then cannot be deleted (a located error says so). The copy left is marked as holding no change,
// so a later hand edit is never judged against it.
TEST_F(BootFileRuleTest, UndoWhoseDeleteFailsHasUndoneTheChange) {
  Change(kOriginal, "E1");
  seam::FailOn<plat::DeleteFileA>(kRestore);
  EXPECT_THAT(ErrorOf([&] { boot.UndoChange(); }), LocatedIn("src/boot/BootFile.cpp"));
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_EQ(seam::FileBytes(kBoot), kOriginal);
  EXPECT_FALSE(boot.ChangeWritten());
  EXPECT_EQ(seam::FileBytes(kRestore), kOriginal);
  const std::string handEdit = Replaced(kOriginal, "timeout=30", "timeout=0");
  seam::PutFile(kBoot, handEdit);
  seam::ClearCalls();
  seam::ClearFailures();
  EXPECT_EQ(StartUp(), "");
  EXPECT_THAT(BootWrites(), IsEmpty());
  EXPECT_EQ(seam::FileBytes(kBoot), handEdit);
  EXPECT_THAT(OurFiles(), ElementsAre(kMaster));
}

// The master backup is never taken from a boot file that holds a recorded change.
TEST_F(BootFileRuleTest, MasterBackupIsTakenFromTheRestoreCopyWhileAChangeIsRecorded) {
  Change(kOriginal, "E1");
  seam::RemoveFile(kMaster);
  boot = TBootFile(kExe);
  EXPECT_TRUE(boot.TakeMasterBackupIfMissing());
  EXPECT_EQ(seam::FileBytes(kMaster), kOriginal);
  boot.LocateRestoreCopyAndRestore();
  EXPECT_EQ(seam::FileBytes(kBoot), kOriginal);
}

// An earlier version's record: the key and bytes of each change of one run; anything else proves nothing.
TEST(BootFile_EarlierRecord, ReadsBackWhatWasWrittenAndNothingElse) {
  TEarlierRecord record;
  record.changes = {{"E1", kChanged}, {"multi(0)disk(0)rdisk(0)partition(2)\\WINNT", std::string("a\r\n\0b", 5)}};
  const auto back = TEarlierRecord::Parse(record.Bytes());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->changes.size(), 2u);
  EXPECT_EQ(back->changes[1].key, record.changes[1].key);
  EXPECT_EQ(back->changes[1].after, record.changes[1].after);
  EXPECT_TRUE(TEarlierRecord::Parse(TEarlierRecord{}.Bytes())->changes.empty());
  const std::string whole = record.Bytes();
  for (std::size_t size : {std::size_t{0}, std::size_t{10}, whole.size() - 1})
    EXPECT_FALSE(TEarlierRecord::Parse(whole.substr(0, size))) << size;
  EXPECT_FALSE(TEarlierRecord::Parse(whole + "x"));
  EXPECT_FALSE(TEarlierRecord::Parse(Replaced(whole, "\r\n" + std::to_string(kChanged.size()), "\r\n99")));
}

// Every failure of the replace that Windows documents leaves a whole boot file under its name: the
// old one, put back from where the system left it, or else the new one. With the old file the
// change says the boot file could not be written and leaves nothing pending, and the undo says its
// copy back failed and keeps the change; with the new one, each is done.
TEST_F(BootFileRuleTest, EveryDocumentedFailureOfTheReplaceLeavesAWholeBootFile) {
  const std::string kReplacedAside = R"(C:\Boot.Ini.tarnwick.old)";
  struct Case {
    const char* name;
    plat::DWORD error;
    void (*more)();  // what else the system refuses
    bool newInPlace;
  } cases[] = {
      {"1175: the replaced file could not be removed", plat::ERROR_UNABLE_TO_REMOVE_REPLACED, [] {}, false},
      {"1176: the new file could not be renamed", plat::ERROR_UNABLE_TO_MOVE_REPLACEMENT,
       [] { seam::FailOn<plat::MoveFileExA>(kBootScratch, plat::ERROR_SHARING_VIOLATION); }, false},
      {"1177: the old file left aside", plat::ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, [] {}, false},
      {"1177, and moving it back refused", plat::ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
       [] { seam::FailOn<plat::MoveFileExA>(R"(C:\Boot.Ini.tarnwick.old)", plat::ERROR_SHARING_VIOLATION); }, true},
      {"access denied", plat::ERROR_ACCESS_DENIED, [] {}, false},
  };
  for (const bool undo : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(undo ? "undo: " : "change: ") + c.name);
      FreshRow();
      if (undo) Change(kOriginal, "E1");
      if (!undo) {
        seam::PutFile(kBoot, kOriginal);
        seam::PutFile(kMaster, kOriginal);
        ASSERT_EQ(StartUp(), "");
        boot.TakeRestoreCopy();
      }
      seam::Fail<plat::ReplaceFileA>(1, c.error);
      c.more();
      const std::string error = ErrorOf([&] { undo ? void(boot.UndoChange()) : boot.WriteChange("E1"); });
      if (c.newInPlace) {
        EXPECT_EQ(error, "");
        EXPECT_EQ(seam::FileBytes(kBoot), undo ? kOriginal : kChanged) << "not the new file, whole";
        EXPECT_EQ(boot.ChangeWritten(), !undo);
        EXPECT_EQ(seam::FileExists(kRestore), !undo);
      } else {
        EXPECT_EQ(error, undo ? "backup failed: " + kBoot : "C:\\Boot.Ini に書き込めません");
        EXPECT_EQ(seam::FileBytes(kBoot), undo ? kChanged : kOriginal) << "not the old file, whole";
        EXPECT_EQ(boot.ChangeWritten(), undo);
        EXPECT_EQ(seam::FileBytes(kRestore), kOriginal);
      }
      EXPECT_FALSE(seam::FileExists(kBootScratch));
      EXPECT_FALSE(seam::FileExists(kReplacedAside));
    }
  }
}

// Should neither the old file nor the new one take the boot file's name back, both stay whole
// beside it, and no start deletes them while the boot file is missing; the restore copy is kept.
TEST_F(BootFileRuleTest, ReplaceThatCannotBeMendedKeepsBothWholeFiles) {
  const std::string kReplacedAside = R"(C:\Boot.Ini.tarnwick.old)";
  Change(kOriginal, "E1");
  seam::Fail<plat::ReplaceFileA>(1, plat::ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
  seam::FailOn<plat::MoveFileExA>(kReplacedAside);
  seam::FailOn<plat::MoveFileExA>(kBootScratch);
  seam::FailOn<plat::CopyFileA>(kReplacedAside);
  EXPECT_EQ(ErrorOf([&] { boot.UndoChange(); }), "backup failed: " + kBoot);
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_FALSE(seam::FileExists(kBoot));
  EXPECT_EQ(seam::FileBytes(kReplacedAside), kChanged);
  EXPECT_EQ(seam::FileBytes(kBootScratch), kOriginal);
  EXPECT_EQ(seam::FileBytes(kRestore), kOriginal);

  // The next start puts the restore copy back, under a scratch name of its own.
  seam::ClearFailures();
  EXPECT_EQ(StartUp(), "");
  EXPECT_EQ(seam::FileBytes(kBoot), kOriginal);
  EXPECT_FALSE(seam::FileExists(kRestore));
}
