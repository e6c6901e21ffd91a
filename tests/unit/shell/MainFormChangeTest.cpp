// Choosing a boot entry: restore copy, confirmation, the two writes, privilege and restart.
#include <algorithm>
#include <map>
#include <ostream>
#include <set>

#include "classlib/IniFiles.h"
#include "platform/Crash.h"
#include "platform/NotifyArea.h"
#include "platform/Platform.h"
#include "platform/Shutdown.h"
#include "unit/Replaced.h"
#include "unit/Transcript.h"
#include "unit/shell/MainFormFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr plat::DWORD kWindowsXP = 0x0A280105;  // build 2600, 5.1
constexpr plat::DWORD kWindows98 = 0xC0000A04;  // 4.10, platform bit set

std::string ReadBootValue(const std::string& section, const std::string& key) {
  return TIniFile(kBootIni).ReadString(section, key, "(none)");
}

// The functions whose failure the program reports or works around: those a sweep fails in turn.
const std::vector<std::string> kFailable = {
    "AdjustTokenPrivileges", "AppendMenuA", "CopyFileA", "CopyIcon", "CreateCompatibleBitmap", "CreateDIBSection",
    "CreateFileA", "CreateFontA", "CreateFontIndirectA", "CreateIconFromResourceEx", "CreateMutexA",
    "CreatePopupMenu", "CreateWindowExA", "DeleteFileA", "DestroyWindow", "ExitWindowsEx", "GetCPInfo", "GetDC",
    "GetFileAttributesA", "GetFileVersionInfoA", "GetFileVersionInfoSizeA", "GetModuleFileNameA",
    "GetPrivateProfileStringA", "LookupPrivilegeValueA", "MessageBoxA", "MoveFileExA", "MultiByteToWideChar",
    "OpenProcessToken", "PostMessageA", "ReadFile", "RegisterClassA", "RegisterWindowMessageA", "ReplaceFileA",
    "SHGetPathFromIDListA", "SetFileAttributesA", "ShellExecuteA", "Shell_NotifyIconA", "TrackPopupMenu",
    "VerQueryValueA", "WriteFile", "WritePrivateProfileStringA"};

// The calls that touch the boot file, its copies and the record. A crash at any other call leaves
// the files as a crash at the next of these does, since every one after it fails.
const std::vector<std::string> kFileCalls = {"CopyFileA",         "MoveFileExA",       "DeleteFileA",
                                             "ReplaceFileA",      "GetFileAttributesA", "SetFileAttributesA",
                                             "CreateFileA",       "ReadFile",          "WriteFile",
                                             "FlushFileBuffers",  "GetPrivateProfileStringA",
                                             "WritePrivateProfileStringA"};

// The function of a recorded call.
std::string Op(const std::string& call) { return call.substr(0, call.find('(')); }

}  // namespace

class MainFormChangeTest : public MainFormTest {
 protected:
  TMainForm* form = nullptr;
  void SetUp() override {
    MainFormTest::SetUp();
    Watch();
  }
  void TearDown() override {
    MainFormTest::TearDown();
    seam::EndTaskbar();  // a failed test leaves no icon to the next
  }
  void Watch() {
    FWatches = seam::WatchNotifyIcons();
    FWatches += seam::WatchShutdown();
  }
  void SetVersion(plat::DWORD version) {
    FVersion = seam::Answer<plat::GetVersion>([version] { return version; });
  }
  seam::Scope FWatches, FVersion;
  // A fresh seam and application with no files, as at the start of a test.
  void Fresh() {
    NewApplication();
    seam::EndTaskbar();
    seam::Reset();
    NoFilesOfOurs();
    Watch();
  }
  void StartOn(plat::DWORD version = kWindowsXP, const std::string& bootFile = kThreeEntries) {
    SetVersion(version);
    form = StartWithBootFile(bootFile);
    ASSERT_THAT(Texts(), IsEmpty());
    seam::ClearCalls();
  }
  static void RecordAll(const std::vector<std::string>& names) {
    for (const auto& name : names) seam::Record(name);
  }
  // The calls that take, confirm, write, restart and show a change, in the order made.
  static void RecordChange() {
    seam::Record<plat::CopyFileA, plat::FlushFileBuffers, plat::MoveFileExA, plat::DeleteFileA, plat::ReplaceFileA,
                 plat::MessageBoxA, plat::SetFileAttributesA,
                 plat::WritePrivateProfileStringA, plat::OpenProcessToken, plat::LookupPrivilegeValueA,
                 plat::AdjustTokenPrivileges, plat::CloseHandle, plat::ExitWindowsEx, plat::Shell_NotifyIconA>();
  }
  static bool TokenOrRestartCalled() {
    return !seam::CallsTo("OpenProcessToken").empty() || !seam::CallsTo("ExitWindowsEx").empty();
  }
};

// A cancelled choice leaves nothing that a later start acts on: its restore copy goes.
TEST_F(MainFormChangeTest, CancelWritesNothingAndLeavesNoRestoreCopy) {
  StartOn();
  seam::Record<plat::OpenProcessToken, plat::ExitWindowsEx>();
  auto boxes = seam::AnswerMessageBoxes(plat::IDCANCEL);
  Press(form->Button2);
  ASSERT_EQ(seam::MessageBoxes().size(), 1u);
  EXPECT_EQ(seam::MessageBoxes()[0].text, "Windows 2000を起動します。よろしいですか。");
  EXPECT_EQ(seam::MessageBoxes()[0].caption, "再起動");
  EXPECT_EQ(seam::MessageBoxes()[0].type, plat::MB_OKCANCEL);
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
  EXPECT_FALSE(seam::FileExists(kRestore));
  EXPECT_FALSE(seam::FileExists(kRecord));
  EXPECT_FALSE(TokenOrRestartCalled());
  EXPECT_FALSE(seam::RestartRequested());
}

TEST_F(MainFormChangeTest, OkWritesTimeoutThenDefaultAndRestartsWithPrivilege) {
  StartOn(kWindowsXP);
  seam::Record<plat::WritePrivateProfileStringA, plat::ExitWindowsEx>();
  Pick(form, "再起動:Windows 2000");
  EXPECT_THAT(seam::CallsTo("WritePrivateProfileStringA"),
              ElementsAre("WritePrivateProfileStringA(boot loader, timeout, 0, C:\\Boot.Ini.tarnwick.tmp)",
                          "WritePrivateProfileStringA(boot loader, default, multi(0)disk(0)rdisk(0)partition(2)\\WINNT, "
                          "C:\\Boot.Ini.tarnwick.tmp)"));
  EXPECT_EQ(ReadBootValue("boot loader", "timeout"), "0");
  EXPECT_EQ(ReadBootValue("boot loader", "default"), "multi(0)disk(0)rdisk(0)partition(2)\\WINNT");
  EXPECT_EQ(ReadBootValue("operating systems", "C:\\"), "Microsoft Windows");
  EXPECT_EQ(seam::FileBytes(kRestore), kThreeEntries);
  EXPECT_TRUE(seam::ShutdownPrivilegeEnabled());
  EXPECT_TRUE(seam::RestartRequested());
  EXPECT_EQ(seam::OpenTokens(), 0);
  EXPECT_THAT(seam::CallsTo("ExitWindowsEx"), ElementsAre("ExitWindowsEx(2, 0)"));
}

// The whole change in order, as Wine's message-sequence tests state theirs: the restore copy (made
// whole under another name, flushed, then moved into place before the boot file is touched), the
// record saying a change is asked for, flushed and moved into place, the confirmation, the two writes on a scratch copy beside the boot file, the record flushed and
// moved into place whole, the scratch copy flushed and replacing the boot file whole, the token
// opened for adjusting, the privilege, the restart, and only then the tip that shows the change.
TEST_F(MainFormChangeTest, ChangeFromTheMenuMakesItsCallsInThisOrder) {
  StartOn(kWindowsXP);
  RecordChange();
  Pick(form, "再起動:Windows 2000");
  EXPECT_THAT(
      seam::Calls(),
      FollowsSteps(Transcript{
          "CopyFileA(C:\\Boot.Ini, C:\\Tools\\Boot.Ini.bak.tmp, 0)", "FlushFileBuffers(h1)",
          "CloseHandle(h1)",  // the restore copy on the disk before its name
          "MoveFileExA(C:\\Tools\\Boot.Ini.bak.tmp, C:\\Tools\\Boot.Ini.bak, 9)",  // replace, write through
          "CloseHandle(h2)",                          // the copy read back for the record
          "FlushFileBuffers(h3)", "CloseHandle(h3)",  // the record, "asked", on the disk before the box
          "MoveFileExA(C:\\Boot.Ini.record.tmp, C:\\Boot.Ini.record, 9)",
          "SetFileAttributesA(C:\\Boot.Ini.record, 34)",  // the boot file's attributes, hidden
          TranscriptStep(::testing::StartsWith("MessageBoxA(h4, ")),  // owned by the main window
          "CopyFileA(C:\\Boot.Ini, C:\\Boot.Ini.tarnwick.tmp, 0)",
          "SetFileAttributesA(C:\\Boot.Ini.tarnwick.tmp, 128)",  // plain, for the profile functions
          "CloseHandle(h5)",                                     // the bytes the change is applied to
          "WritePrivateProfileStringA(boot loader, timeout, 0, C:\\Boot.Ini.tarnwick.tmp)",
          "WritePrivateProfileStringA(boot loader, default, multi(0)disk(0)rdisk(0)partition(2)\\WINNT, "
          "C:\\Boot.Ini.tarnwick.tmp)",
          "CloseHandle(h6)",  // the scratch copy read
          "SetFileAttributesA(C:\\Boot.Ini.record, 128)",  // the record gives up its attributes to be replaced
          "FlushFileBuffers(h7)", "CloseHandle(h7)",       // the record written and flushed
          "MoveFileExA(C:\\Boot.Ini.record.tmp, C:\\Boot.Ini.record, 9)", "SetFileAttributesA(C:\\Boot.Ini.record, 34)",
          "FlushFileBuffers(h8)", "CloseHandle(h8)",  // the scratch copy on the disk before the replace
          // the old file kept aside until the swap is done, then deleted
          "ReplaceFileA(C:\\Boot.Ini, C:\\Boot.Ini.tarnwick.tmp, C:\\Boot.Ini.tarnwick.old, 0, null, null)",
          // Windows keeps the boot file's attributes through the replace; Wine gives it the scratch
          // copy's, which are set back
          Optional("SetFileAttributesA(C:\\Boot.Ini, 32)"),
          "DeleteFileA(C:\\Boot.Ini.tarnwick.old)",
          "OpenProcessToken(h9, 40, ptr)",  // the current process; TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY
          "LookupPrivilegeValueA(null, SeShutdownPrivilege, ptr)",
          "AdjustTokenPrivileges(h10, 0, ptr, 0, null, null)", "CloseHandle(h10)",  // the token
          "ExitWindowsEx(2, 0)",
          "Shell_NotifyIconA(1, ptr)",  // NIM_MODIFY
      }));
  EXPECT_TRUE(seam::ShutdownPrivilegeEnabled()) << "the shutdown privilege alone, enabled";
  EXPECT_EQ(seam::OpenTokens(), 0);
  EXPECT_TRUE(seam::RestartRequested());
  ASSERT_EQ(seam::ShellIcons().size(), 1u);
  EXPECT_STREQ(seam::ShellIcons()[0].szTip, "次回起動: Windows 2000");
}

// A shell too busy to take the new tip neither stops the restart nor hides the change in the menu.
TEST_F(MainFormChangeTest, RefusedTipStillRestartsAndTheMenuShowsTheChange) {
  StartOn(kWindowsXP);
  seam::ClearNotifyCalls();
  seam::Fail<plat::Shell_NotifyIconA>();
  Pick(form, "再起動:Windows 2000");
  EXPECT_EQ(seam::PendingFailures(), 0);
  ASSERT_FALSE(seam::NotifyCalls().empty());
  EXPECT_EQ(seam::NotifyCalls()[0].message, plat::NIM_MODIFY) << "the failure fell on another call than the tip";
  EXPECT_TRUE(seam::RestartRequested());
  EXPECT_THAT(Texts(), ElementsAre(::testing::_, "タスクトレイにアイコンを登録できません。."));
  seam::CancelMenu();
  form->IconRBPopup->Popup(10, 10);
  std::vector<std::string> shown;
  for (const auto& item : seam::ShownMenus().back().items)
    if (item.flags & plat::MF_CHECKED) shown.push_back(item.caption);
  EXPECT_THAT(shown, ElementsAre("再起動:Windows 2000"));
  EXPECT_THAT(VisibleMenu(form), ::testing::Contains("変更を元に戻す"));
}

TEST_F(MainFormChangeTest, WithoutTheFlagRestartIsRequestedDirectly) {
  StartOn(kWindows98);
  seam::Record<plat::OpenProcessToken>();
  Press(form->Button1);
  EXPECT_THAT(seam::CallsTo("OpenProcessToken"), IsEmpty());
  EXPECT_TRUE(seam::RestartRequested());
}

TEST_F(MainFormChangeTest, ButtonAndMenuItemOfOneEntryDoTheSame) {
  StartOn();
  auto boxes = seam::AnswerMessageBoxes(plat::IDCANCEL);
  Press(form->Button3);
  Pick(form, "再起動:Microsoft Windows");
  ASSERT_EQ(seam::MessageBoxes().size(), 2u);
  EXPECT_EQ(seam::MessageBoxes()[0].text, seam::MessageBoxes()[1].text);
  EXPECT_EQ(seam::MessageBoxes()[0].text, "Microsoft Windowsを起動します。よろしいですか。");
}

TEST_F(MainFormChangeTest, EmptyDisplayNameStillAsks) {
  StartOn(kWindowsXP, BootFileWith({"E0=x\"y\""}));
  auto boxes = seam::AnswerMessageBoxes(plat::IDCANCEL);
  Press(form->Button1);
  EXPECT_THAT(Texts(), ElementsAre("を起動します。よろしいですか。"));
}

TEST_F(MainFormChangeTest, EntryRemovedSinceStartIsLocatedAndWritesNothing) {
  StartOn(kWindowsXP, BootFileWith({"E0=\"A\"", "E1=\"B\""}));
  seam::Record<plat::WritePrivateProfileStringA>();
  seam::PutFile(kBootIni, BootFileWith({"E0=\"A\""}));
  Press(form->Button2);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_THAT(Texts()[0], LocatedIn("src/shell/Main.cpp"));
  EXPECT_FALSE(seam::FileExists(kRestore)) << "a choice that wrote nothing left its restore copy";
  EXPECT_THAT(seam::CallsTo("WritePrivateProfileStringA"), IsEmpty());
}

TEST_F(MainFormChangeTest, FailedRestoreCopyAbandonsChangeAndLeavesNoPartialCopy) {
  StartOn();
  seam::Record<plat::GetPrivateProfileStringA>();
  seam::CutShort<plat::CopyFileA>(1, plat::ERROR_ACCESS_DENIED);
  Press(form->Button1);
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_THAT(Texts(), ElementsAre("バックアップファイル(C:\\Tools\\Boot.Ini.bak)の作成に失敗しました。."));
  EXPECT_FALSE(seam::FileExists(kRestore));
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
  EXPECT_THAT(seam::CallsTo("GetPrivateProfileStringA"), IsEmpty());
}

class MainFormRefusedWriteTest : public MainFormChangeTest, public ::testing::WithParamInterface<int> {};

TEST_P(MainFormRefusedWriteTest, NamesTheBootFileAndDoesNotRestart) {
  const int nth = GetParam();
  StartOn();
  seam::Fail<plat::WritePrivateProfileStringA>(nth);
  Press(form->Button1);
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_THAT(Texts(), ElementsAre(::testing::_, "C:\\Boot.Ini に書き込めません."));  // after the confirmation
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries) << "a write refused on the scratch copy reached the boot file";
  EXPECT_FALSE(seam::FileExists(kRestore));
  EXPECT_FALSE(seam::RestartRequested());
}
INSTANTIATE_TEST_SUITE_P(FirstOrSecondWrite, MainFormRefusedWriteTest, ::testing::Values(1, 2));

struct RestartFailure {
  const char* name;
  seam::Scope (*arrange)();
};
class MainFormRestartFailureTest : public MainFormChangeTest, public ::testing::WithParamInterface<RestartFailure> {};

TEST_P(MainFormRestartFailureTest, IsLocatedAndLeavesTheChange) {
  StartOn();
  const seam::Scope arranged = GetParam().arrange();
  Press(form->Button1);
  EXPECT_EQ(seam::PendingFailures(), 0);
  ASSERT_EQ(Texts().size(), 2u);  // the confirmation, then the error
  EXPECT_THAT(Texts()[1], LocatedIn("src/boot/Restart.cpp"));
  EXPECT_EQ(ReadBootValue("boot loader", "timeout"), "0");
  EXPECT_EQ(seam::FileBytes(kRestore), kThreeEntries);
  EXPECT_EQ(seam::OpenTokens(), 0);
  EXPECT_FALSE(seam::RestartRequested());
}
INSTANTIATE_TEST_SUITE_P(Each, MainFormRestartFailureTest,
                         ::testing::Values(RestartFailure{"token",
                                                          [] {
                                                            seam::Fail<plat::OpenProcessToken>();
                                                            return seam::Scope();
                                                          }},
                                           RestartFailure{"notAssigned",
                                                          [] { return seam::AnswerPrivilegeNotAssigned(); }},
                                           RestartFailure{"restart",
                                                          [] {
                                                            seam::Fail<plat::ExitWindowsEx>();
                                                            return seam::Scope();
                                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

// After a written change whose restart failed, another change must keep the first restore copy.
TEST_F(MainFormChangeTest, SecondChangeAfterFailedRestartKeepsOriginalRestoreCopy) {
  StartOn();
  seam::Fail<plat::ExitWindowsEx>();
  Press(form->Button1);
  Press(form->Button2);
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_EQ(seam::FileBytes(kRestore), kThreeEntries);
  EXPECT_EQ(ReadBootValue("boot loader", "default"), "multi(0)disk(0)rdisk(0)partition(2)\\WINNT");

  // The next start gives back the original bytes.
  StartAgain();
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
}

// A hand edit after a cancelled choice belongs in the next choice's restore copy.
TEST_F(MainFormChangeTest, ChoiceAfterACancelTakesAFreshCopy) {
  const std::string edited = kThreeEntries + "C:\\WIN98=\"Edited by hand\"\r\n";
  StartOn();
  auto boxes = seam::AnswerMessageBoxes(plat::IDCANCEL);
  Press(form->Button1);
  seam::PutFile(kBootIni, edited);
  boxes = seam::AnswerMessageBoxes(plat::IDOK);
  Press(form->Button1);
  EXPECT_EQ(seam::FileBytes(kRestore), edited);
  StartAgain();
  EXPECT_EQ(seam::FileBytes(kBootIni), edited);
}

// The usual attributes of a real boot file make it refuse the writes. Neither a Cancel nor the
// refused write may leave a restore copy that blocks the next choice, or that the next start can
// neither put back over the read-only boot file nor delete.
class MainFormReadOnlyTest : public MainFormChangeTest, public ::testing::WithParamInterface<int> {};

TEST_P(MainFormReadOnlyTest, RefusesTheChangeAndLaterStartsRunNormally) {
  constexpr plat::DWORD kBootAttributes =
      plat::FILE_ATTRIBUTE_READONLY | plat::FILE_ATTRIBUTE_HIDDEN | plat::FILE_ATTRIBUTE_SYSTEM;
  const std::string confirmation = "Windows 2000を起動します。よろしいですか。";
  const int answer = GetParam();
  std::vector<std::string> oneChoice = {confirmation};
  if (answer == plat::IDOK) oneChoice.push_back("C:\\Boot.Ini に書き込めません.");

  SetVersion(kWindowsXP);
  seam::PutFile(kBootIni, kThreeEntries, kBootAttributes);
  seam::PutFile(kMaster, kThreeEntries);
  // As the system reports them (Wine adds the archive bit).
  const plat::DWORD arranged = plat::real::GetFileAttributesA(kBootIni.c_str());
  ASSERT_EQ(arranged & kBootAttributes, kBootAttributes);
  form = Start();
  ASSERT_THAT(Texts(), IsEmpty());
  auto boxes = seam::AnswerMessageBoxes(answer);
  std::vector<std::string> expected;
  for (int choice = 0; choice < 2; ++choice) {
    Press(form->Button2);
    expected.insert(expected.end(), oneChoice.begin(), oneChoice.end());
  }
  EXPECT_EQ(Texts(), expected);
  EXPECT_FALSE(seam::RestartRequested());
  EXPECT_FALSE(seam::FileExists(kRestore)) << "a choice that wrote nothing left its restore copy";
  EXPECT_EQ(plat::real::GetFileAttributesA(kBootIni.c_str()), arranged) << "an attribute of the boot file changed";

  form = StartAgain();
  EXPECT_EQ(Texts(), expected) << "the next start showed an error";
  EXPECT_FALSE(seam::FileExists(kRestore));
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
  EXPECT_EQ(plat::real::GetFileAttributesA(kBootIni.c_str()), arranged);
  ASSERT_NE(form->EntryKeys(), nullptr);
  EXPECT_EQ(form->EntryKeys()->Count(), 3);
}
INSTANTIATE_TEST_SUITE_P(CancelOrOk, MainFormReadOnlyTest, ::testing::Values(plat::IDCANCEL, plat::IDOK));

// A change-and-restart cycle: run 1 chooses an entry and confirms, run 2 is the start after the
// restart. Each call of the cycle to the boot file, its copies, the token or the restart fails in
// turn, as found in a run without faults, on a writable and on a read-only boot file (whose copy
// back is refused and compared instead). After each run the boot file holds the original bytes or
// the original with the two values changed in place, and a clean next start gives the original back.
struct SweepRow {
  plat::DWORD bootAttributes;
  int run;  // 1: the change, 2: the next start
  std::string op;
  int nth;  // counted from the start of that run
};

std::ostream& operator<<(std::ostream& out, const SweepRow& row) {
  return out << "run " << row.run << ": " << row.op << " #" << row.nth
             << (row.bootAttributes & 1 ? " (read-only boot file)" : "");
}

class MainFormSweepTest : public MainFormChangeTest {
 protected:
  // A fresh seam with the boot file and the master backup; the given functions recorded.
  void Arrange(plat::DWORD bootAttributes, const std::vector<std::string>& recorded) {
    Fresh();
    SetVersion(kWindowsXP);
    seam::PutFile(kBootIni, kThreeEntries, bootAttributes);
    seam::PutFile(kMaster, kThreeEntries);
    RecordAll(recorded);
  }
  void Run(int run) {
    if (run == 1) {
      Press(Start()->Button2);
    } else {
      StartAgain();
    }
  }
  static void ExpectWhole(const char* when) {
    SCOPED_TRACE(when);
    const auto boot = seam::FileBytes(kBootIni);
    ASSERT_TRUE(boot.has_value());
    if (*boot == kThreeEntries) return;
    EXPECT_EQ(ReadBootValue("boot loader", "timeout"), "0");
    EXPECT_THAT(ReadBootValue("boot loader", "default"),
                ::testing::AnyOf("multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS",
                                 "multi(0)disk(0)rdisk(0)partition(2)\\WINNT"));
    EXPECT_EQ(ReadBootValue("operating systems", "C:\\"), "Microsoft Windows");
    EXPECT_EQ(ReadBootValue("operating systems", "multi(0)disk(0)rdisk(0)partition(2)\\WINNT"),
              "\"Windows 2000\" /fastdetect");
  }
};

TEST_F(MainFormSweepTest, EveryFailureOfTheCycleKeepsTheBootFileWhole) {
  const std::vector<std::string> swept = {"CopyFileA",        "MoveFileExA",        "DeleteFileA",
                                          "GetFileAttributesA", "SetFileAttributesA", "CreateFileA",
                                          "ReadFile",         "GetPrivateProfileStringA", "WritePrivateProfileStringA",
                                          "OpenProcessToken", "AdjustTokenPrivileges", "ExitWindowsEx"};
  std::vector<SweepRow> rows;
  for (plat::DWORD attributes : {plat::FILE_ATTRIBUTE_ARCHIVE, plat::FILE_ATTRIBUTE_READONLY}) {
    Arrange(attributes, swept);
    for (int run = 1; run <= 2; ++run) {
      seam::ClearCalls();
      Run(run);
      std::map<std::string, int> seen;
      for (const auto& call : seam::Calls()) rows.push_back({attributes, run, Op(call), ++seen[Op(call)]});
    }
  }
  for (const char* op : {"SetFileAttributesA", "CreateFileA", "ReadFile", "ExitWindowsEx", "MoveFileExA"})
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const SweepRow& r) { return r.op == op; })) << op;

  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row));
    Arrange(row.bootAttributes, {});
    for (int run = 1; run <= 2; ++run) {
      if (run == row.run) seam::Fail(row.op, row.nth);
      Run(run);
      EXPECT_EQ(seam::PendingFailures(), 0) << "the injected failure did not fire";
      ExpectWhole(run == 1 ? "after the change" : "after the next start");
    }

    seam::ClearFailures();
    StartAgain();
    EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
    EXPECT_FALSE(seam::FileExists(kRestore));
  }
}

// Every call of a change chosen from the icon's menu that can fail (the menu and the tip
// included) fails in turn, and each has its outcome stated here: nothing changed, the change
// written without a restart, or, where the failure only spoils the look, the restart requested.
// A call the change makes that has no row here fails the test.
TEST_F(MainFormSweepTest, EveryFailableCallOfAChangeFromTheIconHasItsOutcome) {
  enum Outcome { Unchanged, WrittenNotRestarted, Restarted };
  // A row names the calls it holds for by what they do: every call whose text starts with `call`
  // or, with `after`, the first such call after the first call that starts with `after`.
  struct Row {
    std::string call;
    std::string after;
    Outcome outcome;
  };
  const std::vector<Row> table = {
      // The menu: no choice reaches the program.
      {"CreatePopupMenu(", "", Unchanged},
      {"AppendMenuA(", "", Unchanged},
      {"TrackPopupMenu(", "", Unchanged},
      // The restore copy, the entry's name, the confirmation, the scratch copy with the two values,
      // the record and the replace: the boot file stays as it was, and so does nothing that a
      // later start acts on.
      {"GetFileAttributesA(C:\\Tools\\Boot.Ini.bak.tmp)", "CopyFileA(C:\\Boot.Ini, C:\\Tools\\Boot.Ini.bak.tmp,",
       Unchanged},  // the restore copy made writable
      // The boot file's attributes, kept by the replace: read once the scratch copy is open to be flushed.
      {"GetFileAttributesA(C:\\Boot.Ini)", "CreateFileA(C:\\Boot.Ini.tarnwick.tmp, 1073741824,", Unchanged},
      {"GetFileAttributesA(", "", Restarted},  // looks for what an earlier run left: none is assumed
      {"CopyFileA(", "", Unchanged},
      {"SetFileAttributesA(", "", Unchanged},
      // The record's attributes (hidden like the boot file): cleared before it is replaced, then set.
      {"SetFileAttributesA(C:\\Boot.Ini.record, ", "", Restarted},
      {"MoveFileExA(", "", Unchanged},
      {"GetPrivateProfileStringA(", "", Unchanged},
      {"MessageBoxA(", "", Unchanged},
      {"WritePrivateProfileStringA(", "", Unchanged},
      {"CreateFileA(", "", Unchanged},
      {"ReadFile(", "", Unchanged},
      {"WriteFile(", "", Unchanged},
      {"ReplaceFileA(", "", Unchanged},
      // The old file kept aside during the replace: one that stays is cleared by the next restore.
      {"DeleteFileA(", "", Restarted},
      // The privilege and the restart.
      {"OpenProcessToken(", "", WrittenNotRestarted},
      {"LookupPrivilegeValueA(", "", WrittenNotRestarted},
      {"AdjustTokenPrivileges(", "", WrittenNotRestarted},
      {"ExitWindowsEx(", "", WrittenNotRestarted},
      // The tip.
      {"Shell_NotifyIconA(", "", Restarted},
  };
  const auto startsWith = [](const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; };
  // The row of each call of a run: one with `after` before one without, the longer `call` first.
  const auto rowsOf = [&](const std::vector<std::string>& run) {
    std::vector<const Row*> rows(run.size(), nullptr);
    for (std::size_t i = 0; i < run.size(); ++i)
      for (const auto& row : table) {
        if (!startsWith(run[i], row.call)) continue;
        if (!row.after.empty()) {
          const auto after =
              std::find_if(run.begin(), run.end(), [&](const auto& c) { return startsWith(c, row.after); });
          const auto first = std::find_if(after, run.end(), [&](const auto& c) { return startsWith(c, row.call); });
          if (after == run.end() || first - run.begin() != static_cast<std::ptrdiff_t>(i)) continue;
        }
        const Row* held = rows[i];
        if (!held || (held->after.empty() && (!row.after.empty() || row.call.size() > held->call.size())))
          rows[i] = &row;
      }
    return rows;
  };
  // As the program receives it: the icon's callback message, whose handler reports what it raises.
  const auto chooseFromIcon = [](TMainForm* form) {
    seam::ChooseMenuCaption("再起動:Windows 2000");
    plat::SendMessageA(CallbackWindow->Handle(), WM_TRAYICON, form->TrayIcon1->IconID(), plat::WM_RBUTTONDOWN);
  };

  Arrange(plat::FILE_ATTRIBUTE_ARCHIVE, {});
  TMainForm* first = Start();
  RecordAll(kFailable);
  chooseFromIcon(first);
  ASSERT_TRUE(seam::RestartRequested());
  const std::vector<std::string> run = seam::Calls();
  const std::vector<const Row*> rows = rowsOf(run);
  std::vector<std::pair<std::string, int>> calls;  // each call's function and count, to fail it alone
  std::map<std::string, int> seen;
  std::set<const Row*> used;
  for (std::size_t i = 0; i < run.size(); ++i) {
    const std::string op = Op(run[i]);
    calls.emplace_back(op, ++seen[op]);
    used.insert(rows[i]);
    EXPECT_NE(rows[i], nullptr) << run[i] << " has no stated outcome";
  }
  for (const auto& row : table) EXPECT_TRUE(used.count(&row)) << row.call << " is not called by the change";

  for (std::size_t at = 0; at < run.size(); ++at) {
    const Row* row = rows[at];
    if (!row) continue;
    const auto& [op, nth] = calls[at];
    SCOPED_TRACE(run[at] + " (" + op + " #" + std::to_string(nth) + ")");
    Arrange(plat::FILE_ATTRIBUTE_ARCHIVE, {});
    TMainForm* form = Start();
    seam::Fail(op, nth);
    chooseFromIcon(form);
    EXPECT_EQ(seam::PendingFailures(), 0) << "the injected failure did not fire";
    ExpectWhole("after the change");

    // The menu as its next opening shows it (a failed menu call leaves the scripted choice unused).
    form->IconRBPopup->OnPopup(form->IconRBPopup);
    std::vector<std::string> checked;
    for (int i = 0; i < form->IconRBPopup->Items()->Count(); ++i) {
      const TMenuItem* item = form->IconRBPopup->Items()->Items(i);
      if (item->Visible && item->Checked) checked.push_back(item->Caption);
    }
    const bool undo = ::testing::Matches(::testing::Contains("変更を元に戻す"))(VisibleMenu(form));
    EXPECT_EQ(seam::RestartRequested(), row->outcome == Restarted);
    if (row->outcome == Unchanged) {
      EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
      EXPECT_FALSE(undo);
      EXPECT_FALSE(seam::FileExists(kRestore)) << "a choice that wrote nothing left its restore copy";
    } else {
      EXPECT_EQ(ReadBootValue("boot loader", "timeout"), "0");
      EXPECT_TRUE(undo) << "the written change is not in the menu";
    }
    if (row->outcome == Restarted) {
      EXPECT_THAT(checked, ElementsAre("再起動:Windows 2000"));
    }
  }
}

// A crash or power loss between any two calls of the change or of the restore at the next start:
// the boot file is then the old file or the changed one, whole, and the start after it puts the
// old file back or leaves it, by its row, with nothing of the change left behind. After a power
// loss whatever was written and not flushed reads as zeros: a flush missing before a file is
// trusted (the restore copy, the record, the scratch copy before it replaces the boot file) shows.
TEST_F(MainFormSweepTest, CrashBetweenAnyTwoCallsLeavesTheOldOrTheChangedFile) {
  const auto changed = [] {
    return Replaced(Replaced(kThreeEntries, "timeout=30", "timeout=0"),
                    "default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS",
                    "default=multi(0)disk(0)rdisk(0)partition(2)\\WINNT");
  }();
  // The runs without a crash: how many calls to the files each makes.
  int calls[3] = {};
  Arrange(plat::FILE_ATTRIBUTE_ARCHIVE, kFileCalls);
  TMainForm* first = Start();
  seam::ClearCalls();
  Press(first->Button2);
  calls[1] = static_cast<int>(seam::Calls().size());
  ASSERT_EQ(seam::FileBytes(kBootIni), changed);
  seam::ClearCalls();
  StartAgain();
  calls[2] = static_cast<int>(seam::Calls().size());
  ASSERT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
  ASSERT_GT(calls[1], 10);
  ASSERT_GT(calls[2], 10);

  for (const seam::TCrash kind : {seam::TCrash::ProgramEnds, seam::TCrash::PowerLoss})
  for (int run = 1; run <= 2; ++run) {
    for (int nth = 1; nth <= calls[run]; ++nth) {
      SCOPED_TRACE("run " + std::to_string(run) + (kind == seam::TCrash::PowerLoss ? ", power lost" : ", crash") +
                   " at call " + std::to_string(nth));
      Arrange(plat::FILE_ATTRIBUTE_ARCHIVE, kFileCalls);
      TMainForm* form = Start();
      if (run == 2) Press(form->Button2);
      seam::CrashAt(nth, kind);
      try {  // what the program does after the crash does not matter: every call to the files fails
        if (run == 1) {
          Press(form->Button2);
        } else {
          StartAgain();
        }
      } catch (...) {
      }
      EXPECT_TRUE(seam::Crashed()) << "the crash did not happen";
      seam::ClearFailures();
      EXPECT_THAT(seam::FileBytes(kBootIni), ::testing::Optional(::testing::AnyOf(kThreeEntries, changed)));

      StartAgain();
      EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
      EXPECT_FALSE(seam::FileExists(kRestore));
      EXPECT_FALSE(seam::FileExists(kRecord));
      for (const auto& path : seam::ListFiles("C:\\"))
        EXPECT_NE(path.rfind("C:\\Boot.Ini.", 0), 0u) << path << " left beside the boot file";
    }
  }
}

// A restore copy that breaks off and whose piece cannot be deleted either never carries the
// trusted name, so the next start has nothing to put back over the boot file.
TEST_F(MainFormSweepTest, BrokenRestoreCopyWhosePieceStaysIsNeverPutBack) {
  Arrange(plat::FILE_ATTRIBUTE_ARCHIVE, {});
  TMainForm* first = Start();
  seam::CutShort<plat::CopyFileA>(1, plat::ERROR_ACCESS_DENIED);
  seam::Fail<plat::DeleteFileA>();
  Press(first->Button2);
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_THAT(Texts(), ElementsAre("バックアップファイル(C:\\Tools\\Boot.Ini.bak)の作成に失敗しました。."));
  EXPECT_FALSE(seam::FileExists(kRestore));
  StartAgain();
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
}

// A copy back that breaks off part-way breaks off on the scratch copy: the boot file keeps the
// change, whole, and the next start puts the kept restore copy back.
TEST_F(MainFormChangeTest, PartialCopyBackIsRepairedByTheNextStart) {
  StartOn();
  Press(form->Button2);
  const auto changed = seam::FileBytes(kBootIni);
  seam::CutShort<plat::CopyFileA>(1, plat::ERROR_ACCESS_DENIED);
  StartAgain();
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_EQ(seam::FileBytes(kBootIni), changed);
  EXPECT_EQ(seam::FileBytes(kRestore), kThreeEntries);

  StartAgain();
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
  EXPECT_FALSE(seam::FileExists(kRestore));
}

// A restart that another program refuses leaves the program running on a changed boot file: the
// change is shown and can be taken back.
class MainFormPendingTest : public MainFormChangeTest {
 protected:
  // Items of the menu as last shown, a check mark written as "[x] ".
  static std::vector<std::string> LastMenu() {
    std::vector<std::string> captions;
    for (const auto& item : seam::ShownMenus().back().items)
      captions.push_back(item.caption == "-" ? "-" : ((item.flags & plat::MF_CHECKED) ? "[x] " : "") + item.caption);
    return captions;
  }
  void OpenMenu() {
    seam::CancelMenu();
    form->IconRBPopup->Popup(10, 10);
  }
};

TEST_F(MainFormPendingTest, ChangeIsShownUntilUndoneAndTheNextChoiceTakesAFreshCopy) {
  StartOn();
  Pick(form, "再起動:Windows 2000");
  ASSERT_TRUE(seam::RestartRequested());
  OpenMenu();
  EXPECT_THAT(LastMenu(), ElementsAre("スタートアップに登録", "Boot.ini の編集", "-", "再起動:Microsoft Windows XP Professional",
                                      "[x] 再起動:Windows 2000", "再起動:Microsoft Windows", "変更を元に戻す", "-",
                                      "最新版ダウンロード", "バージョン情報", "常駐終了"));
  EXPECT_EQ(form->TrayIcon1->TipHelp(), "次回起動: Windows 2000");
  ASSERT_EQ(seam::ShellIcons().size(), 1u);
  EXPECT_STREQ(seam::ShellIcons()[0].szTip, "次回起動: Windows 2000");  // what the shell shows

  Pick(form, "変更を元に戻す");
  EXPECT_EQ(NewTexts().back(), "C:\\Boot.Ini を元に戻しました。");
  EXPECT_EQ(seam::MessageBoxes().back().caption, "Tarnwick 2000");
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
  EXPECT_FALSE(seam::FileExists(kRestore));
  EXPECT_EQ(form->TrayIcon1->TipHelp(), "Tarnwick2000");
  EXPECT_STREQ(seam::ShellIcons()[0].szTip, "Tarnwick2000");
  OpenMenu();
  EXPECT_THAT(LastMenu(), ElementsAre("スタートアップに登録", "Boot.ini の編集", "-", "再起動:Microsoft Windows XP Professional",
                                      "再起動:Windows 2000", "再起動:Microsoft Windows", "-", "最新版ダウンロード",
                                      "バージョン情報", "常駐終了"));

  // A hand edit after the undo belongs in the next restore copy.
  const std::string edited = kThreeEntries + "C:\\WIN98=\"Edited\"\r\n";
  seam::PutFile(kBootIni, edited);
  Press(form->Button3);
  EXPECT_EQ(seam::FileBytes(kRestore), edited);
  EXPECT_EQ(form->TrayIcon1->TipHelp(), "次回起動: Microsoft Windows");
}

TEST_F(MainFormPendingTest, FailedUndoSaysSoAndTheChangeStaysPending) {
  StartOn();
  Press(form->Button2);
  NewTexts();
  seam::Fail<plat::CopyFileA>();  // the restore copy to the scratch copy
  Pick(form, "変更を元に戻す");
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_THAT(NewTexts(), ElementsAre("バックアップファイル(C:\\Boot.Ini)の作成に失敗しました。."));
  EXPECT_EQ(ReadBootValue("boot loader", "timeout"), "0");
  EXPECT_EQ(seam::FileBytes(kRestore), kThreeEntries);
  EXPECT_EQ(form->TrayIcon1->TipHelp(), "次回起動: Windows 2000");
  OpenMenu();
  EXPECT_THAT(LastMenu(), ::testing::Contains("変更を元に戻す"));

  Pick(form, "変更を元に戻す");  // works once the copy goes through
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
}

TEST_F(MainFormPendingTest, TipIsCutBetweenCharacters) {
  // "次回起動: " is 10 bytes; 51 more bytes put 表's lead byte last of the 62 the tip holds.
  const std::string name = std::string(51, 'A') + "表示";
  StartOn(kWindowsXP, BootFileWith({"E0=\"" + name + "\""}));
  Press(form->Button1);
  EXPECT_EQ(form->TrayIcon1->TipHelp(), "次回起動: " + std::string(51, 'A'));
  ASSERT_EQ(seam::ShellIcons().size(), 1u);
  EXPECT_EQ(seam::ShellIcons()[0].szTip, "次回起動: " + std::string(51, 'A'));
}

// Explorer ends and starts again while a change is pending: the icon comes back with the change's
// tip, and its menu, opened from the icon, shows the change and takes it back.
TEST_F(MainFormPendingTest, AfterATaskbarRestartTheIconShowsTheChangeAndItsMenuUndoesIt) {
  StartOn();
  Pick(form, "再起動:Windows 2000");
  ASSERT_TRUE(seam::RestartRequested());
  seam::EndTaskbar();
  plat::PostMessageA(plat::HWND_BROADCAST, plat::RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  Application->ProcessMessages();
  ASSERT_EQ(seam::ShellIcons().size(), 1u);
  const plat::NOTIFYICONDATAA back = seam::ShellIcons()[0];
  EXPECT_STREQ(back.szTip, "次回起動: Windows 2000");
  auto rightClick = [&] { plat::SendMessageA(back.hWnd, back.uCallbackMessage, back.uID, plat::WM_RBUTTONDOWN); };
  seam::CancelMenu();
  rightClick();
  EXPECT_THAT(LastMenu(), ElementsAre("スタートアップに登録", "Boot.ini の編集", "-", "再起動:Microsoft Windows XP Professional",
                                      "[x] 再起動:Windows 2000", "再起動:Microsoft Windows", "変更を元に戻す", "-",
                                      "最新版ダウンロード", "バージョン情報", "常駐終了"));
  seam::ChooseMenuCaption("変更を元に戻す");
  rightClick();
  EXPECT_EQ(NewTexts().back(), "C:\\Boot.Ini を元に戻しました。");
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
  EXPECT_STREQ(seam::ShellIcons().at(0).szTip, "Tarnwick2000");
}

// The mark that keeps the first restore copy is set by a write that went through, not before it:
// after a refused write the next choice copies the boot file afresh, hand edits included.
TEST_F(MainFormPendingTest, RefusedWriteDoesNotKeepTheOldRestoreCopy) {
  SetVersion(kWindowsXP);
  seam::PutFile(kBootIni, kThreeEntries, plat::FILE_ATTRIBUTE_READONLY);
  seam::PutFile(kMaster, kThreeEntries);
  form = Start();
  Press(form->Button2);
  EXPECT_THAT(NewTexts(), ElementsAre(::testing::_, "C:\\Boot.Ini に書き込めません."));
  OpenMenu();
  EXPECT_THAT(LastMenu(), ::testing::Not(::testing::Contains("変更を元に戻す")));

  const std::string edited = kThreeEntries + "C:\\WIN98=\"Edited\"\r\n";
  seam::PutFile(kBootIni, edited);  // read-only cleared, then edited by hand
  Press(form->Button2);
  ASSERT_TRUE(seam::RestartRequested());
  StartAgain();
  EXPECT_EQ(seam::FileBytes(kBootIni), edited);
}

TEST_F(MainFormPendingTest, ConfirmationThatCannotBeShownChangesNothing) {
  StartOn();
  seam::Record<plat::WritePrivateProfileStringA, plat::OpenProcessToken, plat::ExitWindowsEx>();
  seam::Fail<plat::MessageBoxA>();
  Press(form->Button2);
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_THAT(seam::CallsTo("WritePrivateProfileStringA"), IsEmpty());
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
  EXPECT_FALSE(TokenOrRestartCalled());
}
