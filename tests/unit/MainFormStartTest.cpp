// Start-up of the main window: backups, restore, entry list, and the resident commands.
#include "unit/MainFormFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(MainFormTest, FirstStartTakesMasterBackupAndSaysWhere) {
  fake::PutFile(kBootIni, kThreeEntries);
  TMainForm* form = Start();
  EXPECT_EQ(fake::FileBytes(kMaster), kThreeEntries);
  EXPECT_THAT(Texts(), ElementsAre("初回起動ですので、現在の C:\\Boot.Ini を D:\\Tools\\Boot.Ini.master.bak にバックアップしました。"));
  EXPECT_EQ(fake::MessageBoxes()[0].caption, "Tarnwick 2000");
  EXPECT_EQ(form->RestoreCopyPath(), kRestore);
  EXPECT_EQ(form->Button1->Caption(), "Microsoft Windows XP Professional");
}

TEST_F(MainFormTest, LaterStartWritesNothingAndShowsNothing) {
  StartWithBootFile(kThreeEntries);
  EXPECT_THAT(Texts(), IsEmpty());
  EXPECT_THAT(fake::CallsTo("CopyFileA"), IsEmpty());
  EXPECT_THAT(fake::CallsTo("DeleteFileA"), IsEmpty());
  EXPECT_THAT(fake::CallsTo("WritePrivateProfileStringA"), IsEmpty());
}

TEST_F(MainFormTest, MasterBackupIsNeverRefreshed) {
  fake::PutFile(kBootIni, kThreeEntries);
  fake::PutFile(kMaster, "older contents");
  Start();
  EXPECT_EQ(fake::FileBytes(kMaster), "older contents");
}

TEST_F(MainFormTest, StartAfterChangePutsRestoreCopyBackAndListsItsEntries) {
  const std::string changed = BootFileWith({"E0=\"Changed\""});
  fake::PutFile(kBootIni, changed);
  fake::PutFile(kMaster, kThreeEntries);
  fake::PutFile(kRestore, kThreeEntries);
  TMainForm* form = Start();
  EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries);
  EXPECT_FALSE(fake::FileExists(kRestore));
  EXPECT_THAT(Texts(), IsEmpty());
  EXPECT_EQ(form->EntryKeys()->Count(), 3);
}

TEST_F(MainFormTest, MissingMasterWithRestoreCopyBacksUpChangedFileThenRestores) {
  const std::string changed = BootFileWith({"E0=\"Changed\""});
  fake::PutFile(kBootIni, changed);
  fake::PutFile(kRestore, kThreeEntries);
  Start();
  EXPECT_EQ(fake::FileBytes(kMaster), changed);
  EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries);
  EXPECT_FALSE(fake::FileExists(kRestore));
  EXPECT_EQ(Texts().size(), 1u);
}

TEST_F(MainFormTest, NamesFollowTheExecutable) {
  fake::SetModuleFileName(R"(E:\Other\Dir\prog.exe)");
  fake::PutFile(kBootIni, kThreeEntries);
  TMainForm* form = Start();
  EXPECT_TRUE(fake::FileExists(R"(E:\Other\Dir\Boot.Ini.master.bak)"));
  EXPECT_EQ(form->RestoreCopyPath(), R"(E:\Other\Dir\Boot.Ini.bak)");
}

TEST_F(MainFormTest, FailedMasterBackupEndsStartUpAndLeavesNoPartialFile) {
  for (auto kind : {fake::FailKind::Plain, fake::FailKind::Partial}) {
    SCOPED_TRACE(kind == fake::FailKind::Plain ? "plain" : "partial");
    TearDown();
    SetUp();
    fake::PutFile(kBootIni, kThreeEntries);
    fake::FailCall("CopyFileA", 1, 5, kind);
    TMainForm* form = Start();
    ASSERT_NE(form, nullptr);
    EXPECT_THAT(Texts(), ElementsAre("バックアップファイル(D:\\Tools\\Boot.Ini.master.bak)の作成に失敗しました。."));
    EXPECT_FALSE(fake::FileExists(kMaster));
    EXPECT_EQ(form->RestoreCopyPath(), "");
    EXPECT_EQ(form->Button1->Caption(), "Not In Use");
    EXPECT_TRUE(form->miReboot->Visible);
  }
}

TEST_F(MainFormTest, MissingBootFileFailsMasterBackupAtEveryStart) {
  Start();
  EXPECT_THAT(Texts(), ElementsAre("バックアップファイル(D:\\Tools\\Boot.Ini.master.bak)の作成に失敗しました。."));
}

TEST_F(MainFormTest, FailedCopyBackKeepsRestoreCopyForNextStart) {
  const std::string changed = BootFileWith({"E0=\"Changed\""});
  fake::PutFile(kBootIni, changed);
  fake::PutFile(kMaster, kThreeEntries);
  fake::PutFile(kRestore, kThreeEntries);
  fake::FailCall("CopyFileA");
  TMainForm* form = Start();
  EXPECT_THAT(Texts(), ElementsAre("バックアップファイル(C:\\Boot.Ini)の作成に失敗しました。."));
  EXPECT_EQ(fake::FileBytes(kRestore), kThreeEntries);
  EXPECT_EQ(form->EntryKeys(), nullptr);
  EXPECT_TRUE(form->miReboot->Visible);

  // The next start tries again and succeeds.
  TearDown();
  SetUp();
  fake::ClearFailures();
  fake::PutFile(kBootIni, changed);
  fake::PutFile(kMaster, kThreeEntries);
  fake::PutFile(kRestore, kThreeEntries);
  Start();
  EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries);
  EXPECT_FALSE(fake::FileExists(kRestore));
}

TEST_F(MainFormTest, FailedDeleteOfRestoreCopyIsLocatedAndKeepsIt) {
  fake::PutFile(kBootIni, "changed");
  fake::PutFile(kMaster, kThreeEntries);
  fake::PutFile(kRestore, kThreeEntries);
  fake::FailCall("DeleteFileA");
  TMainForm* form = Start();
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_THAT(Texts()[0], LocatedIn("src/boot/MainBackups.cpp"));
  EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries);
  EXPECT_TRUE(fake::FileExists(kRestore));
  EXPECT_EQ(form->EntryKeys(), nullptr);
}

TEST_F(MainFormTest, ReadOnlyBootFileCannotBeRestored) {
  fake::PutFile(kBootIni, "changed", 0x01 | 0x02 | 0x04);
  fake::PutFile(kMaster, kThreeEntries);
  fake::PutFile(kRestore, kThreeEntries);
  Start();
  EXPECT_THAT(Texts(), ElementsAre("バックアップファイル(C:\\Boot.Ini)の作成に失敗しました。."));
  EXPECT_EQ(fake::FileBytes(kBootIni), "changed");
  EXPECT_TRUE(fake::FileExists(kRestore));
}

TEST_F(MainFormTest, CompleteStartFillsButtonsAndMenuAndHidesRestartItem) {
  TMainForm* form = StartWithBootFile(kThreeEntries);
  EXPECT_THAT(VisibleMenu(form),
              ElementsAre("スタートアップに登録", "Boot.ini の編集", "-", "再起動:Microsoft Windows XP Professional",
                          "再起動:Windows 2000", "再起動:Microsoft Windows", "-", "最新版ダウンロード", "バージョン情報",
                          "常駐終了"));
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

TEST_F(MainFormTest, FifthEntryRaisesLocatedErrorAfterFillingFour) {
  TMainForm* form = StartWithBootFile(BootFileWith({"E0=\"A\"", "E1=\"B\"", "E2=\"C\"", "E3=\"D\"", "E4=\"E\""}));
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_THAT(Texts()[0], LocatedIn("src/boot/MainEntryList.cpp"));
  EXPECT_EQ(form->Button4->Caption(), "D");
  EXPECT_THAT(VisibleMenu(form), ElementsAre("スタートアップに登録", "Boot.ini の編集", "-", "再起動", "再起動:A", "再起動:B",
                                             "再起動:C", "再起動:D", "-", "最新版ダウンロード", "バージョン情報", "常駐終了"));
}

TEST_F(MainFormTest, ValueReadingErrorStopsAtThatEntry) {
  TMainForm* form = StartWithBootFile(BootFileWith({"E0=\"A\"", "E1=error", "E2=ERROR", "E3=\"D\""}));
  EXPECT_THAT(Texts(), ElementsAre("operating systems:E2の値の取得に失敗しました."));
  EXPECT_EQ(form->Button2->Caption(), "error");
  EXPECT_EQ(form->Button3->Caption(), "Not In Use");
  EXPECT_TRUE(form->miReboot->Visible);
}

TEST_F(MainFormTest, QuoteInsideValueGivesEmptyNameAndDuplicatesStayApart) {
  TMainForm* form = StartWithBootFile(BootFileWith({"E0=C:\\\"x\"", "E1=\"One\"", "E1=\"Two\""}));
  EXPECT_EQ(form->Button1->Caption(), "");
  EXPECT_TRUE(form->Button1->Enabled());
  EXPECT_EQ(form->Button2->Caption(), "One");
  EXPECT_EQ(form->Button3->Caption(), "One");  // a repeated key reads as its first value
  EXPECT_EQ(form->Button3->Tag, 2);
  EXPECT_EQ(VisibleMenu(form)[3], "再起動:");
}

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

TEST_F(MainFormTest, RestartItemShowsTheHiddenWindowThroughTheLoop) {
  TMainForm* form = StartWithBootFile(BootFileWith({"E0=\"A\"", "E1=\"B\"", "E2=\"C\"", "E3=\"D\"", "E4=\"E\""}));
  form->miReboot->Click();
  EXPECT_FALSE(fake::Window(form->Handle())->visible);  // posted, not sent
  Application->ProcessMessages();
  EXPECT_TRUE(fake::Window(form->Handle())->visible);
}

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
    plat::PostMessageA(box->OKButton->Handle(), plat::BM_CLICK, 0, 0);
    form->About1->Click();
    EXPECT_EQ(AboutBox, box);
    EXPECT_FALSE(plat::IsWindowVisible(box->Handle()));
  }
  EXPECT_EQ(box->Version->Caption(), "Version 0.3 Rel:3 Build:9");
}

TEST_F(MainFormTest, ShellCommandsUseTheirWindowsAndTheProgramsNames) {
  TMainForm* form = StartWithBootFile(kThreeEntries);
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
  EXPECT_NE(opened[0].find(fake::Hwnd(form->Handle())), std::string::npos) << opened[0];
  EXPECT_NE(opened[0].find(kBootIni), std::string::npos) << opened[0];
  EXPECT_NE(opened[1].find(fake::Hwnd(Application->Handle())), std::string::npos) << opened[1];
  EXPECT_NE(opened[1].find("https://"), std::string::npos) << opened[1];
}
