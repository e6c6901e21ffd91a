// Start-up of the main window: backups, restore, entry list, and the resident commands.
#include "classlib/IniFiles.h"
#include "platform/Real.h"
#include "unit/shell/MainFormFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// No master is put down first, so this start has to make it from the boot file and say so once.
// The second start finds the master and stays silent.
TEST_F(MainFormTest, FirstStartSaysWhereTheMasterBackupIsAndLaterStartsSayNothing) {
  seam::PutFile(kBootIni, kThreeEntries);
  TMainForm* form = Start();
  EXPECT_EQ(seam::FileBytes(kMaster), kThreeEntries);
  EXPECT_THAT(NewTexts(), ElementsAre("初回起動ですので、現在の C:\\Boot.Ini を C:\\Tools\\Boot.Ini.master.bak にバックアップしました。"));
  EXPECT_EQ(seam::MessageBoxes()[0].caption, "Tarnwick 2000");
  EXPECT_EQ(form->RestoreCopyPath(), kRestore);
  EXPECT_EQ(form->Button1->Caption(), "Microsoft Windows XP Professional");

  form = StartAgain();
  EXPECT_THAT(NewTexts(), IsEmpty());
  EXPECT_EQ(form->EntryKeys()->Count(), 3);
}

namespace {

// The sample file with the change to its second entry written, as a choice with OK leaves it.
void PutChangedSample() {
  // Only the boot file is written here, with no record of the change. The tests that call this put
  // down the master and the restore copy themselves.
  seam::PutFile(kBootIni, kThreeEntries);
  TIniFile bootIni(kBootIni);
  bootIni.WriteString("boot loader", "timeout", "0");
  bootIni.WriteString("boot loader", "default", "multi(0)disk(0)rdisk(0)partition(2)\\WINNT");
}

}  // namespace

// The master is put down so that no first-start message mixes with the restore. The boot file must
// hold the old bytes again, and the restore itself shows no box.
TEST_F(MainFormTest, StartAfterChangeListsTheRestoredEntries) {
  PutChangedSample();
  seam::PutFile(kMaster, kThreeEntries);
  seam::PutFile(kRestore, kThreeEntries);
  TMainForm* form = Start();
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
  EXPECT_THAT(NewTexts(), IsEmpty());
  EXPECT_EQ(form->Button3->Caption(), "Microsoft Windows");
}

// A failed start-up step ends the start there; the restart item stays to show the window.
TEST_F(MainFormTest, FailedMasterBackupEndsStartUpAtEveryStart) {
  // No boot file is put down and no failure is injected, so the copy that makes the master fails
  // by itself. The second round shows that the message comes back, since the first start left no
  // master behind.
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    TMainForm* form = start == 1 ? Start() : StartAgain();
    EXPECT_THAT(NewTexts(), ElementsAre("バックアップファイル(C:\\Tools\\Boot.Ini.master.bak)の作成に失敗しました。."));
    // The path is still empty because the start ends before the restore copy is located. After a
    // start that gets past the master backup it is kRestore.
    EXPECT_EQ(form->RestoreCopyPath(), "");
    EXPECT_EQ(form->Button1->Caption(), "Not In Use");
    EXPECT_FALSE(form->Button1->Enabled());
    EXPECT_TRUE(form->miReboot->Visible);
  }
}

TEST_F(MainFormTest, FailedCopyBackIsShownAndTheNextStartPutsTheFileBack) {
  PutChangedSample();
  seam::PutFile(kMaster, kThreeEntries);
  seam::PutFile(kRestore, kThreeEntries);
  seam::Fail("CopyFileA", 2);  // the first is the replay's scratch copy
  TMainForm* form = Start();
  // Zero pending failures proves that the injected failure was used up. Without this check the
  // test could pass although the second copy was never tried.
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_THAT(NewTexts(), ElementsAre("バックアップファイル(C:\\Boot.Ini)の作成に失敗しました。."));
  // The start ended at the failed put-back, before the entries were read, so there is no key list.
  EXPECT_EQ(form->EntryKeys(), nullptr);
  EXPECT_TRUE(form->miReboot->Visible);

  // The failed start kept the restore copy, so this one has all it needs: it puts the file back,
  // deletes the copy and goes on to list the three entries.
  form = StartAgain();
  EXPECT_THAT(NewTexts(), IsEmpty());
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
  EXPECT_FALSE(seam::FileExists(kRestore));
  EXPECT_EQ(form->EntryKeys()->Count(), 3);
}

TEST_F(MainFormTest, FailedDeleteOfRestoreCopyIsLocatedAndListsNothing) {
  seam::PutFile(kBootIni, "changed");
  seam::PutFile(kMaster, kThreeEntries);
  seam::PutFile(kRestore, kThreeEntries);
  // The failure is tied to the path, so other deletions in this start still work. The error then
  // stops the start before the entry list is read.
  seam::FailOn<plat::DeleteFileA>(kRestore);
  TMainForm* form = Start();
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_THAT(Texts()[0], LocatedIn("src/boot/BootFile.cpp"));
  EXPECT_EQ(form->EntryKeys(), nullptr);
  EXPECT_TRUE(form->miReboot->Visible);
}

// A complete start replaces the general restart item with one item for each entry, between the two
// separators.
TEST_F(MainFormTest, CompleteStartFillsButtonsAndMenuAndHidesRestartItem) {
  TMainForm* form = StartWithBootFile(kThreeEntries);
  EXPECT_THAT(VisibleMenu(form),
              ElementsAre("スタートアップに登録", "Boot.ini の編集", "-", "再起動:Microsoft Windows XP Professional",
                          "再起動:Windows 2000", "再起動:Microsoft Windows", "-", "最新版ダウンロード", "バージョン情報",
                          "常駐終了"));
  TButton* buttons[] = {form->Button1, form->Button2, form->Button3, form->Button4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(buttons[i]->Enabled());
    // The tag is the entry's index in the list, and -1 marks a button without an entry.
    EXPECT_EQ(buttons[i]->Tag, i);
  }
  EXPECT_EQ(form->Button4->Caption(), "Not In Use");
  EXPECT_FALSE(form->Button4->Enabled());
  EXPECT_EQ(form->Button4->Tag, -1);
  EXPECT_FALSE(form->miReboot->Visible);
}

// There are four buttons and five entries. E0 to E3 fill them, and E4 raises the error, so the
// step that hides the general restart item is not reached and "再起動" stays in the menu beside the
// four entry items.
TEST_F(MainFormTest, FifthEntryRaisesLocatedErrorAfterFillingFour) {
  TMainForm* form = StartWithBootFile(BootFileWith({"E0=\"A\"", "E1=\"B\"", "E2=\"C\"", "E3=\"D\"", "E4=\"E\""}));
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_THAT(Texts()[0], LocatedIn("src/shell/Main.cpp"));
  EXPECT_EQ(form->Button4->Caption(), "D");
  EXPECT_THAT(VisibleMenu(form), ElementsAre("スタートアップに登録", "Boot.ini の編集", "-", "再起動", "再起動:A", "再起動:B",
                                             "再起動:C", "再起動:D", "-", "最新版ダウンロード", "バージョン情報", "常駐終了"));
}

// Only the exact text ERROR counts as a failed read: "error" in E1 is an ordinary value and
// becomes a caption. The start stops at E2, so E3 gets no button although its value is good.
TEST_F(MainFormTest, ValueReadingErrorStopsAtThatEntry) {
  TMainForm* form = StartWithBootFile(BootFileWith({"E0=\"A\"", "E1=error", "E2=ERROR", "E3=\"D\""}));
  EXPECT_THAT(Texts(), ElementsAre("operating systems:E2の値の取得に失敗しました."));
  EXPECT_EQ(form->Button2->Caption(), "error");
  EXPECT_EQ(form->Button3->Caption(), "Not In Use");
  EXPECT_TRUE(form->miReboot->Visible);
}

// The entry with the empty name still takes a button and a menu item, so the indexes of the later
// entries do not shift.
TEST_F(MainFormTest, QuoteInsideValueGivesEmptyNameAndDuplicatesStayApart) {
  TMainForm* form = StartWithBootFile(BootFileWith({"E0=C:\\\"x\"", "E1=\"One\"", "E1=\"Two\""}));
  EXPECT_EQ(form->Button1->Caption(), "");
  EXPECT_TRUE(form->Button1->Enabled());
  EXPECT_EQ(form->Button2->Caption(), "One");
  EXPECT_EQ(form->Button3->Caption(), "One");  // a repeated key reads as its first value
  // Both E1 lines show "One", yet the tag stays 2, the entry's place in the list. It is the index,
  // not the name or the key, that tells them apart.
  EXPECT_EQ(form->Button3->Tag, 2);
  // Index 3 is the first entry item: two commands and a separator come before it, and the hidden
  // restart item is not counted.
  EXPECT_EQ(VisibleMenu(form)[3], "再起動:");
}

// With no entry items the two separators stand next to each other. The restart item is hidden all
// the same, because the start ran to its end.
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
  EXPECT_FALSE(plat::IsWindowVisible(form->Handle()));
}

TEST_F(MainFormTest, RestartItemShowsTheHiddenWindowThroughTheLoop) {
  // Five entries make the start stop early, which leaves the restart item visible, as it would be
  // for the user who clicks it.
  TMainForm* form = StartWithBootFile(BootFileWith({"E0=\"A\"", "E1=\"B\"", "E2=\"C\"", "E3=\"D\"", "E4=\"E\""}));
  form->miReboot->Click();
  EXPECT_FALSE(plat::IsWindowVisible(form->Handle()));  // posted, not sent
  Application->ProcessMessages();
  EXPECT_TRUE(plat::IsWindowVisible(form->Handle()));
}

TEST_F(MainFormTest, QuitClosesTheMainWindowAndEndsTheLoop) {
  TMainForm* form = StartWithBootFile(kThreeEntries);
  form->N1->Click();
  EXPECT_EQ(form->EntryKeys(), nullptr);
  plat::MSG quit{};
  // PM_REMOVE takes the quit message out of the thread's queue, so that it cannot end a message
  // loop run later on the same thread.
  EXPECT_TRUE(plat::PeekMessageA(&quit, nullptr, plat::WM_QUIT, plat::WM_QUIT, plat::PM_REMOVE));
}

TEST_F(MainFormTest, VersionItemShowsTheSameAboutBoxEachTime) {
  TMainForm* form = StartWithBootFile(kThreeEntries);
  TAboutBox* box = AboutBox;
  for (int i = 0; i < 2; ++i) {
    // The click on OK is posted before the box opens, because About1->Click() does not return
    // until the box is closed again. The box's own loop then finds the click waiting.
    plat::PostMessageA(box->OKButton->Handle(), plat::BM_CLICK, 0, 0);
    form->About1->Click();
    EXPECT_EQ(AboutBox, box);
    EXPECT_FALSE(plat::IsWindowVisible(box->Handle()));
  }
  EXPECT_EQ(box->Version->Caption(), "Version 0.3 Rel:3 Build:9");
}

namespace {

// The current user's Startup folder, as the system names it; ends in "\".
std::string StartupFolder() {
  plat::ITEMIDLIST* list = nullptr;
  char path[260] = {};
  // The shell allocates the list and the caller frees it. If the call fails, the path stays empty
  // and the result is a lone "\".
  if (plat::real::SHGetSpecialFolderLocation(nullptr, plat::CSIDL_STARTUP, &list) == 0 && list) {
    plat::real::SHGetPathFromIDListA(list, path);
    plat::real::CoTaskMemFree(list);
  }
  return std::string(path) + "\\";
}

// Whether a link's bytes hold the text, as the shell stores it (ANSI or UTF-16).
bool Holds(const std::string& bytes, const std::string& text) {
  std::string wide;
  // A zero byte after each character gives UTF-16 for ASCII text only: "Ta" becomes 'T', 0, 'a',
  // 0.
  for (char c : text) wide += std::string{c, '\0'};
  return bytes.find(text) != std::string::npos || bytes.find(wide) != std::string::npos;
}

}  // namespace

TEST_F(MainFormTest, ShellCommandsUseTheirWindowsAndTheProgramsNames) {
  TMainForm* form = StartWithBootFile(kThreeEntries);
  const std::string link = StartupFolder() + "Tarnwick.lnk";
  // A link left by an earlier run would let the test pass without the command. The second removal
  // comes before the assertion, so a failing test leaves nothing in the user's real Startup
  // folder.
  seam::RemoveFile(link);
  form->N2->Click();
  const auto bytes = seam::FileBytes(link);
  seam::RemoveFile(link);
  ASSERT_TRUE(bytes.has_value()) << link;
  EXPECT_TRUE(Holds(*bytes, kExe));
  EXPECT_TRUE(Holds(*bytes, "Tarnwick 2000"));

  std::vector<std::pair<plat::HWND, std::string>> opened;
  // The answer replaces the call, so no editor or browser opens. ShellExecute reports success with
  // a value above 32, hence the 33.
  auto open = seam::Answer<plat::ShellExecuteA>(
      [&](plat::HWND owner, plat::LPCSTR, plat::LPCSTR file, plat::LPCSTR, plat::LPCSTR, int) {
        opened.push_back({owner, file ? file : "(null)"});
        return reinterpret_cast<plat::HINSTANCE>(static_cast<plat::UINT_PTR>(33));
      });
  form->Bootini1->Click();
  form->N3->Click();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].first, form->Handle());
  EXPECT_EQ(opened[0].second, kBootIni);
  EXPECT_EQ(opened[1].first, Application->Handle());
  // rfind with position 0 is a prefix test: the scheme is checked, not the whole address.
  EXPECT_EQ(opened[1].second.rfind("https://", 0), 0u) << opened[1].second;
}
