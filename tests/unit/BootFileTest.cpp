// The boot file, its copies and the change, against the fake platform: no window is created.
#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "boot/BootConfig.h"
#include "boot/BootFile.h"
#include "boot/Restart.h"
#include "classlib/IniFiles.h"
#include "classlib/StringList.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"
#include "platform/fake/FakeSession.h"
#include "unit/FakeFixture.h"
#include "unit/Located.h"
#include "unit/Replaced.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

const std::string kExe = R"(D:\Tools\Tarnwick.exe)";
const std::string kMaster = R"(D:\Tools\Boot.Ini.master.bak)";
const std::string kRestore = R"(D:\Tools\Boot.Ini.bak)";
const std::string kBoot = R"(C:\Boot.Ini)";
const std::string kRecord = R"(D:\Tools\Boot.Ini.change)";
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

// The files beside the executable and the boot file, apart from the boot file's own.
std::vector<std::string> OurFiles() {
  std::vector<std::string> files;
  for (const auto& f : fake::ListFiles())
    if (SameText(f.substr(0, 9), R"(D:\Tools\)")) files.push_back(f);
  return files;
}

}  // namespace

class BootFileTest : public FakeTest {
 protected:
  void SetUp() override {
    FakeTest::SetUp();
    SetLibraryTexts(kTestTexts);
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
    fake::Reset();
    fake::PutFile(kBoot, c.restore ? kChanged : kOriginal);
    if (c.master) fake::PutFile(kMaster, *c.master);
    if (c.restore) fake::PutFile(kRestore, *c.restore);
    TBootFile start(kExe);
    EXPECT_EQ(start.TakeMasterBackupIfMissing(), c.masterTaken);
    start.LocateRestoreCopyAndRestore();
    EXPECT_EQ(fake::FileBytes(kBoot), c.bootAfter);
    EXPECT_EQ(fake::FileBytes(kMaster), c.masterAfter);
    EXPECT_EQ(start.RestoreCopyPath(), kRestore);
    EXPECT_THAT(OurFiles(), ElementsAre(kMaster)) << "a restore copy or a temporary file stayed";
  }
}

TEST_F(BootFileTest, UnchangedStartWritesNothing) {
  fake::PutFile(kBoot, kOriginal);
  fake::PutFile(kMaster, kOriginal);
  fake::ClearCalls();
  EXPECT_EQ(StartUp(), "");
  for (const char* op : {"CopyFileA", "MoveFileExA", "DeleteFileA", "SetFileAttributesA", "WritePrivateProfileStringA"})
    EXPECT_THAT(fake::CallsTo(op), IsEmpty()) << op;
}

TEST_F(BootFileTest, NamesFollowTheExecutable) {
  TBootFile other(R"(E:\Other\Dir\prog.exe)");
  fake::PutFile(kBoot, kOriginal);
  other.TakeMasterBackupIfMissing();
  other.LocateRestoreCopyAndRestore();
  EXPECT_EQ(other.MasterBackupPath(), R"(E:\Other\Dir\Boot.Ini.master.bak)");
  EXPECT_EQ(fake::FileBytes(other.MasterBackupPath()), kOriginal);
  EXPECT_EQ(other.RestoreCopyPath(), R"(E:\Other\Dir\Boot.Ini.bak)");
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
      {"master copy refused", false, 0x20, kChanged, [] { fake::FailCall("CopyFileA"); },
       "backup failed: " + kMaster, kChanged, true},
      {"master copy broken off", false, 0x20, kChanged,
       [] { fake::FailCall("CopyFileA", 1, 5, fake::FailKind::Partial); }, "backup failed: " + kMaster, kChanged, true},
      {"master copy and its clean-up fail", false, 0x20, kChanged,
       [] {
         fake::FailCall("CopyFileA", 1, 5, fake::FailKind::Partial);
         fake::FailCall("DeleteFileA");
       },
       "backup failed: " + kMaster, kChanged, true},
      {"master rename refused", false, 0x20, kChanged, [] { fake::FailCall("MoveFileExA"); },
       "backup failed: " + kMaster, kChanged, true},
      // The first copy and the first delete are the replay's scratch file.
      {"copy back refused", true, 0x20, kChanged, [] { fake::FailCall("CopyFileA", 2); }, "backup failed: " + kBoot,
       kChanged, true},
      // The piece is the scratch file's: the boot file is never in part.
      {"copy back broken off", true, 0x20, kChanged,
       [] { fake::FailCall("CopyFileA", 2, 5, fake::FailKind::Partial); }, "backup failed: " + kBoot, kChanged, true},
      {"copy back's replace refused", true, 0x20, kChanged, [] { fake::FailCall("ReplaceFileA"); },
       "backup failed: " + kBoot, kChanged, true},
      {"restore copy not deleted", true, 0x20, kChanged, [] { fake::FailCall("DeleteFileA", 2); }, "located",
       kOriginal, true},
      {"read-only boot file, other bytes", true, kReadOnlyHiddenSystem, kChanged, [] {}, "backup failed: " + kBoot,
       kChanged, true},
      {"read-only boot file, same bytes", true, kReadOnlyHiddenSystem, kOriginal, [] {}, "", kOriginal, false},
      {"read-only boot file, same bytes unreadable", true, kReadOnlyHiddenSystem, kOriginal,
       [] { fake::FailCall("ReadFile"); }, "backup failed: " + kBoot, kOriginal, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    fake::PutFile(kBoot, c.bootBefore, c.bootAttributes);
    if (c.master) fake::PutFile(kMaster, kOriginal);
    fake::PutFile(kRestore, kOriginal);
    c.inject();
    const std::string error = StartUp();
    EXPECT_EQ(fake::PendingFailures(), 0) << "the injected failure did not fire";
    if (c.error == "located") {
      EXPECT_THAT(error, LocatedIn("src/boot/BootFile.cpp"));
    } else {
      EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(fake::FileBytes(kBoot), c.bootAfter);
    EXPECT_EQ(fake::FileExists(kRestore), c.restoreKept);
    EXPECT_EQ(plat::GetFileAttributesA(kBoot.c_str()), c.bootAttributes) << "the boot file's attributes changed";
    if (!c.master) {
      EXPECT_FALSE(fake::FileExists(kMaster)) << "a master backup carries its name while not whole";
    }

    // The next start, with nothing failing, finishes the job.
    if (c.bootAttributes & plat::FILE_ATTRIBUTE_READONLY) continue;
    EXPECT_EQ(StartUp(), "");
    EXPECT_EQ(fake::FileBytes(kBoot), kOriginal);
    EXPECT_FALSE(fake::FileExists(kRestore));
    EXPECT_EQ(fake::FileBytes(kMaster), c.master ? kOriginal : kChanged);
  }
}

TEST_F(BootFileTest, MissingBootFileFailsTheMasterBackupAtEveryStart) {
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    EXPECT_EQ(StartUp(), "backup failed: " + kMaster);
    EXPECT_EQ(boot.RestoreCopyPath(), "");
    EXPECT_THAT(fake::ListFiles(), IsEmpty());
  }
  fake::PutFile(kBoot, kOriginal);
  EXPECT_EQ(StartUp(), "");
  EXPECT_EQ(fake::FileBytes(kMaster), kOriginal);
}

TEST_F(BootFileTest, EntriesAreReadInFileOrderWithTheirDisplayNames) {
  fake::PutFile(kBoot, "[operating systems]\r\nE0=\"Zero\" /x\r\nE1=plain /y\r\nE1=\"Again\"\r\nE2=ERROR\r\nE3=error\r\n");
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

  fake::RemoveFile(kBoot);
  boot.ReadEntryKeys(&keys);
  EXPECT_EQ(keys.Count(), 0);
}

TEST_F(BootFileTest, RestoreCopyIsFreshUntilAChangeIsWritten) {
  fake::PutFile(kBoot, kOriginal);
  ASSERT_EQ(StartUp(), "");
  boot.TakeRestoreCopy();
  EXPECT_EQ(fake::FileBytes(kRestore), kOriginal);

  const std::string edited = kOriginal + "E2=\"edited by hand\"\r\n";
  fake::PutFile(kBoot, edited);
  boot.TakeRestoreCopy();
  EXPECT_EQ(fake::FileBytes(kRestore), edited);

  boot.WriteChange("E1");
  EXPECT_TRUE(boot.ChangeWritten());
  boot.TakeRestoreCopy();
  EXPECT_EQ(fake::FileBytes(kRestore), edited) << "the copy of the file before the change was replaced";
  EXPECT_THAT(OurFiles(), UnorderedElementsAre(kMaster, kRestore, kRecord));
}

// A copy is what a later start trusts: it is moved into place whole and written through, so that
// it is on the disk before the boot file is changed.
TEST_F(BootFileTest, CopiesAreMovedIntoPlaceWrittenThrough) {
  static_assert((plat::MOVEFILE_REPLACE_EXISTING | plat::MOVEFILE_WRITE_THROUGH) == 9);
  fake::PutFile(kBoot, kOriginal);
  fake::ClearCalls();
  ASSERT_EQ(StartUp(), "");
  boot.TakeRestoreCopy();
  EXPECT_THAT(fake::CallsTo("MoveFileExA"),
              ElementsAre(R"(MoveFileExA(D:\Tools\Boot.Ini.master.bak.tmp, D:\Tools\Boot.Ini.master.bak, 9))",
                          R"(MoveFileExA(D:\Tools\Boot.Ini.bak.tmp, D:\Tools\Boot.Ini.bak, 9))"));
}

TEST_F(BootFileTest, RestoreCopyOfAReadOnlyBootFileStaysOursToReplaceAndDelete) {
  fake::PutFile(kBoot, kOriginal, kReadOnlyHiddenSystem);
  ASSERT_EQ(StartUp(), "");
  for (int take = 0; take < 2; ++take) boot.TakeRestoreCopy();
  EXPECT_EQ(fake::FileBytes(kRestore), kOriginal);
  EXPECT_EQ(plat::GetFileAttributesA(kRestore.c_str()) & kReadOnlyHiddenSystem,
            plat::FILE_ATTRIBUTE_HIDDEN | plat::FILE_ATTRIBUTE_SYSTEM);
  EXPECT_EQ(plat::GetFileAttributesA(kBoot.c_str()), kReadOnlyHiddenSystem);
  EXPECT_EQ(StartUp(), "");
  EXPECT_FALSE(fake::FileExists(kRestore));
}

TEST_F(BootFileTest, FailedRestoreCopyNamesItAndLeavesNoPart) {
  struct Case {
    const char* name;
    void (*inject)();
  } cases[] = {
      {"refused", [] { fake::FailCall("CopyFileA"); }},
      {"broken off", [] { fake::FailCall("CopyFileA", 1, 5, fake::FailKind::Partial); }},
      {"broken off, clean-up fails", [] {
         fake::FailCall("CopyFileA", 1, 5, fake::FailKind::Partial);
         fake::FailCall("DeleteFileA");
       }},
      {"read-only not cleared", [] { fake::FailCall("SetFileAttributesA"); }},
      {"rename refused", [] { fake::FailCall("MoveFileExA"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    fake::PutFile(kBoot, kOriginal, plat::FILE_ATTRIBUTE_READONLY);
    fake::PutFile(kMaster, kOriginal);
    ASSERT_EQ(StartUp(), "");
    fake::PutFile(kRestore, "the copy of an earlier choice");
    c.inject();
    EXPECT_EQ(ErrorOf([&] { boot.TakeRestoreCopy(); }), "backup failed: " + kRestore);
    EXPECT_EQ(fake::PendingFailures(), 0) << "the injected failure did not fire";
    EXPECT_EQ(fake::FileBytes(kRestore), "the copy of an earlier choice");
    EXPECT_FALSE(boot.ChangeWritten());
    // A piece left under the temporary name is cleared by the next copy.
    boot.TakeRestoreCopy();
    EXPECT_EQ(fake::FileBytes(kRestore), kOriginal);
    EXPECT_THAT(OurFiles(), UnorderedElementsAre(kMaster, kRestore));
  }
}

// The two writes go to a scratch copy beside the boot file, the record is written whole, and only
// then the scratch copy replaces the boot file whole: a write refused or cut short leaves the old file.
TEST_F(BootFileTest, ChangeIsWrittenOnAScratchCopyAndReplacesTheBootFileWhole) {
  struct Case {
    int refusedWrite;  // 0: none
    fake::FailKind kind;
  } cases[] = {{0, fake::FailKind::Plain}, {1, fake::FailKind::Plain}, {2, fake::FailKind::Plain},
               {1, fake::FailKind::Partial}, {2, fake::FailKind::Partial}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.refusedWrite) + (c.kind == fake::FailKind::Partial ? " cut short" : ""));
    fake::Reset();
    fake::PutFile(kBoot, kOriginal);
    TBootFile change(kExe);
    if (c.refusedWrite) fake::FailCall("WritePrivateProfileStringA", c.refusedWrite, 5, c.kind);
    fake::ClearCalls();
    const std::string error = ErrorOf([&] { change.WriteChange("E1"); });
    EXPECT_EQ(fake::PendingFailures(), 0);
    EXPECT_EQ(error, c.refusedWrite ? "C:\\Boot.Ini に書き込めません" : "");
    EXPECT_EQ(change.ChangeWritten(), !c.refusedWrite);
    EXPECT_EQ(fake::FileBytes(kBoot), c.refusedWrite ? kOriginal : kChanged);
    EXPECT_FALSE(fake::FileExists(kBootScratch)) << "the scratch copy stayed";
    if (!c.refusedWrite) {
      EXPECT_THAT(fake::CallsTo("WritePrivateProfileStringA"),
                  ElementsAre("WritePrivateProfileStringA(boot loader, timeout, 0, " + kBootScratch + ")",
                              "WritePrivateProfileStringA(boot loader, default, E1, " + kBootScratch + ")"));
      EXPECT_THAT(fake::CallsTo("ReplaceFileA"), ElementsAre("ReplaceFileA(C:\\Boot.Ini, " + kBootScratch + ", (null), 0)"));
      EXPECT_EQ(TChangeRecord::Parse(*fake::FileBytes(kRecord))->changes.at(0).bytes, kChanged);
      const auto calls = fake::Calls();
      const auto at = [&](const std::string& prefix) {
        return std::find_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
      };
      EXPECT_LT(at("MoveFileExA(" + kRecord + ".tmp, " + kRecord + ", 9)"), at("ReplaceFileA(")) << "the record came after the replace";
    }
  }
}

TEST(Restart_NeedsShutdownPrivilege, OnEveryNtSystem) {
  struct Case {
    plat::DWORD version;
    bool needsPrivilege;
  } cases[] = {
      {0x05650004, true},   // NT 4.0
      {0x08930005, true},   // 2000, 5.0
      {0x0A280105, true},   // XP, 5.1
      {0x0ECE0205, true},   // Server 2003, 5.2
      {0x1DB10106, true},   // 7, 6.1
      {0xC0000004, false},  // 95
      {0xC0000A04, false},  // 98, 4.10
      {0xC0005A04, false},  // Me, 4.90
  };
  for (const auto& c : cases) {
    fake::Reset();
    fake::SetVersion(c.version);
    EXPECT_EQ(NeedsShutdownPrivilege(), c.needsPrivilege) << std::hex << c.version;
  }
  fake::Reset();
}

TEST_F(BootFileTest, PrivilegeAndRestartFailuresAreLocatedAndCloseTheToken) {
  struct Case {
    const char* name;
    void (*arrange)();
  } cases[] = {
      {"token", [] { fake::FailCall("OpenProcessToken"); }},
      {"not assigned", [] { fake::SetPrivilegeNotAssigned(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    c.arrange();
    EXPECT_THAT(ErrorOf(EnableShutdownPrivilege), LocatedIn("src/boot/Restart.cpp"));
    EXPECT_FALSE(fake::PrivilegeEnabled());
    EXPECT_EQ(fake::OpenTokens(), 0);
  }
  fake::Reset();
  EXPECT_EQ(ErrorOf(EnableShutdownPrivilege), "");
  EXPECT_TRUE(fake::PrivilegeEnabled());
  EXPECT_EQ(fake::OpenTokens(), 0);

  fake::FailCall("ExitWindowsEx");
  EXPECT_THAT(ErrorOf(RequestRestart), LocatedIn("src/boot/Restart.cpp"));
  EXPECT_FALSE(fake::RestartRequested());
  EXPECT_EQ(ErrorOf(RequestRestart), "");
  EXPECT_THAT(fake::CallsTo("ExitWindowsEx"), ElementsAre("ExitWindowsEx(2, 0)", "ExitWindowsEx(2, 0)"));
  EXPECT_TRUE(fake::RestartRequested());
}

// --- The restore puts back only what this installation's recorded change wrote -----------------

namespace {

const std::string kAddedLine = "E2=\"Added by hand\"\r\n";
// Before the change: a boot loader section without "default".
const std::string kNoDefault = "[boot loader]\r\ntimeout=30\r\n[operating systems]\r\nE0=\"Zero\"\r\nE1=\"One\" /x\r\n";

void EditBoot(const std::function<std::string(const std::string&)>& edit) {
  fake::PutFile(kBoot, edit(*fake::FileBytes(kBoot)));
}

// The calls that wrote to the boot file: each replaces it whole.
std::vector<std::string> BootWrites() {
  std::vector<std::string> writes;
  for (const auto& call : fake::Calls())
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
      {"edited back to the bytes before the change", kOriginal, "E1", [] { fake::PutFile(kBoot, kOriginal); },
       TRestoreOutcome::AlreadyAsBefore, kOriginal, false},
      {"a line added, both values still the change's", kOriginal, "E1",
       [] { EditBoot([](auto t) { return t + kAddedLine; }); }, TRestoreOutcome::ValuesPutBack,
       kOriginal + kAddedLine, true},
      {"a line added, the copy had no default", kNoDefault, "E1",
       [] { EditBoot([](auto t) { return t + kAddedLine; }); }, TRestoreOutcome::ValuesPutBack,
       kNoDefault + kAddedLine, true},
      {"blanks around = by hand, both values still the change's", kOriginal, "E1",
       [] { EditBoot([](auto t) { return Replaced(t, "timeout=0", "timeout = 0"); }); },
       TRestoreOutcome::ValuesPutBack, kOriginal, true},
      {"timeout set by hand", kOriginal, "E1", [=] { fake::PutFile(kBoot, withTimeout5); },
       TRestoreOutcome::DefaultPutBack, Replaced(withTimeout5, "default=E1", "default=E0"), true},
      {"timeout removed by hand", kOriginal, "E1", [=] { fake::PutFile(kBoot, withoutTimeout); },
       TRestoreOutcome::DefaultPutBack, Replaced(withoutTimeout, "default=E1", "default=E0"), true},
      {"default set by hand", kOriginal, "E1", [=] { fake::PutFile(kBoot, defaultByHand); },
       TRestoreOutcome::TimeoutPutBack, kOriginal, true},
      {"both set by hand", kOriginal, "E1", [=] { fake::PutFile(kBoot, bothByHand); }, TRestoreOutcome::ChangedAgain,
       bothByHand, false},
      {"changed back and the last entry deleted by hand", kOriginal, "E1",
       [=] { fake::PutFile(kBoot, lastEntryDeleted); }, TRestoreOutcome::ChangedAgain, lastEntryDeleted, false},
      {"the copy's first bytes", kOriginal, "E1", [] { fake::PutFile(kBoot, kOriginal.substr(0, 20)); },
       TRestoreOutcome::ChangedAgain, kOriginal.substr(0, 20), false},
      {"boot file deleted", kOriginal, "E1", [] { fake::RemoveFile(kBoot); }, TRestoreOutcome::PutBackWhole,
       kOriginal, true},
      // The restore reads the record, the restore copy, then the boot file.
      {"boot file unreadable", kOriginal, "E1", [] { fake::FailCall("ReadFile", 3); },
       TRestoreOutcome::PutBackWhole, kOriginal, true},
  };
}

}  // namespace

class BootFileRuleTest : public BootFileTest {
 protected:
  // Run 1 of the program: the start, the restore copy and the change, as a choice with OK makes them.
  void Change(const std::string& before, const std::string& key) {
    fake::PutFile(kBoot, before);
    fake::PutFile(kMaster, before);
    ASSERT_EQ(StartUp(), "");
    boot.TakeRestoreCopy();
    boot.WriteChange(key);
    ASSERT_EQ(fake::FileBytes(kRestore), before);
    ASSERT_TRUE(fake::FileExists(kRecord));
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
      fake::Reset();
      Change(row.before, row.key);
      if (row.before == kOriginal && row.key == "E1") {
        ASSERT_EQ(fake::FileBytes(kBoot), kChanged);
      }
      row.between();
      fake::ClearCalls();
      const TRestoreOutcome outcome = Restore(undo);
      EXPECT_EQ(fake::PendingFailures(), 0) << "the injected failure did not fire";
      EXPECT_STREQ(NameOf(outcome), NameOf(row.outcome));
      EXPECT_EQ(fake::FileBytes(kBoot), row.bootAfter);
      EXPECT_EQ(!BootWrites().empty(), row.writes) << ::testing::PrintToString(BootWrites());
      EXPECT_FALSE(boot.ChangeWritten());
      EXPECT_THAT(OurFiles(), ElementsAre(kMaster)) << "the restore copy, its record or a scratch file stayed";
      EXPECT_FALSE(fake::FileExists(kBootScratch));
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
      {"the copy byte for byte", [] { fake::PutFile(kBoot, kOriginal); }, TRestoreOutcome::AlreadyAsBefore, kOriginal},
      {"a line added, timeout still 0", [] { EditBoot([](auto t) { return t + kAddedLine; }); },
       TRestoreOutcome::ValuesPutBack, kOriginal + kAddedLine},
      {"timeout set by hand", [=] { fake::PutFile(kBoot, withTimeout5); }, TRestoreOutcome::ChangedAgain, withTimeout5},
      {"boot file deleted", [] { fake::RemoveFile(kBoot); }, TRestoreOutcome::PutBackWhole, kOriginal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    Change(kOriginal, "E1");
    fake::RemoveFile(kRecord);
    fake::AddDirectory(R"(D:\Tools\Boot.Ini.replay.tmp)");  // the earlier version's scratch name, held
    c.between();
    EXPECT_STREQ(NameOf(Restore(false)), NameOf(c.outcome));
    EXPECT_EQ(fake::FileBytes(kBoot), c.bootAfter);
    EXPECT_THAT(OurFiles(), ElementsAre(kMaster));
    EXPECT_FALSE(fake::FileExists(kBootScratch));
  }
}

// A record that is not one of ours proves no change: nothing is written, the copy goes. One that
// cannot be read is kept with the copy, and the next start tries again.
TEST_F(BootFileRuleTest, RecordThatProvesNothing) {
  for (const bool unreadable : {false, true}) {
    SCOPED_TRACE(unreadable ? "unreadable" : "not a record");
    fake::Reset();
    Change(kOriginal, "E1");
    const std::string edited = kChanged + kAddedLine;
    fake::PutFile(kBoot, edited);
    if (unreadable) {
      fake::FailCall("ReadFile");
    } else {
      fake::PutFile(kRecord, fake::FileBytes(kRecord)->substr(0, 40));
    }
    boot = TBootFile(kExe);
    const std::string error = ErrorOf([&] { boot.LocateRestoreCopyAndRestore(); });
    EXPECT_EQ(error, unreadable ? "backup failed: " + kRecord : "");
    EXPECT_EQ(fake::FileBytes(kBoot), edited);
    EXPECT_EQ(fake::FileExists(kRestore), unreadable);
    if (unreadable) {
      EXPECT_EQ(StartUp(), "");
      EXPECT_EQ(fake::FileBytes(kBoot), kOriginal + kAddedLine);
    }
    EXPECT_THAT(OurFiles(), ElementsAre(kMaster));
  }
}

// The profile functions keep the other lines as they stand: the two values are written back through
// them on a scratch copy beside the boot file, "default" first, a value the copy lacks deleted;
// the scratch copy then replaces the boot file whole.
TEST_F(BootFileRuleTest, TheTwoValuesGoBackThroughTheProfileFunctions) {
  Change(kNoDefault, "E1");
  EditBoot([](auto t) { return t + kAddedLine; });
  fake::ClearCalls();
  EXPECT_STREQ(NameOf(boot.UndoChange()), "ValuesPutBack");
  EXPECT_THAT(fake::CallsTo("WritePrivateProfileStringA"),
              ElementsAre("WritePrivateProfileStringA(boot loader, default, (null), " + kBootScratch + ")",
                          "WritePrivateProfileStringA(boot loader, timeout, 30, " + kBootScratch + ")"));
  EXPECT_THAT(fake::CallsTo("ReplaceFileA"), ElementsAre("ReplaceFileA(C:\\Boot.Ini, " + kBootScratch + ", (null), 0)"));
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
      {"copy back's scratch copy refused", kChanged, [] { fake::FailCall("CopyFileA"); }, "backup failed: " + kBoot},
      {"copy back's scratch copy cut short", kChanged,
       [] { fake::FailCall("CopyFileA", 1, 5, fake::FailKind::Partial); }, "backup failed: " + kBoot},
      {"copy back's replace refused", kChanged, [] { fake::FailCall("ReplaceFileA"); }, "backup failed: " + kBoot},
      {"a value refused", edited, [] { fake::FailCall("WritePrivateProfileStringA", 2); },
       "C:\\Boot.Ini に書き込めません"},
      {"a value cut short", edited,
       [] { fake::FailCall("WritePrivateProfileStringA", 1, 5, fake::FailKind::Partial); },
       "C:\\Boot.Ini に書き込めません"},
      {"the values' replace refused", edited, [] { fake::FailCall("ReplaceFileA"); }, "C:\\Boot.Ini に書き込めません"},
  };
  for (const bool undo : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(undo ? "undo: " : "start: ") + c.name);
      fake::Reset();
      Change(kOriginal, "E1");
      fake::PutFile(kBoot, c.bootBefore);
      c.inject();
      const std::string error = ErrorOf([&] {
        if (undo) {
          boot.UndoChange();
        } else {
          boot = TBootFile(kExe);
          boot.LocateRestoreCopyAndRestore();
        }
      });
      EXPECT_EQ(fake::PendingFailures(), 0);
      EXPECT_EQ(error, c.error);
      EXPECT_EQ(fake::FileBytes(kBoot), c.bootBefore);
      EXPECT_TRUE(boot.ChangeWritten()) << "the recorded change is no longer pending";
      EXPECT_THAT(OurFiles(), UnorderedElementsAre(kMaster, kRestore, kRecord));
      EXPECT_FALSE(fake::FileExists(kBootScratch));

      boot = TBootFile(kExe);
      EXPECT_EQ(ErrorOf([&] { boot.LocateRestoreCopyAndRestore(); }), "");
      EXPECT_EQ(fake::FileBytes(kBoot), c.bootBefore == kChanged ? kOriginal : kOriginal + kAddedLine);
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
      {"a folder", [] { fake::AddDirectory(kBootScratch); }, R"(C:\Boot.Ini.tarnwick1.tmp)"},
      {"a read-only file", [] { fake::PutFile(kBootScratch, "left", plat::FILE_ATTRIBUTE_READONLY); }, kBootScratch},
      {"a file that cannot be removed",
       [] {
         fake::PutFile(kBootScratch, "held");
         fake::FailAlways("DeleteFileA");
       },
       R"(C:\Boot.Ini.tarnwick1.tmp)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    fake::PutFile(kBoot, kOriginal);
    fake::PutFile(kMaster, kOriginal);
    ASSERT_EQ(StartUp(), "");
    c.hold();
    fake::ClearCalls();
    boot.TakeRestoreCopy();
    boot.WriteChange("E1");
    EXPECT_EQ(fake::FileBytes(kBoot), kChanged);
    EXPECT_THAT(fake::CallsTo("ReplaceFileA"), ElementsAre("ReplaceFileA(C:\\Boot.Ini, " + c.scratchUsed + ", (null), 0)"));
    fake::ClearFailures();
    EditBoot([](auto t) { return t + kAddedLine; });
    c.hold();
    fake::ClearFailures();
    EXPECT_STREQ(NameOf(Restore(false)), "ValuesPutBack");
    EXPECT_EQ(fake::FileBytes(kBoot), kOriginal + kAddedLine);
  }
}

// A restore copy that cannot be read is never deleted, and nothing is written.
TEST_F(BootFileRuleTest, UnreadableRestoreCopyStaysAndNothingIsWritten) {
  Change(kOriginal, "E1");
  fake::FailCall("ReadFile", 2);  // the record is read first
  fake::ClearCalls();
  EXPECT_EQ(ErrorOf([&] { boot.UndoChange(); }), "backup failed: " + kBoot);
  EXPECT_THAT(BootWrites(), IsEmpty());
  EXPECT_EQ(fake::FileBytes(kRestore), kOriginal);
  EXPECT_TRUE(boot.ChangeWritten());
}

// The state follows the boot file: an undo that put it back is done, even when the restore copy
// then cannot be deleted (a located error says so). The copy left is marked as holding no change,
// so a later hand edit is never judged against it.
TEST_F(BootFileRuleTest, UndoWhoseDeleteFailsHasUndoneTheChange) {
  Change(kOriginal, "E1");
  fake::FailCall("DeleteFileA");
  EXPECT_THAT(ErrorOf([&] { boot.UndoChange(); }), LocatedIn("src/boot/BootFile.cpp"));
  EXPECT_EQ(fake::PendingFailures(), 0);
  EXPECT_EQ(fake::FileBytes(kBoot), kOriginal);
  EXPECT_FALSE(boot.ChangeWritten());
  EXPECT_EQ(fake::FileBytes(kRestore), kOriginal);
  const std::string handEdit = Replaced(kOriginal, "timeout=30", "timeout=0");
  fake::PutFile(kBoot, handEdit);
  fake::ClearCalls();
  EXPECT_EQ(StartUp(), "");
  EXPECT_THAT(BootWrites(), IsEmpty());
  EXPECT_EQ(fake::FileBytes(kBoot), handEdit);
  EXPECT_THAT(OurFiles(), ElementsAre(kMaster));
}

// The master backup is never taken from a boot file that holds a recorded change.
TEST_F(BootFileRuleTest, MasterBackupIsTakenFromTheRestoreCopyWhileAChangeIsRecorded) {
  Change(kOriginal, "E1");
  fake::RemoveFile(kMaster);
  boot = TBootFile(kExe);
  EXPECT_TRUE(boot.TakeMasterBackupIfMissing());
  EXPECT_EQ(fake::FileBytes(kMaster), kOriginal);
  boot.LocateRestoreCopyAndRestore();
  EXPECT_EQ(fake::FileBytes(kBoot), kOriginal);
}

// The record: the key and bytes of each change of one run; anything else proves nothing.
TEST(BootFile_ChangeRecord, ReadsBackWhatWasWrittenAndNothingElse) {
  TChangeRecord record;
  record.changes = {{"E1", kChanged}, {"multi(0)disk(0)rdisk(0)partition(2)\\WINNT", std::string("a\r\n\0b", 5)}};
  const auto back = TChangeRecord::Parse(record.Bytes());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->changes.size(), 2u);
  EXPECT_EQ(back->changes[1].key, record.changes[1].key);
  EXPECT_EQ(back->changes[1].bytes, record.changes[1].bytes);
  EXPECT_TRUE(TChangeRecord::Parse(TChangeRecord{}.Bytes())->changes.empty());
  const std::string whole = record.Bytes();
  for (std::size_t size : {std::size_t{0}, std::size_t{10}, whole.size() - 1})
    EXPECT_FALSE(TChangeRecord::Parse(whole.substr(0, size))) << size;
  EXPECT_FALSE(TChangeRecord::Parse(whole + "x"));
  EXPECT_FALSE(TChangeRecord::Parse(Replaced(whole, "\r\n" + std::to_string(kChanged.size()), "\r\n99")));
}
