// What the user sees of the restore's rule, at start and in "変更を元に戻す", in both languages;
// the undo whose delete fails.
#include <functional>
#include <ostream>

#include "classlib/IniFiles.h"
#include "classlib/SysUtils.h"
#include "platform/NamedObjects.h"
#include "platform/NotifyArea.h"
#include "platform/Platform.h"
#include "platform/Real.h"
#include "shell/Entry.h"
#include "unit/Replaced.h"
#include "unit/shell/MainFormFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

const std::string kWinntKey = "multi(0)disk(0)rdisk(0)partition(2)\\WINNT";
const std::string kAddedLine = "C:\\WIN98=\"Added by hand\"\r\n";

struct Language {
  const char* name;
  plat::UINT codePage;
  std::string undone, valuesPutBack, leftAsItIs, defaultPutBack, timeoutPutBack;
};

const Language kLanguages[] = {
    {"Japanese", 932, "C:\\Boot.Ini を元に戻しました。",
     "C:\\Boot.Ini は変更後に編集されていたため、timeout と default だけを元に戻しました。",
     "C:\\Boot.Ini は変更後に書き換えられていたため、そのままにしました。",
     "C:\\Boot.Ini は変更後に編集されていたため、default だけを元に戻しました。",
     "C:\\Boot.Ini は変更後に編集されていたため、timeout だけを元に戻しました。"},
    {"English", 1252, "C:\\Boot.Ini has been restored.",
     "C:\\Boot.Ini had been edited since the change: only timeout and default were put back.",
     "C:\\Boot.Ini had been changed again since the change: it was left as it is.",
     "C:\\Boot.Ini had been edited since the change: only default was put back.",
     "C:\\Boot.Ini had been edited since the change: only timeout was put back."},
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

// The message of a row: none, or one of the language's.
enum class Says { Nothing, Undone, ValuesPutBack, DefaultPutBack, TimeoutPutBack, LeftAsItIs };

std::vector<std::string> Expected(Says says, const Language& l) {
  switch (says) {
    case Says::Nothing:
      return {};
    case Says::Undone:
      return {l.undone};
    case Says::ValuesPutBack:
      return {l.valuesPutBack};
    case Says::DefaultPutBack:
      return {l.defaultPutBack};
    case Says::TimeoutPutBack:
      return {l.timeoutPutBack};
    case Says::LeftAsItIs:
      return {l.leftAsItIs};
  }
  return {};
}

// A row of the rule: what happens to the boot file after the change, what it then holds, and what
// the start and the undo say.
struct Row {
  const char* name;
  std::function<void()> between;
  std::string bootAfter;
  Says atStart, inUndo;
};

// The sample file as the change to the Windows 2000 entry leaves it.
std::string ChangedSample() {
  return Replaced(Replaced(kThreeEntries, "timeout=30", "timeout=0"),
                  "default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS", "default=" + kWinntKey);
}

std::vector<Row> Rows() {
  const std::string changed = ChangedSample();
  const std::string timeoutByHand = Replaced(changed, "timeout=0", "timeout=10");
  const std::string defaultByHand = Replaced(changed, "default=" + kWinntKey, "default=C:\\");
  const std::string bothByHand = Replaced(timeoutByHand, "default=" + kWinntKey, "default=C:\\");
  return {
      {"exactly the change", [] {}, kThreeEntries, Says::Nothing, Says::Undone},
      {"the bytes before the change", [] { seam::PutFile(kBootIni, kThreeEntries); }, kThreeEntries, Says::Nothing,
       Says::Undone},
      {"edited, both values still the change's", [=] { seam::PutFile(kBootIni, changed + kAddedLine); },
       kThreeEntries + kAddedLine, Says::ValuesPutBack, Says::ValuesPutBack},
      {"edited, only default still the change's", [=] { seam::PutFile(kBootIni, timeoutByHand); },
       Replaced(kThreeEntries, "timeout=30", "timeout=10"), Says::DefaultPutBack, Says::DefaultPutBack},
      {"edited, only timeout still the change's", [=] { seam::PutFile(kBootIni, defaultByHand); },
       Replaced(defaultByHand, "timeout=0", "timeout=30"), Says::TimeoutPutBack, Says::TimeoutPutBack},
      {"edited, neither value the change's", [=] { seam::PutFile(kBootIni, bothByHand); }, bothByHand, Says::Nothing,
       Says::LeftAsItIs},
      {"deleted", [] { seam::RemoveFile(kBootIni); }, kThreeEntries, Says::Nothing, Says::Undone},
  };
}

class MainFormRestoreTest : public MainFormTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    FPage = seam::AnswerAnsiCodePage(GetParam().codePage);
    seam::Record<plat::ExitWindowsEx>();
    FSeenTexts = 0;
  }
  // A fresh seam and application for the next row of a table: the last row's windows go before
  // the seam is reset.
  void FreshRow() {
    DoneApplication();
    MainForm = nullptr;
    AboutBox = nullptr;
    SetUp();
  }
  void TearDown() override {
    MainFormTest::TearDown();
    seam::ReleaseNamedObjects();
    ChooseLanguage();  // the Japanese system again, for the tests that follow
  }
  seam::Scope FPage;

  // A start on the sample file, then a change to the Windows 2000 entry whose restart did not end
  // the program (the seam's restart succeeds and no end of the session follows): the change is
  // pending.
  TMainForm* StartAndChange() {
    TMainForm* form = StartWithBootFile(kThreeEntries);
    Pick(form, Format(::Texts().EntryItem, "Windows 2000"));
    EXPECT_THAT(seam::CallsTo("ExitWindowsEx"), ::testing::SizeIs(1));
    EXPECT_EQ(seam::FileBytes(kBootIni), ChangedSample());
    EXPECT_EQ(seam::FileBytes(kRestore), kThreeEntries);
    NewTexts();  // the confirmation
    return form;
  }

  // Whether the form shows a pending change: the undo item, a check mark, the tip.
  static bool ShowsPendingChange(TMainForm* form) {
    bool checked = false;
    for (int i = 0; i < form->IconRBPopup->Items()->Count(); ++i)
      checked |= form->IconRBPopup->Items()->Items(i)->Checked;
    const bool undo = form->miUndoChange->Visible;
    const bool tip = form->TrayIcon1->TipHelp() != "Tarnwick2000";
    EXPECT_EQ(checked, undo);
    EXPECT_EQ(tip, undo);
    return undo;
  }
};

}  // namespace

TEST_P(MainFormRestoreTest, EachRowAtTheNextStart) {
  for (const auto& row : Rows()) {
    SCOPED_TRACE(row.name);
    FreshRow();
    StartAndChange();
    row.between();
    TMainForm* form = StartAgain();
    EXPECT_EQ(NewTexts(), Expected(row.atStart, GetParam()));
    EXPECT_EQ(seam::FileBytes(kBootIni), row.bootAfter);
    EXPECT_FALSE(seam::FileExists(kRestore));
    ASSERT_NE(form->EntryKeys(), nullptr);
    EXPECT_FALSE(ShowsPendingChange(form));
  }
}

TEST_P(MainFormRestoreTest, EachRowInTheUndo) {
  for (const auto& row : Rows()) {
    SCOPED_TRACE(row.name);
    FreshRow();
    TMainForm* form = StartAndChange();
    EXPECT_TRUE(ShowsPendingChange(form));
    row.between();
    Pick(form, ::Texts().UndoItem);
    EXPECT_EQ(NewTexts(), Expected(row.inUndo, GetParam()));
    EXPECT_EQ(seam::FileBytes(kBootIni), row.bootAfter);
    EXPECT_FALSE(seam::FileExists(kRestore));
    EXPECT_FALSE(ShowsPendingChange(form));
  }
}

// The state follows the boot file: the undo put it back, so nothing is pending, although the
// restore copy could not be deleted (its located error is shown). The copy left is marked as
// holding no change: the next start only deletes it.
TEST_P(MainFormRestoreTest, UndoWhoseDeleteFailsLeavesNothingPending) {
  TMainForm* form = StartAndChange();
  seam::FailOn<plat::DeleteFileA>(kRestore);
  Pick(form, ::Texts().UndoItem);
  EXPECT_EQ(seam::PendingFailures(), 0);
  seam::ClearFailures();
  const auto texts = NewTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_THAT(texts[0], LocatedIn("src/boot/BootFile.cpp"));
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
  EXPECT_FALSE(ShowsPendingChange(form));
  EXPECT_EQ(form->TrayIcon1->TipHelp(), "Tarnwick2000");

  StartAgain();
  EXPECT_THAT(NewTexts(), IsEmpty());
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries);
  EXPECT_FALSE(seam::FileExists(kRestore));
}

// A refused write of the two values keeps the change pending: the boot file still holds it.
TEST_P(MainFormRestoreTest, RefusedPartialWriteInTheUndoKeepsTheChangePending) {
  TMainForm* form = StartAndChange();
  const std::string edited = *seam::FileBytes(kBootIni) + kAddedLine;
  seam::PutFile(kBootIni, edited);
  seam::Fail<plat::WritePrivateProfileStringA>();
  Pick(form, ::Texts().UndoItem);
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_EQ(NewTexts(), std::vector<std::string>{Format(::Texts().Library.WriteError, kBootIni) + "."});
  EXPECT_EQ(seam::FileBytes(kBootIni), edited);
  EXPECT_EQ(seam::FileBytes(kRestore), kThreeEntries);
  EXPECT_TRUE(ShowsPendingChange(form));

  Pick(form, ::Texts().UndoItem);
  EXPECT_EQ(NewTexts(), std::vector<std::string>{GetParam().valuesPutBack});
  EXPECT_EQ(seam::FileBytes(kBootIni), kThreeEntries + kAddedLine);
  EXPECT_FALSE(ShowsPendingChange(form));
}

INSTANTIATE_TEST_SUITE_P(Both, MainFormRestoreTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });
