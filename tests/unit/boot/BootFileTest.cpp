// The boot file, its copies and the change, on the real file and profile calls: no window is created.
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "boot/BootConfig.h"
#include "boot/BootFile.h"
#include "classlib/IniFiles.h"
#include "classlib/StringList.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"
#include "unit/SeamFixture.h"
#include "unit/Located.h"
#include "unit/Replaced.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

const std::string kExe = R"(C:\Tools\Tarnwick.exe)";
const std::string kMaster = R"(C:\Tools\Boot.Ini.master.bak)";
const std::string kRestore = R"(C:\Tools\Boot.Ini.bak)";
const std::string kBoot = R"(C:\Boot.Ini)";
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

std::string BootValue(const std::string& key) { return TIniFile(kBoot).ReadString(BootLoaderSection, key, "(none)"); }

// The files beside the executable and the boot file, apart from the boot file's own.
std::vector<std::string> OurFiles() {
  std::vector<std::string> files;
  return seam::ListFiles(R"(C:\Tools\)");
}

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
  // The seam, the program's folder and the boot file as a first start finds them.
  static void FreshRow() {
    seam::Reset();
    for (const char* name : {"CopyFileA", "MoveFileExA", "DeleteFileA", "SetFileAttributesA", "WritePrivateProfileStringA"})
      seam::Record(name);
    seam::EmptyFolder(R"(C:\Tools\)");
    seam::RemoveFile(kBoot);
  }
  TBootFile boot{kExe};

  // A start of the program: the master backup, then the restore.
  std::string StartUp() {
    return ErrorOf([this] {
      boot = TBootFile(kExe);
      boot.TakeMasterBackupIfMissing();
      boot.LocateRestoreCopyAndRestore();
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
      {"after a change, no master", std::nullopt, kOriginal, true, kOriginal, kChanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRow();
    seam::PutFile(kBoot, c.restore ? kChanged : kOriginal);
    if (c.master) seam::PutFile(kMaster, *c.master);
    if (c.restore) seam::PutFile(kRestore, *c.restore);
    TBootFile start(kExe);
    EXPECT_EQ(start.TakeMasterBackupIfMissing(), c.masterTaken);
    start.LocateRestoreCopyAndRestore();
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
  seam::EmptyFolder(R"(C:\Other\)");
  TBootFile other(R"(C:\Other\prog.exe)");
  seam::PutFile(kBoot, kOriginal);
  other.TakeMasterBackupIfMissing();
  other.LocateRestoreCopyAndRestore();
  EXPECT_EQ(other.MasterBackupPath(), R"(C:\Other\Boot.Ini.master.bak)");
  EXPECT_EQ(seam::FileBytes(other.MasterBackupPath()), kOriginal);
  EXPECT_EQ(other.RestoreCopyPath(), R"(C:\Other\Boot.Ini.bak)");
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
      {"master copy refused", false, 0x20, kChanged, [] { seam::Fail("CopyFileA"); },
       "backup failed: " + kMaster, kChanged, true},
      {"master copy broken off", false, 0x20, kChanged,
       [] { seam::CutShort("CopyFileA", 1, 5); }, "backup failed: " + kMaster, kChanged, true},
      {"master copy and its clean-up fail", false, 0x20, kChanged,
       [] {
         seam::CutShort("CopyFileA", 1, 5);
         seam::Fail("DeleteFileA");
       },
       "backup failed: " + kMaster, kChanged, true},
      {"master rename refused", false, 0x20, kChanged, [] { seam::Fail("MoveFileExA"); },
       "backup failed: " + kMaster, kChanged, true},
      // The first copy and the first delete are the replay's scratch file.
      {"copy back refused", true, 0x20, kChanged, [] { seam::Fail("CopyFileA", 2); }, "backup failed: " + kBoot,
       kChanged, true},
      {"copy back broken off", true, 0x20, kChanged,
       [] { seam::CutShort("CopyFileA", 2, 5); }, "backup failed: " + kBoot,
       kOriginal.substr(0, kOriginal.size() / 2), true},
      {"restore copy not deleted", true, 0x20, kChanged, [] { seam::Fail("DeleteFileA", 2); }, "located",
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
    if (c.bootAttributes & plat::FILE_ATTRIBUTE_READONLY) continue;
    EXPECT_EQ(StartUp(), "");
    EXPECT_EQ(seam::FileBytes(kBoot), kOriginal);
    EXPECT_FALSE(seam::FileExists(kRestore));
    EXPECT_EQ(seam::FileBytes(kMaster), c.master ? kOriginal : kChanged);
  }
}

TEST_F(BootFileTest, MissingBootFileFailsTheMasterBackupAtEveryStart) {
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    EXPECT_EQ(StartUp(), "backup failed: " + kMaster);
    EXPECT_EQ(boot.RestoreCopyPath(), "");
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
                          R"(MoveFileExA(C:\Tools\Boot.Ini.bak.tmp, C:\Tools\Boot.Ini.bak, 9))"));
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
      {"broken off", [] { seam::CutShort("CopyFileA", 1, 5); }},
      {"broken off, clean-up fails", [] {
         seam::CutShort("CopyFileA", 1, 5);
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

TEST_F(BootFileTest, ChangeWritesTimeoutThenDefaultAndCountsOnlyWhatWasWritten) {
  struct Case {
    int refusedWrite;  // 0: none
    bool changeWritten;
    std::string timeout, defaultKey;
  } cases[] = {
      {0, true, "0", "E1"},
      {1, false, "30", "E0"},
      {2, true, "0", "E0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusedWrite);
    FreshRow();
    seam::PutFile(kBoot, kOriginal);
    TBootFile change(kExe);
    if (c.refusedWrite) seam::Fail("WritePrivateProfileStringA", c.refusedWrite);
    seam::ClearCalls();
    const std::string error = ErrorOf([&] { change.WriteChange("E1"); });
    EXPECT_EQ(error, c.refusedWrite ? "C:\\Boot.Ini に書き込めません" : "");
    EXPECT_EQ(change.ChangeWritten(), c.changeWritten);
    EXPECT_EQ(BootValue("timeout"), c.timeout);
    EXPECT_EQ(BootValue("default"), c.defaultKey);
    if (!c.refusedWrite) {
      EXPECT_THAT(seam::CallsTo("WritePrivateProfileStringA"),
                  ElementsAre("WritePrivateProfileStringA(boot loader, timeout, 0, C:\\Boot.Ini)",
                              "WritePrivateProfileStringA(boot loader, default, E1, C:\\Boot.Ini)"));
    }
  }
}

// --- The restore puts back only what this program's change wrote ---------------------------------

namespace {

const std::string kScratch = R"(C:\Tools\Boot.Ini.replay.tmp)";
const std::string kAddedLine = "E2=\"Added by hand\"\r\n";
// Before the change: a boot loader section without "default".
const std::string kNoDefault = "[boot loader]\r\ntimeout=30\r\n[operating systems]\r\nE0=\"Zero\"\r\nE1=\"One\" /x\r\n";

void EditBoot(const std::function<std::string(const std::string&)>& edit) {
  seam::PutFile(kBoot, edit(*seam::FileBytes(kBoot)));
}

// The calls that wrote to the boot file.
std::vector<std::string> BootWrites() {
  std::vector<std::string> writes;
  for (const auto& call : seam::Calls())
    if ((call.rfind("WritePrivateProfileStringA(", 0) == 0 && call.find(", " + kBoot + ")") != std::string::npos) ||
        (call.rfind("CopyFileA(", 0) == 0 && call.find(", " + kBoot + ", ") != std::string::npos))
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
    case TRestoreOutcome::ChangedAgain:
      return "ChangedAgain";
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
  return {
      {"exactly the change", kOriginal, "E1", [] {}, TRestoreOutcome::PutBackWhole, kOriginal, true},
      {"exactly the change to the default already set", kOriginal, "E0", [] {}, TRestoreOutcome::PutBackWhole,
       kOriginal, true},
      {"edited back to the bytes before the change", kOriginal, "E1", [] { seam::PutFile(kBoot, kOriginal); },
       TRestoreOutcome::AlreadyAsBefore, kOriginal, false},
      {"a line added, timeout still 0", kOriginal, "E1", [] { EditBoot([](auto t) { return t + kAddedLine; }); },
       TRestoreOutcome::ValuesPutBack, kOriginal + kAddedLine, true},
      {"a line added, the copy had no default", kNoDefault, "E1",
       [] { EditBoot([](auto t) { return t + kAddedLine; }); }, TRestoreOutcome::ValuesPutBack,
       kNoDefault + kAddedLine, true},
      {"blanks around = by hand, timeout still 0", kOriginal, "E1",
       [] { EditBoot([](auto t) { return Replaced(t, "timeout=0", "timeout = 0"); }); },
       TRestoreOutcome::ValuesPutBack, kOriginal, true},
      {"timeout set by hand", kOriginal, "E1", [=] { seam::PutFile(kBoot, withTimeout5); },
       TRestoreOutcome::ChangedAgain, withTimeout5, false},
      {"timeout removed by hand", kOriginal, "E1", [=] { seam::PutFile(kBoot, withoutTimeout); },
       TRestoreOutcome::ChangedAgain, withoutTimeout, false},
      {"boot file deleted", kOriginal, "E1", [] { seam::RemoveFile(kBoot); }, TRestoreOutcome::PutBackWhole,
       kOriginal, true},
      // The restore reads the restore copy first, then the boot file.
      {"boot file unreadable", kOriginal, "E1", [] { seam::Fail("ReadFile", 2); },
       TRestoreOutcome::PutBackWhole, kOriginal, true},
      {"a copy back's piece", kOriginal, "E1", [] { seam::PutFile(kBoot, kOriginal.substr(0, 20)); },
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
      TRestoreOutcome outcome = TRestoreOutcome::NoRestoreCopy;
      std::string error = ErrorOf([&] {
        if (undo) {
          outcome = boot.UndoChange();
        } else {
          boot = TBootFile(kExe);
          outcome = boot.LocateRestoreCopyAndRestore();
        }
      });
      EXPECT_EQ(error, "");
      EXPECT_EQ(seam::PendingFailures(), 0) << "the injected failure did not fire";
      EXPECT_STREQ(NameOf(outcome), NameOf(row.outcome));
      EXPECT_EQ(seam::FileBytes(kBoot), row.bootAfter);
      EXPECT_EQ(!BootWrites().empty(), row.writes) << ::testing::PrintToString(BootWrites());
      EXPECT_FALSE(boot.ChangeWritten());
      EXPECT_THAT(OurFiles(), ElementsAre(kMaster)) << "the restore copy or the scratch file stayed";
    }
  }
}

// Windows' profile functions keep the other lines as they stand: the two values are written back
// through them, "default" first, and a value the copy lacks is deleted.
TEST_F(BootFileRuleTest, TheTwoValuesGoBackThroughTheProfileFunctions) {
  Change(kNoDefault, "E1");
  EditBoot([](auto t) { return t + kAddedLine; });
  seam::ClearCalls();
  EXPECT_STREQ(NameOf(boot.UndoChange()), "ValuesPutBack");
  EXPECT_THAT(seam::CallsTo("WritePrivateProfileStringA"),
              ElementsAre("WritePrivateProfileStringA(boot loader, timeout, 0, " + kScratch + ")",
                          "WritePrivateProfileStringA(boot loader, default, E1, " + kScratch + ")",
                          "WritePrivateProfileStringA(boot loader, default, null, C:\\Boot.Ini)",
                          "WritePrivateProfileStringA(boot loader, timeout, 30, C:\\Boot.Ini)"));
}

// The replay's scratch file: a failure to make it or to write the change into it decides nothing,
// so the restore stops there with the restore copy kept; the scratch file goes on every path.
TEST_F(BootFileRuleTest, ScratchFileThatCannotBeMadeStopsTheRestoreAndLeavesNothing) {
  struct Case {
    const char* name;
    void (*inject)();
    std::string error;
  } cases[] = {
      {"copy refused", [] { seam::Fail("CopyFileA"); }, "backup failed: " + kScratch},
      {"copy broken off", [] { seam::CutShort("CopyFileA", 1, 5); },
       "backup failed: " + kScratch},
      {"attributes refused", [] { seam::Fail("SetFileAttributesA"); }, "backup failed: " + kScratch},
      {"replay's write refused", [] { seam::Fail("WritePrivateProfileStringA"); },
       kScratch + " に書き込めません"},
      {"replay's second write refused", [] { seam::Fail("WritePrivateProfileStringA", 2); },
       kScratch + " に書き込めません"},
      {"replay unreadable", [] { seam::Fail("ReadFile", 3); }, "backup failed: " + kScratch},
  };
  for (const bool undo : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(undo ? "undo: " : "start: ") + c.name);
      FreshRow();
      Change(kOriginal, "E1");
      c.inject();
      const std::string error = undo ? ErrorOf([&] { boot.UndoChange(); }) : StartUp();
      EXPECT_EQ(seam::PendingFailures(), 0) << "the injected failure did not fire";
      EXPECT_EQ(error, c.error);
      EXPECT_EQ(seam::FileBytes(kBoot), kChanged);
      EXPECT_EQ(seam::FileBytes(kRestore), kOriginal);
      EXPECT_FALSE(seam::FileExists(kScratch)) << "the scratch file stayed";
      if (undo) {
        EXPECT_TRUE(boot.ChangeWritten()) << "the change is no longer shown as pending";
      }
      // Nothing failing, the next start puts the original back.
      EXPECT_EQ(StartUp(), "");
      EXPECT_EQ(seam::FileBytes(kBoot), kOriginal);
      EXPECT_THAT(OurFiles(), ElementsAre(kMaster));
    }
  }
}

// A scratch file that cannot be removed carries a name no start trusts: the restore goes on, and
// the next replay clears it.
TEST_F(BootFileRuleTest, ScratchFileThatCannotBeRemovedStaysUntrusted) {
  Change(kOriginal, "E1");
  seam::Fail("DeleteFileA");  // the scratch file's; the restore copy's is the second
  EXPECT_STREQ(NameOf(boot.UndoChange()), "PutBackWhole");
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_EQ(seam::FileBytes(kBoot), kOriginal);
  EXPECT_THAT(OurFiles(), UnorderedElementsAre(kMaster, kScratch));

  EXPECT_EQ(StartUp(), "");
  EXPECT_EQ(seam::FileBytes(kBoot), kOriginal) << "a start trusted the scratch file";

  boot.TakeRestoreCopy();
  boot.WriteChange("E1");
  seam::SetAttributes(kScratch, plat::FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(StartUp(), "");
  EXPECT_EQ(seam::FileBytes(kBoot), kOriginal);
  EXPECT_THAT(OurFiles(), ElementsAre(kMaster));
}

// A refused write of the two values names the boot file and keeps the restore copy; after a
// refused "timeout" the boot file still reads "timeout" = 0, so the next start finds the same row.
TEST_F(BootFileRuleTest, RefusedPartialWriteKeepsTheRestoreCopyForTheNextStart) {
  const std::string edited = kChanged + kAddedLine;
  struct Case {
    int refusedWrite;  // counted from the replay's two
    std::string bootAfter;
  } cases[] = {
      {3, edited},
      {4, Replaced(edited, "default=E1", "default=E0")},
  };
  for (const bool undo : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(undo ? "undo: " : "start: ") + std::to_string(c.refusedWrite));
      FreshRow();
      Change(kOriginal, "E1");
      seam::PutFile(kBoot, edited);
      seam::Fail("WritePrivateProfileStringA", c.refusedWrite);
      const std::string error = ErrorOf([&] {
        if (undo) {
          boot.UndoChange();
        } else {
          boot = TBootFile(kExe);
          boot.LocateRestoreCopyAndRestore();
        }
      });
      EXPECT_EQ(seam::PendingFailures(), 0);
      EXPECT_EQ(error, "C:\\Boot.Ini に書き込めません");
      EXPECT_EQ(seam::FileBytes(kBoot), c.bootAfter);
      EXPECT_EQ(seam::FileBytes(kRestore), kOriginal);
      EXPECT_EQ(boot.ChangeWritten(), undo) << "the pending change does not follow the boot file";
      EXPECT_THAT(OurFiles(), UnorderedElementsAre(kMaster, kRestore));

      boot = TBootFile(kExe);
      EXPECT_STREQ(NameOf(boot.LocateRestoreCopyAndRestore()), "ValuesPutBack");
      EXPECT_EQ(seam::FileBytes(kBoot), kOriginal + kAddedLine);
      EXPECT_THAT(OurFiles(), ElementsAre(kMaster));
    }
  }
}

// A restore copy that cannot be read is never deleted, and nothing is written.
TEST_F(BootFileRuleTest, UnreadableRestoreCopyStaysAndNothingIsWritten) {
  Change(kOriginal, "E1");
  seam::Fail("ReadFile");
  seam::ClearCalls();
  EXPECT_EQ(ErrorOf([&] { boot.UndoChange(); }), "backup failed: " + kBoot);
  EXPECT_THAT(BootWrites(), IsEmpty());
  EXPECT_EQ(seam::FileBytes(kRestore), kOriginal);
  EXPECT_TRUE(boot.ChangeWritten());
}

// The state follows the boot file: an undo that put it back is done, even when the restore copy
// then cannot be deleted (a located error says so); the next start deals with the copy left.
TEST_F(BootFileRuleTest, UndoWhoseDeleteFailsHasUndoneTheChange) {
  Change(kOriginal, "E1");
  seam::Fail("DeleteFileA", 2);  // the first is the scratch file's
  EXPECT_THAT(ErrorOf([&] { boot.UndoChange(); }), LocatedIn("src/boot/BootFile.cpp"));
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_EQ(seam::FileBytes(kBoot), kOriginal);
  EXPECT_FALSE(boot.ChangeWritten());
  EXPECT_EQ(seam::FileBytes(kRestore), kOriginal);
  seam::ClearCalls();
  EXPECT_EQ(StartUp(), "");
  EXPECT_THAT(BootWrites(), IsEmpty()) << "the boot file equals the copy left: nothing to write";
  EXPECT_THAT(OurFiles(), ElementsAre(kMaster));
}
