// Choosing a boot entry: restore copy, confirmation, the two writes, privilege and restart.
#include "classlib/IniFiles.h"
#include "platform/Platform.h"
#include "unit/MainFormFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Versions in GetVersion's layout: low byte major, next byte minor, high word build, top bit set
// on the Windows 9x line. 0x0A280105 gives 0x0A28 = 2600, major 5, minor 1.
constexpr plat::DWORD kWindows2000 = 0x08930005;  // build 2195, 5.0
constexpr plat::DWORD kWindowsXP = 0x0A280105;    // build 2600, 5.1
constexpr plat::DWORD kWindows98 = 0xC0000A04;    // 4.10, platform bit set

// The default "(none)" tells a missing key from one whose value is empty.
std::string ReadBootValue(const std::string& section, const std::string& key) {
  return TIniFile(kBootIni).ReadString(section, key, "(none)");
}

}  // namespace

class MainFormChangeTest : public MainFormTest {
 protected:
  TMainForm* form = nullptr;
  // The version is set before the start so that the whole run sees one system. The start must be
  // silent, because the tests count message boxes from zero, and its calls are cleared so that
  // CallsTo lists only what the choice itself does.
  void StartOn(plat::DWORD version = kWindowsXP, const std::string& bootFile = kThreeEntries) {
    fake::SetVersion(version);
    form = StartWithBootFile(bootFile);
    ASSERT_THAT(Texts(), IsEmpty());
    fake::ClearCalls();
  }
  // Recorded calls carry their arguments, as in "ExitWindowsEx(2, 0)", so the names are matched as
  // prefixes.
  bool TokenOrRestartCalled() {
    for (const auto& call : fake::Calls())
      if (call.rfind("OpenProcessToken", 0) == 0 || call.rfind("ExitWindowsEx", 0) == 0) return true;
    return false;
  }
};

TEST_F(MainFormChangeTest, VersionTestAsksForPrivilegeOnEveryNtSystem) {
  struct Case {
    plat::DWORD version;
    bool needsPrivilege;
  } cases[] = {
      {0x05650004, true},   // NT 4.0
      {kWindows2000, true},  // 5.0
      {kWindowsXP, true},    // 5.1
      {0x0ECE0205, true},    // Server 2003, 5.2
      {0x1DB10106, true},    // 7, 6.1
      {0xC0000004, false},   // 95
      {kWindows98, false},   // 98
      {0xC0005A04, false},   // Me, 4.90
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // Each row gets its own fake and application. Tearing down first pairs with the SetUp that
    // gtest ran before the body, and its own TearDown closes the last row.
    TearDown();
    SetUp();
    fake::SetVersion(c.version);
    EXPECT_EQ(StartWithBootFile(kThreeEntries)->NeedShutdownPrivilege(), c.needsPrivilege);
  }
}

// The restore copy is taken before the question is asked. StartOn puts no such file, so the copy
// found after Cancel comes from this choice.
TEST_F(MainFormChangeTest, CancelWritesNothingButKeepsFreshRestoreCopy) {
  StartOn();
  // Answers are queued ahead, because the box opens and closes inside the click.
  fake::AnswerMessageBox(plat::IDCANCEL);
  Press(form->Button2);
  ASSERT_EQ(fake::MessageBoxes().size(), 1u);
  EXPECT_EQ(fake::MessageBoxes()[0].text, "Windows 2000を起動します。よろしいですか。");
  EXPECT_EQ(fake::MessageBoxes()[0].caption, "再起動");
  EXPECT_EQ(fake::MessageBoxes()[0].type, plat::MB_OKCANCEL);
  EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries);
  EXPECT_EQ(fake::FileBytes(kRestore), kThreeEntries);
  EXPECT_FALSE(TokenOrRestartCalled());
}

// No answer is queued here, yet the change goes through: the fake's box counts as OK unless told
// otherwise.
TEST_F(MainFormChangeTest, OkWritesTimeoutThenDefaultAndRestartsWithPrivilege) {
  StartOn(kWindowsXP);
  Pick(form, "再起動:Windows 2000");
  // The order matters when the second write fails: the file then has timeout 0 with the old
  // default, a state the fault tests below accept.
  EXPECT_THAT(fake::CallsTo("WritePrivateProfileStringA"),
              ElementsAre("WritePrivateProfileStringA(boot loader, timeout, 0, C:\\Boot.Ini)",
                          "WritePrivateProfileStringA(boot loader, default, multi(0)disk(0)rdisk(0)partition(2)\\WINNT, "
                          "C:\\Boot.Ini)"));
  EXPECT_EQ(ReadBootValue("boot loader", "timeout"), "0");
  EXPECT_EQ(ReadBootValue("boot loader", "default"), "multi(0)disk(0)rdisk(0)partition(2)\\WINNT");
  // The profile functions strip quotes that enclose a whole value, so the name comes back bare.
  EXPECT_EQ(ReadBootValue("operating systems", "C:\\"), "Microsoft Windows");
  EXPECT_EQ(fake::FileBytes(kRestore), kThreeEntries);
  EXPECT_TRUE(fake::PrivilegeEnabled());
  EXPECT_TRUE(fake::RestartRequested());
  // The token opened for the privilege must be closed again, even though a restart follows.
  EXPECT_EQ(fake::OpenTokens(), 0);
  EXPECT_THAT(fake::CallsTo("ExitWindowsEx"), ElementsAre("ExitWindowsEx(2, 0)"));
}

// On the 9x line there is no privilege to ask for, so the token step is skipped and the restart
// must still come.
TEST_F(MainFormChangeTest, WithoutTheFlagRestartIsRequestedDirectly) {
  StartOn(kWindows98);
  Press(form->Button1);
  EXPECT_THAT(fake::CallsTo("OpenProcessToken"), IsEmpty());
  EXPECT_TRUE(fake::RestartRequested());
}

TEST_F(MainFormChangeTest, ButtonAndMenuItemOfOneEntryDoTheSame) {
  StartOn();
  fake::AnswerMessageBox(plat::IDCANCEL);
  // One answer for each of the two ways in. Both boxes must name the same entry.
  fake::AnswerMessageBox(plat::IDCANCEL);
  Press(form->Button3);
  Pick(form, "再起動:Microsoft Windows");
  ASSERT_EQ(fake::MessageBoxes().size(), 2u);
  EXPECT_EQ(fake::MessageBoxes()[0].text, fake::MessageBoxes()[1].text);
}

TEST_F(MainFormChangeTest, EmptyDisplayNameStillAsks) {
  // The value x"y" gives an empty display name, so the question is the fixed wording with nothing
  // in front of it.
  StartOn(kWindowsXP, BootFileWith({"E0=x\"y\""}));
  fake::AnswerMessageBox(plat::IDCANCEL);
  Press(form->Button1);
  EXPECT_THAT(Texts(), ElementsAre("を起動します。よろしいですか。"));
}

TEST_F(MainFormChangeTest, EntryRemovedSinceStartIsLocatedAndWritesNothing) {
  StartOn(kWindowsXP, BootFileWith({"E0=\"A\"", "E1=\"B\""}));
  // The form still offers E1 from the start, but the file no longer has it. The choice must fail
  // on the file as it is now, before asking: the only box is the error. The restore copy comes
  // earlier still, so it already holds the shortened file.
  fake::PutFile(kBootIni, BootFileWith({"E0=\"A\""}));
  Press(form->Button2);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_THAT(Texts()[0], LocatedIn("src/boot/MainRestart.cpp"));
  EXPECT_EQ(fake::FileBytes(kRestore), BootFileWith({"E0=\"A\""}));
  EXPECT_THAT(fake::CallsTo("WritePrivateProfileStringA"), IsEmpty());
}

TEST_F(MainFormChangeTest, FailedRestoreCopyAbandonsChangeAndLeavesNoPartialCopy) {
  StartOn();
  // The first copy from here on fails with error 5 after writing part of the target, so the
  // program has a broken file to remove, not just a missing one.
  fake::FailCall("CopyFileA", 1, 5, fake::FailKind::Partial);
  Press(form->Button1);
  EXPECT_THAT(Texts(), ElementsAre("バックアップファイル(D:\\Tools\\Boot.Ini.bak)の作成に失敗しました。."));
  EXPECT_FALSE(fake::FileExists(kRestore));
  EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries);
  // Without a restore copy the choice must stop before it even reads the entry, let alone writes.
  EXPECT_THAT(fake::CallsTo("GetPrivateProfileStringA"), IsEmpty());
}

TEST_F(MainFormChangeTest, RefusedWriteNamesTheBootFile) {
  for (int nth : {1, 2}) {
    SCOPED_TRACE(nth);
    TearDown();
    SetUp();
    StartOn();
    fake::FailCall("WritePrivateProfileStringA", nth);
    Press(form->Button1);
    EXPECT_THAT(Texts(), ElementsAre(::testing::_, "C:\\Boot.Ini に書き込めません."));  // after the confirmation
    // With nth 1 the timeout write is refused and 30 stays. With nth 2 the timeout is already
    // written as 0 and the default is refused. Neither may lead to a restart.
    EXPECT_EQ(ReadBootValue("boot loader", "timeout"), nth == 1 ? "30" : "0");
    EXPECT_FALSE(fake::RestartRequested());
  }
}

TEST_F(MainFormChangeTest, PrivilegeAndRestartFailuresAreLocatedAndLeaveTheChange) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing. It is called after
    // StartOn, since the SetUp before it starts from a fresh fake.
    void (*arrange)();
    bool tokenLeftOpen;
  } cases[] = {
      {"token", [] { fake::FailCall("OpenProcessToken"); }, false},
      {"not assigned", [] { fake::SetPrivilegeNotAssigned(true); }, false},
      {"restart", [] { fake::FailCall("ExitWindowsEx"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartOn();
    c.arrange();
    Press(form->Button1);
    ASSERT_EQ(Texts().size(), 2u);  // the confirmation, then the error
    EXPECT_THAT(Texts()[1], LocatedIn("src/boot/MainRestart.cpp"));
    // The writes come before the privilege and the restart, so a failure there leaves the change
    // in the file and the restore copy beside it for a later start.
    EXPECT_EQ(ReadBootValue("boot loader", "timeout"), "0");
    EXPECT_EQ(fake::FileBytes(kRestore), kThreeEntries);
    EXPECT_EQ(fake::OpenTokens(), 0);
  }
}

// After a written change whose restart failed, another change must keep the first restore copy.
TEST_F(MainFormChangeTest, SecondChangeAfterFailedRestartKeepsOriginalRestoreCopy) {
  // The first choice leaves timeout 0 in the boot file. If the second copied that file, the
  // restore copy would hold the changed text and the original would be lost.
  StartOn();
  fake::FailCall("ExitWindowsEx");
  Press(form->Button1);
  Press(form->Button2);
  EXPECT_EQ(fake::FileBytes(kRestore), kThreeEntries);
  EXPECT_EQ(ReadBootValue("boot loader", "default"), "multi(0)disk(0)rdisk(0)partition(2)\\WINNT");

  // The next start gives back the original bytes.
  const auto changed = *fake::FileBytes(kBootIni);
  // The changed bytes were saved above because the fresh fake starts without them. The three files
  // are then put back as the failed restart left them, the master included so that this is not a
  // first start.
  TearDown();
  SetUp();
  fake::PutFile(kBootIni, changed);
  fake::PutFile(kMaster, kThreeEntries);
  fake::PutFile(kRestore, kThreeEntries);
  Start();
  EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries);
}

// The counterpart of the test above: after a Cancel nothing of the program's is in the boot file,
// so the next choice must replace the old copy, or a later restore would undo the user's edit.
TEST_F(MainFormChangeTest, CancelledChangesStillTakeAFreshCopy) {
  StartOn();
  fake::AnswerMessageBox(plat::IDCANCEL);
  Press(form->Button1);
  fake::PutFile(kBootIni, BootFileWith({"E0=\"edited by hand\""}));
  fake::AnswerMessageBox(plat::IDCANCEL);
  Press(form->Button1);
  EXPECT_EQ(fake::FileBytes(kRestore), BootFileWith({"E0=\"edited by hand\""}));
}

// The usual attributes of a real boot file make it refuse the writes. Neither a Cancel nor the
// refused write may leave a restore copy that blocks the next choice, or that the next start can
// neither put back over the read-only boot file nor delete.
TEST_F(MainFormChangeTest, ReadOnlyBootFileRefusesTheChangeAndLaterStartsRunNormally) {
  constexpr plat::DWORD kBootAttributes =
      plat::FILE_ATTRIBUTE_READONLY | plat::FILE_ATTRIBUTE_HIDDEN | plat::FILE_ATTRIBUTE_SYSTEM;
  const std::string confirmation = "Windows 2000を起動します。よろしいですか。";
  struct Case {
    const char* name;
    int answer;
    std::vector<std::string> texts;  // of one choice
  } cases[] = {
      {"cancel", plat::IDCANCEL, {confirmation}},
      {"ok", plat::IDOK, {confirmation, "C:\\Boot.Ini に書き込めません."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    fake::SetVersion(kWindowsXP);
    fake::PutFile(kBootIni, kThreeEntries, kBootAttributes);
    fake::PutFile(kMaster, kThreeEntries);
    form = Start();
    ASSERT_THAT(Texts(), IsEmpty());
    std::vector<std::string> expected;
    // The second choice shows whether the copy left by the first one gets in the way.
    for (int choice = 0; choice < 2; ++choice) {
      fake::AnswerMessageBox(c.answer);
      Press(form->Button2);
      expected.insert(expected.end(), c.texts.begin(), c.texts.end());
    }
    EXPECT_EQ(Texts(), expected);
    EXPECT_FALSE(fake::RestartRequested());
    EXPECT_EQ(fake::FileBytes(kRestore), kThreeEntries);
    // CopyFile carries attributes over, so the read-only bit has to be taken off the copy for it
    // to be deleted later. A missing file fails this check too, since its attributes read as all
    // bits set.
    EXPECT_EQ(plat::GetFileAttributesA(kRestore.c_str()) & plat::FILE_ATTRIBUTE_READONLY, 0u);

    // Only the application is replaced. The fake keeps its files and its message boxes, so Texts()
    // still has to equal the boxes of the two choices.
    DoneApplication();
    MainForm = nullptr;
    Application = new TApplication(nullptr);
    form = Start();
    EXPECT_EQ(Texts(), expected) << "the next start showed an error";
    EXPECT_FALSE(fake::FileExists(kRestore));
    EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries);
    EXPECT_EQ(plat::GetFileAttributesA(kBootIni.c_str()), kBootAttributes);
    ASSERT_NE(form->EntryKeys(), nullptr);
    EXPECT_EQ(form->EntryKeys()->Count(), 3);
  }
}

// Every file operation of a change-and-restart cycle fails in turn (run 1 chooses an entry, run 2
// is the start after the restart). After each run the boot file holds the original bytes or the
// original with the two values changed in place, and a clean third start gives the original back.
TEST_F(MainFormChangeTest, FaultInjectionKeepsTheBootFileWholeAcrossTheCycle) {
  // An ASSERT leaves only the lambda, so the caller goes on to the next run. Original bytes pass
  // at once; anything else must have timeout 0.
  auto checkWhole = [](const char* when) {
    SCOPED_TRACE(when);
    const auto boot = fake::FileBytes(kBootIni);
    ASSERT_TRUE(boot.has_value());
    if (*boot == kThreeEntries) return;
    EXPECT_EQ(ReadBootValue("boot loader", "timeout"), "0");
    // The first value is the old default, left when only the second write failed; the other is the
    // entry that Button2 chooses.
    EXPECT_THAT(ReadBootValue("boot loader", "default"),
                ::testing::AnyOf("multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS",
                                 "multi(0)disk(0)rdisk(0)partition(2)\\WINNT"));
    EXPECT_EQ(ReadBootValue("operating systems", "C:\\"), "Microsoft Windows");
    // These quotes enclose only part of the value, so they are not stripped.
    EXPECT_EQ(ReadBootValue("operating systems", "multi(0)disk(0)rdisk(0)partition(2)\\WINNT"),
              "\"Windows 2000\" /fastdetect");
  };
  // The armed failure survives along with the files, so its count runs on from the choice into the
  // next start.
  auto nextRun = [this] {
    DoneApplication();
    MainForm = nullptr;
    Application = new TApplication(nullptr);
    return Start();
  };

  const char* operations[] = {"CopyFileA", "DeleteFileA", "WritePrivateProfileStringA"};
  for (const char* op : operations) {
    for (int nth = 1; nth <= 3; ++nth) {
      SCOPED_TRACE(std::string(op) + " #" + std::to_string(nth));
      TearDown();
      SetUp();
      fake::SetVersion(kWindowsXP);
      fake::PutFile(kBootIni, kThreeEntries);
      fake::PutFile(kMaster, kThreeEntries);
      // Armed before the first start, so calls made there count as well.
      fake::FailCall(op, nth);

      TMainForm* form = Start();
      Press(form->Button2);
      checkWhole("after the change");
      nextRun();
      checkWhole("after the next start");

      // An nth call that never came would otherwise still be waiting to spoil the clean start.
      fake::ClearFailures();
      nextRun();
      EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries);
      EXPECT_FALSE(fake::FileExists(kRestore));
    }
  }
}

// A copy-back that breaks off part-way leaves the boot file damaged until the next start, which
// puts the kept restore copy back.
TEST_F(MainFormChangeTest, PartialCopyBackIsRepairedByTheNextStart) {
  StartOn();
  Press(form->Button2);
  DoneApplication();
  MainForm = nullptr;
  Application = new TApplication(nullptr);
  // Armed only after the change, whose own copy has already been made, so the copy that breaks off
  // is the one back over the boot file.
  fake::FailCall("CopyFileA", 1, 5, fake::FailKind::Partial);
  Start();
  // The copy may be deleted only once the boot file is whole, as it is now the source for the
  // repair.
  EXPECT_EQ(fake::FileBytes(kRestore), kThreeEntries);

  DoneApplication();
  MainForm = nullptr;
  Application = new TApplication(nullptr);
  Start();
  EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries);
  EXPECT_FALSE(fake::FileExists(kRestore));
}
