// The program's texts in both languages: Japanese on code page 932, English on any other.
#include <algorithm>

#include "classlib/IniFiles.h"
#include "platform/NamedObjects.h"
#include "platform/Platform.h"
#include "platform/Real.h"
#include "shell/Entry.h"
#include "shell/Texts.h"
#include "unit/shell/MainFormFixture.h"

using ::testing::ElementsAre;

namespace {

// Each row holds what one language must show. LanguageTest runs its whole scenario once per row:
// it answers the row's code page, starts the program, then compares boxes, menu, tip and fonts
// with the row. The rows are filled by position, so a string added or moved here has to be added
// or moved in both, or later texts land in the wrong field without a compile error.
struct Language {
  const char* name;
  plat::UINT codePage;
  std::vector<std::string> menu;  // of a complete start on one entry "Tom & Jerry", a change pending
  std::string firstStart, backupFailed, valueNotRead, confirmCaption, confirm, writeError, registered,
      alreadyRegistered, downloadFailed, trayError, undone, valuesPutBack, leftAsItIs, alreadyRunning, tip, about,
      fontName;
  std::uint8_t charset;
  std::string errorCaption;
};

// The entry's name carries an ampersand on purpose. Menu captions double it, since a single one
// would mark an access key there, while the confirmation and the tip show it once.
const Language kLanguages[] = {
    {"Japanese",
     932,
     {"スタートアップに登録", "Boot.ini の編集", "-", "再起動:Tom && Jerry", "変更を元に戻す", "-", "最新版ダウンロード",
      "バージョン情報", "常駐終了"},
     "初回起動ですので、現在の C:\\Boot.Ini を C:\\Tools\\Boot.Ini.master.bak にバックアップしました。",
     "バックアップファイル(C:\\Tools\\Boot.Ini.master.bak)の作成に失敗しました。.",
     "operating systems:E1の値の取得に失敗しました.",
     "再起動",
     "Tom & Jerryを起動します。よろしいですか。",
     "C:\\Boot.Ini に書き込めません.",
     "スタートアップに登録しました。",
     "すでにスタートアップに登録されています。",
     "表示に失敗しました！\n指定した、URLを確認してください。",
     "タスクトレイにアイコンを登録できません。.",
     "C:\\Boot.Ini を元に戻しました。",
     "C:\\Boot.Ini は変更後に編集されていたため、timeout と default だけを元に戻しました。",
     "C:\\Boot.Ini は変更後に書き換えられていたため、そのままにしました。",
     "Tarnwick 2000 は既に常駐しています。",
     "次回起動: Tom & Jerry",
     "バージョン情報",
     "ＭＳ Ｐゴシック",
     128,
     "エラー"},
    {"English",
     1252,
     {"Add to Startup", "Edit Boot.ini", "-", "Restart: Tom && Jerry", "Undo boot change", "-",
      "Download latest version", "About", "Exit"},
     "First start: C:\\Boot.Ini has been backed up to C:\\Tools\\Boot.Ini.master.bak.",
     "Could not create the backup file (C:\\Tools\\Boot.Ini.master.bak).",
     "Could not read the value of operating systems:E1.",
     "Restart",
     "Restart into Tom & Jerry?",
     "Cannot write to C:\\Boot.Ini.",
     "Added to the Startup folder.",
     "Already in the Startup folder.",
     "Could not open the page.\nPlease check the address.",
     "Cannot add the icon to the notification area.",
     "C:\\Boot.Ini has been restored.",
     "C:\\Boot.Ini had been edited since the change: only timeout and default were put back.",
     "C:\\Boot.Ini had been changed again since the change: it was left as it is.",
     "Tarnwick 2000 is already running.",
     "Next start: Tom & Jerry",
     "About",
     "MS Sans Serif",
     1,
     "Error"},
};

// Googletest finds this through the argument's namespace, so it has to stay beside Language.
void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

// The language is the system's again for the tests that follow.
class LanguageChoice : public MainFormTest {
 protected:
  void TearDown() override {
    MainFormTest::TearDown();
    ChooseLanguage();
  }
};

class LanguageTest : public LanguageChoice, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    LanguageChoice::SetUp();
    // Answered before the test body calls Start(), because the language is decided at the start.
    FAnswers = seam::AnswerAnsiCodePage(GetParam().codePage);
    // The Startup folder is one of the test's own.
    const std::string startup = Path("Startup");
    // Emptied so that the first registration finds no shortcut and the second finds the first
    // one's.
    seam::EmptyFolder(startup + "\\");
    // The real function still judges the list, so a refused list stays refused; only the path it
    // gives is replaced. The folder's name is captured by value because the answer outlives SetUp.
    FAnswers += seam::Answer<plat::SHGetPathFromIDListA>([startup](const plat::ITEMIDLIST* list, plat::LPSTR path) {
      if (!plat::real::SHGetPathFromIDListA(list, path)) return plat::FALSE;
      startup.copy(path, plat::MAX_PATH - 1);
      // std::string::copy writes no terminator. At most MAX_PATH - 1 = 259 characters are copied,
      // so the zero lands at index 259 at the latest, inside the buffer.
      path[std::min<std::size_t>(startup.size(), plat::MAX_PATH - 1)] = 0;
      return plat::TRUE;
    });
  }
  seam::Scope FAnswers;
};

}  // namespace

// One scenario whose steps build on each other. NewTexts() gives the texts shown since it was last
// asked, so each step takes its own before the next begins.
TEST_P(LanguageTest, EveryTextOfTheProgram) {
  const Language& l = GetParam();
  seam::PutFile(kBootIni, BootFileWith({"E0=\"Tom & Jerry\" /fastdetect"}));
  TMainForm* form = Start();
  EXPECT_THAT(NewTexts(), ElementsAre(l.firstStart));
  EXPECT_EQ(form->Font().Name, l.fontName);
  EXPECT_EQ(form->Font().Charset, l.charset);
  EXPECT_EQ(AboutBox->Caption(), l.about);
  EXPECT_EQ(AboutBox->Font().Name, l.fontName);
  EXPECT_EQ(form->Button1->Caption(), "Tom && Jerry");
  EXPECT_EQ(form->miReboot->Caption, l.confirmCaption);  // the same word as the confirmation's caption

  // The change: the confirmation, the pending menu and tip, the undo.
  Press(form->Button1);
  // Box 0 is the message of the first start, box 1 the confirmation: this list goes on growing
  // when NewTexts() is read.
  ASSERT_EQ(seam::MessageBoxes().size(), 2u);
  EXPECT_EQ(seam::MessageBoxes()[1].caption, l.confirmCaption);
  EXPECT_EQ(seam::MessageBoxes()[1].text, l.confirm);
  // Drops the confirmation, already checked above, so that the undo's text stands alone below.
  NewTexts();
  EXPECT_THAT(VisibleMenu(form), ::testing::ElementsAreArray(l.menu));
  EXPECT_EQ(form->TrayIcon1->TipHelp(), l.tip);
  form->miUndoChange->Click();
  EXPECT_THAT(NewTexts(), ElementsAre(l.undone));

  // The undo of a change edited since: a line added, then both values set by hand.
  Press(form->Button1);
  // The added line leaves timeout and default as the change wrote them, so the undo puts back just
  // those two.
  seam::PutFile(kBootIni, *seam::FileBytes(kBootIni) + "E9=\"Added\"\r\n");
  form->miUndoChange->Click();
  Press(form->Button1);
  // The change wrote timeout 0 and default E0. With 5 and E9 in their place nothing of it is left
  // to take back, and the undo leaves the file alone.
  TIniFile(kBootIni).WriteString("boot loader", "timeout", "5");
  TIniFile(kBootIni).WriteString("boot loader", "default", "E9");
  form->miUndoChange->Click();
  EXPECT_THAT(NewTexts(), ElementsAre(l.confirm, l.valuesPutBack, l.confirm, l.leftAsItIs));

  // A refused write.
  seam::SetAttributes(kBootIni, plat::FILE_ATTRIBUTE_READONLY);
  Press(form->Button1);
  // The confirmation comes first and the refusal after it, hence the last text.
  EXPECT_EQ(NewTexts().back(), l.writeError);
  seam::SetAttributes(kBootIni, plat::FILE_ATTRIBUTE_ARCHIVE);

  // The shell commands.
  form->N2->Click();
  form->N2->Click();
  EXPECT_THAT(NewTexts(), ElementsAre(l.registered, l.alreadyRegistered));
  EXPECT_TRUE(seam::FileExists(Path("Startup\\Tarnwick.lnk")));
  seam::Fail<plat::ShellExecuteA>(1, 2);
  form->N3->Click();
  EXPECT_THAT(NewTexts(), ElementsAre(l.downloadFailed));
  EXPECT_EQ(seam::MessageBoxes().back().caption, l.errorCaption);

  // Errors of a start: the master backup, an entry's value, the notification area.
  seam::RemoveFile(kMaster);
  // The master copy is gone, so the start tries to make it again and this failure meets that try.
  seam::Fail<plat::CopyFileA>();
  StartAgain();
  EXPECT_THAT(NewTexts(), ElementsAre(l.backupFailed));
  // The copy failed above, so the master is still missing and the first-start text comes once
  // more, before the one about E1.
  seam::PutFile(kBootIni, BootFileWith({"E0=\"A\"", "E1=ERROR"}));
  // A restore copy found by the start would be put back over the boot file just written.
  seam::RemoveFile(kRestore);
  StartAgain();
  EXPECT_THAT(NewTexts(), ElementsAre(l.firstStart, l.valueNotRead));
  seam::PutFile(kBootIni, kThreeEntries);
  // Kept in a variable so that the refusal lasts through the repeated tries of the add.
  auto refused = RefuseIconAdd();
  NewApplication();
  auto ticks = seam::RunAtIdle(IconAddTicks());
  RunTarnwick();  // the start goes on, and the last refused try of the add is reported
  EXPECT_THAT(NewTexts(), ElementsAre(l.trayError));
  EXPECT_TRUE(seam::LoopEndedIdle());

  // A second start while the program runs.
  MainForm = nullptr;
  // The second start begins without the first one's forms, as a new process would.
  AboutBox = nullptr;
  Application = new TApplication(nullptr);
  seam::HoldNamedObject("Global\\Tarnwick2000.Resident");
  EXPECT_EQ(RunTarnwick(), 0);
  EXPECT_THAT(NewTexts(), ElementsAre(l.alreadyRunning));
}

// The row's name ends the test's name, as in Both/LanguageTest.EveryTextOfTheProgram/English, so
// it has to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Both, LanguageTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageChoice, LanguageIsDecidedOnceAtStart) {
  auto page = seam::AnswerAnsiCodePage(1252);
  TMainForm* form = StartWithBootFile(kThreeEntries);
  // The page changes only after the start. The confirmation below is made later still, so its
  // English caption shows that the page is not asked again.
  page = seam::AnswerAnsiCodePage(932);
  EXPECT_EQ(form->N1->Caption, "Exit");
  auto cancel = seam::AnswerMessageBoxes(plat::IDCANCEL);
  Press(form->Button1);
  EXPECT_EQ(seam::MessageBoxes().back().caption, "Restart");
}
