// Start-up of the main window: backups, restore, entry list, and the resident commands.
#include "classlib/IniFiles.h"
#include "unit/MainFormFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The boot file is the one file the test puts in place, so start-up has to make the master copy
// itself and says so in one message. The form also learns the path of the restore copy, and the
// first button takes the name of the first entry.
TEST_F(MainFormTest, FirstStartSaysWhereTheMasterBackupIsAndLaterStartsSayNothing) {
  fake::PutFile(kBootIni, kThreeEntries);
  TMainForm* form = Start();
  EXPECT_EQ(fake::FileBytes(kMaster), kThreeEntries);
  EXPECT_THAT(NewTexts(), ElementsAre("初回起動ですので、現在の C:\\Boot.Ini を D:\\Tools\\Boot.Ini.master.bak にバックアップしました。"));
  EXPECT_EQ(fake::MessageBoxes()[0].caption, "Tarnwick 2000");
  EXPECT_EQ(form->RestoreCopyPath(), kRestore);
  EXPECT_EQ(form->Button1->Caption(), "Microsoft Windows XP Professional");

  // The master copy now exists, so the second start has nothing to report. The pointer is taken
  // again because the checks below are about the form of that start.
  form = StartAgain();
  EXPECT_THAT(NewTexts(), IsEmpty());
  EXPECT_EQ(form->EntryKeys()->Count(), 3);
}

namespace {

// The sample file with the change to its second entry written, as a choice with OK leaves it.
void PutChangedSample() {
  // The whole file goes in first and the two keys are then changed through the ini class, so the
  // operating systems section keeps its three entries.
  fake::PutFile(kBootIni, kThreeEntries);
  TIniFile bootIni(kBootIni);
  bootIni.WriteString("boot loader", "timeout", "0");
  bootIni.WriteString("boot loader", "default", "multi(0)disk(0)rdisk(0)partition(2)\\WINNT");
}

}  // namespace

// A restore copy on disk means that a change is still to be undone. Start-up copies it back over
// the boot file before it reads the entries. The comparison takes in the whole file, so whatever
// the two ini writes changed has to be gone, not just their values.
TEST_F(MainFormTest, StartAfterChangeListsTheRestoredEntries) {
  PutChangedSample();
  fake::PutFile(kMaster, kThreeEntries);
  fake::PutFile(kRestore, kThreeEntries);
  TMainForm* form = Start();
  EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries);
  EXPECT_THAT(NewTexts(), IsEmpty());
  EXPECT_EQ(form->Button3->Caption(), "Microsoft Windows");
}

// A failed start-up step ends the start there; the restart item stays to show the window.
TEST_F(MainFormTest, FailedMasterBackupEndsStartUpAtEveryStart) {
  // The test puts no boot file in place, so the copy to the master has no source. The first
  // failure leaves nothing behind that would let the second start skip the step, and the same
  // message comes again.
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    TMainForm* form = start == 1 ? Start() : StartAgain();
    // The text ends in its own Japanese full stop, and the application's error report adds a
    // further "." after it.
    EXPECT_THAT(NewTexts(), ElementsAre("バックアップファイル(D:\\Tools\\Boot.Ini.master.bak)の作成に失敗しました。."));
    EXPECT_EQ(form->RestoreCopyPath(), "");
    EXPECT_EQ(form->Button1->Caption(), "Not In Use");
    EXPECT_FALSE(form->Button1->Enabled());
    EXPECT_TRUE(form->miReboot->Visible);
  }
}

// The copy back fails before the restore copy is deleted. That order matters: the restore copy is
// what tells the next start that the work is still to be done.
TEST_F(MainFormTest, FailedCopyBackIsShownAndTheNextStartPutsTheFileBack) {
  PutChangedSample();
  fake::PutFile(kMaster, kThreeEntries);
  fake::PutFile(kRestore, kThreeEntries);
  fake::FailCall("CopyFileA", 2);  // the first is the replay's scratch copy
  TMainForm* form = Start();
  // No failure left over proves that a second copy was really asked for, so the message below
  // comes from the copy back and not from an earlier step.
  EXPECT_EQ(fake::PendingFailures(), 0);
  EXPECT_THAT(NewTexts(), ElementsAre("バックアップファイル(C:\\Boot.Ini)の作成に失敗しました。."));
  // Null, not an empty list: the start ended before the entries were read.
  EXPECT_EQ(form->EntryKeys(), nullptr);
  EXPECT_TRUE(form->miReboot->Visible);

  // The planned failure applied to one call, so this start copies the file back, deletes the
  // restore copy and goes on to list the entries.
  form = StartAgain();
  EXPECT_THAT(NewTexts(), IsEmpty());
  EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries);
  EXPECT_FALSE(fake::FileExists(kRestore));
  EXPECT_EQ(form->EntryKeys()->Count(), 3);
}

// Here the copy back works and the step after it fails. The start still ends there, so no entries
// are listed although the boot file can be read.
TEST_F(MainFormTest, FailedDeleteOfRestoreCopyIsLocatedAndListsNothing) {
  fake::PutFile(kBootIni, "changed");
  fake::PutFile(kMaster, kThreeEntries);
  fake::PutFile(kRestore, kThreeEntries);
  fake::FailCall("DeleteFileA");
  TMainForm* form = Start();
  // This has to stop the test when it fails, since the next line indexes the list.
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_THAT(Texts()[0], LocatedIn("src/boot/BootFile.cpp"));
  EXPECT_EQ(form->EntryKeys(), nullptr);
  EXPECT_TRUE(form->miReboot->Visible);
}

TEST_F(MainFormTest, CompleteStartFillsButtonsAndMenuAndHidesRestartItem) {
  TMainForm* form = StartWithBootFile(kThreeEntries);
  // The entries stand between the second and third fixed groups, in file order. The plain restart
  // item is missing from the list because a complete start hides it.
  EXPECT_THAT(VisibleMenu(form),
              ElementsAre("スタートアップに登録", "Boot.ini の編集", "-", "再起動:Microsoft Windows XP Professional",
                          "再起動:Windows 2000", "再起動:Microsoft Windows", "-", "最新版ダウンロード", "バージョン情報",
                          "常駐終了"));
  // The tag of a button is the index of its entry, 0 to 2 here. A button without an entry is
  // disabled and has -1, which is no valid index.
  TButton* buttons[] = {form->Button1, form->Button2, form->Button3, form->Button4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(buttons[i]->Enabled());
    EXPECT_EQ(buttons[i]->Tag, i);
  }
  EXPECT_EQ(form->Button4->Caption(), "Not In Use");
  EXPECT_FALSE(form->Button4->Enabled());
  EXPECT_EQ(form->Button4->Tag, -1);
  EXPECT_FALSE(form->miReboot->Visible);
}

// There are four buttons, so E0 to E3 are placed and E4 raises the error. What was filled before
// it stays, and the restart item stays in the menu because the step that hides it is not reached.
TEST_F(MainFormTest, FifthEntryRaisesLocatedErrorAfterFillingFour) {
  TMainForm* form = StartWithBootFile(BootFileWith({"E0=\"A\"", "E1=\"B\"", "E2=\"C\"", "E3=\"D\"", "E4=\"E\""}));
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_THAT(Texts()[0], LocatedIn("src/shell/Main.cpp"));
  EXPECT_EQ(form->Button4->Caption(), "D");
  EXPECT_THAT(VisibleMenu(form), ElementsAre("スタートアップに登録", "Boot.ini の編集", "-", "再起動", "再起動:A", "再起動:B",
                                             "再起動:C", "再起動:D", "-", "最新版ダウンロード", "バージョン情報", "常駐終了"));
}

// The comparison minds case: "error" is accepted as a name and fills the second button, while
// "ERROR" counts as a failed read. E3 is sound but comes after the failure, so the third button
// stays unused.
TEST_F(MainFormTest, ValueReadingErrorStopsAtThatEntry) {
  TMainForm* form = StartWithBootFile(BootFileWith({"E0=\"A\"", "E1=error", "E2=ERROR", "E3=\"D\""}));
  EXPECT_THAT(Texts(), ElementsAre("operating systems:E2の値の取得に失敗しました."));
  EXPECT_EQ(form->Button2->Caption(), "error");
  EXPECT_EQ(form->Button3->Caption(), "Not In Use");
  EXPECT_TRUE(form->miReboot->Visible);
}

// The value of E0 has text in front of its first quote, which gives an empty name but still a
// usable entry. The repeated E1 takes two places, since keys are listed by position, while values
// are looked up by key.
TEST_F(MainFormTest, QuoteInsideValueGivesEmptyNameAndDuplicatesStayApart) {
  TMainForm* form = StartWithBootFile(BootFileWith({"E0=C:\\\"x\"", "E1=\"One\"", "E1=\"Two\""}));
  EXPECT_EQ(form->Button1->Caption(), "");
  EXPECT_TRUE(form->Button1->Enabled());
  EXPECT_EQ(form->Button2->Caption(), "One");
  EXPECT_EQ(form->Button3->Caption(), "One");  // a repeated key reads as its first value
  EXPECT_EQ(form->Button3->Tag, 2);
  // Index 3 is the first place after the two commands and the separator, with the restart item
  // hidden.
  EXPECT_EQ(VisibleMenu(form)[3], "再起動:");
}

// With no entries the two separators stand next to each other. The start counts as complete, so
// the restart item is hidden here too.
TEST_F(MainFormTest, NoOperatingSystemsSectionIsNoError) {
  TMainForm* form = StartWithBootFile("[boot loader]\r\ntimeout=30\r\n");
  EXPECT_THAT(Texts(), IsEmpty());
  EXPECT_THAT(VisibleMenu(form), ElementsAre("スタートアップに登録", "Boot.ini の編集", "-", "-", "最新版ダウンロード",
                                             "バージョン情報", "常駐終了"));
}

TEST_F(MainFormTest, TrayIconIsShownWithTipAndMenu) {
  TMainForm* form = StartWithBootFile(kThreeEntries);
  EXPECT_TRUE(form->TrayIcon1->Visible());
  EXPECT_EQ(form->TrayIcon1->TipHelp(), "Tarnwick2000");
  EXPECT_EQ(form->TrayIcon1->RBPopupMenu, form->IconRBPopup);
  EXPECT_FALSE(fake::Window(form->Handle())->visible);
}

// Five entries make the start end in an error, which is what keeps the restart item in the menu.
TEST_F(MainFormTest, RestartItemShowsTheHiddenWindowThroughTheLoop) {
  TMainForm* form = StartWithBootFile(BootFileWith({"E0=\"A\"", "E1=\"B\"", "E2=\"C\"", "E3=\"D\"", "E4=\"E\""}));
  form->miReboot->Click();
  EXPECT_FALSE(fake::Window(form->Handle())->visible);  // posted, not sent
  Application->ProcessMessages();
  EXPECT_TRUE(fake::Window(form->Handle())->visible);
}

// The list of entries is gone once the window has closed, so it must not be used after this
// command.
TEST_F(MainFormTest, QuitClosesTheMainWindowAndEndsTheLoop) {
  TMainForm* form = StartWithBootFile(kThreeEntries);
  form->N1->Click();
  EXPECT_EQ(form->EntryKeys(), nullptr);
  EXPECT_TRUE(fake::QuitPosted());
}

TEST_F(MainFormTest, VersionItemShowsTheSameAboutBoxEachTime) {
  TMainForm* form = StartWithBootFile(kThreeEntries);
  TAboutBox* box = AboutBox;
  for (int i = 0; i < 2; ++i) {
    // The click on OK is queued before the box is opened. It waits there until the box handles
    // messages, and the command below can then return with the box closed.
    plat::PostMessageA(box->OKButton->Handle(), plat::BM_CLICK, 0, 0);
    form->About1->Click();
    EXPECT_EQ(AboutBox, box);
    EXPECT_FALSE(plat::IsWindowVisible(box->Handle()));
  }
  EXPECT_EQ(box->Version->Caption(), "Version 0.3 Rel:3 Build:9");
}

TEST_F(MainFormTest, ShellCommandsUseTheirWindowsAndTheProgramsNames) {
  TMainForm* form = StartWithBootFile(kThreeEntries);
  // Calls made during start-up are dropped, so the counts below belong to the menu commands.
  fake::ClearCalls();
  form->N2->Click();
  EXPECT_TRUE(fake::FileExists(R"(C:\Documents and Settings\User\Start Menu\Programs\Startup\Tarnwick.lnk)"));
  ASSERT_EQ(fake::ShellLinks().size(), 1u);
  EXPECT_EQ(fake::ShellLinks()[0].path, kExe);
  EXPECT_EQ(fake::ShellLinks()[0].description, "Tarnwick 2000");

  form->Bootini1->Click();
  form->N3->Click();
  const auto opened = fake::CallsTo("ShellExecuteA");
  ASSERT_EQ(opened.size(), 2u);
  // The two commands pass different windows: editing the boot file passes the form, the download
  // page passes the application's window.
  EXPECT_NE(opened[0].find(fake::Hwnd(form->Handle())), std::string::npos) << opened[0];
  EXPECT_NE(opened[0].find(kBootIni), std::string::npos) << opened[0];
  EXPECT_NE(opened[1].find(fake::Hwnd(Application->Handle())), std::string::npos) << opened[1];
  EXPECT_NE(opened[1].find("https://"), std::string::npos) << opened[1];
}
