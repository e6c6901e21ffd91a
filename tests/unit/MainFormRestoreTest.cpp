// What the user sees of the restore's rule, at start and in "変更を元に戻す", in both languages;
// the undo whose delete fails; one resident copy per session.
#include <functional>
#include <ostream>

#include "classlib/IniFiles.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"
#include "platform/fake/FakeNls.h"
#include "platform/fake/FakeNotify.h"
#include "shell/Entry.h"
#include "unit/MainFormFixture.h"
#include "unit/Replaced.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::string kWinntKey = "multi(0)disk(0)rdisk(0)partition(2)\\WINNT";
const std::string kAddedLine = "C:\\WIN98=\"Added by hand\"\r\n";

struct Language {
  const char* name;
  plat::UINT codePage;
  std::string undone, valuesPutBack, leftAsItIs, alreadyRunning;
};

const Language kLanguages[] = {
    {"Japanese", 932, "C:\\Boot.Ini を元に戻しました。",
     "C:\\Boot.Ini は変更後に編集されていたため、timeout と default だけを元に戻しました。",
     "C:\\Boot.Ini は変更後に書き換えられていたため、そのままにしました。", "Tarnwick 2000 は既に常駐しています。"},
    {"English", 1252, "C:\\Boot.Ini has been restored.",
     "C:\\Boot.Ini had been edited since the change: only timeout and default were put back.",
     "C:\\Boot.Ini had been changed again since the change: it was left as it is.",
     "Tarnwick 2000 is already running."},
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

// The message of a row: none, or one of the language's.
enum class Says { Nothing, Undone, ValuesPutBack, LeftAsItIs };

std::vector<std::string> Expected(Says says, const Language& l) {
  switch (says) {
    case Says::Nothing:
      return {};
    case Says::Undone:
      return {l.undone};
    case Says::ValuesPutBack:
      return {l.valuesPutBack};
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
  return {
      {"exactly the change", [] {}, kThreeEntries, Says::Nothing, Says::Undone},
      {"the bytes before the change", [] { fake::PutFile(kBootIni, kThreeEntries); }, kThreeEntries, Says::Nothing,
       Says::Undone},
      {"edited, timeout still 0", [=] { fake::PutFile(kBootIni, changed + kAddedLine); }, kThreeEntries + kAddedLine,
       Says::ValuesPutBack, Says::ValuesPutBack},
      {"edited, timeout no longer 0", [=] { fake::PutFile(kBootIni, timeoutByHand); }, timeoutByHand, Says::Nothing,
       Says::LeftAsItIs},
      {"deleted", [] { fake::RemoveFile(kBootIni); }, kThreeEntries, Says::Nothing, Says::Undone},
  };
}

class MainFormRestoreTest : public MainFormTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    fake::SetAnsiCodePage(GetParam().codePage);
    FSeenTexts = 0;
  }
  // A fresh platform and application for the next row of a table: the last row's windows go
  // before the fake is reset.
  void FreshRow() {
    DoneApplication();
    MainForm = nullptr;
    AboutBox = nullptr;
    SetUp();
  }
  void TearDown() override {
    MainFormTest::TearDown();
    ChooseLanguage();  // the Japanese system again, for the tests that follow
  }

  // A start on the sample file, then a change to the Windows 2000 entry whose restart did not end
  // the program (the fake's restart only records the request): the change is pending.
  TMainForm* StartAndChange() {
    TMainForm* form = StartWithBootFile(kThreeEntries);
    Pick(form, Format(::Texts().EntryItem, "Windows 2000"));
    EXPECT_TRUE(fake::RestartRequested());
    EXPECT_EQ(fake::FileBytes(kBootIni), ChangedSample());
    EXPECT_EQ(fake::FileBytes(kRestore), kThreeEntries);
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
    EXPECT_EQ(fake::FileBytes(kBootIni), row.bootAfter);
    EXPECT_FALSE(fake::FileExists(kRestore));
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
    EXPECT_EQ(fake::FileBytes(kBootIni), row.bootAfter);
    EXPECT_FALSE(fake::FileExists(kRestore));
    EXPECT_FALSE(ShowsPendingChange(form));
  }
}

// The state follows the boot file: the undo put it back, so nothing is pending, although the
// restore copy could not be deleted (its located error is shown). The next start finds the boot
// file equal to the copy left and only deletes it.
TEST_P(MainFormRestoreTest, UndoWhoseDeleteFailsLeavesNothingPending) {
  TMainForm* form = StartAndChange();
  fake::FailCall("DeleteFileA", 2);  // the first is the replay's scratch file
  Pick(form, ::Texts().UndoItem);
  EXPECT_EQ(fake::PendingFailures(), 0);
  const auto texts = NewTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_THAT(texts[0], LocatedIn("src/boot/BootFile.cpp"));
  EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries);
  EXPECT_FALSE(ShowsPendingChange(form));
  EXPECT_EQ(form->TrayIcon1->TipHelp(), "Tarnwick2000");

  StartAgain();
  EXPECT_THAT(NewTexts(), IsEmpty());
  EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries);
  EXPECT_FALSE(fake::FileExists(kRestore));
}

// A refused write of the two values keeps the change pending: the boot file still holds it.
TEST_P(MainFormRestoreTest, RefusedPartialWriteInTheUndoKeepsTheChangePending) {
  TMainForm* form = StartAndChange();
  const std::string edited = *fake::FileBytes(kBootIni) + kAddedLine;
  fake::PutFile(kBootIni, edited);
  fake::FailCall("WritePrivateProfileStringA", 3);  // after the replay's two
  Pick(form, ::Texts().UndoItem);
  EXPECT_EQ(fake::PendingFailures(), 0);
  EXPECT_EQ(NewTexts(), std::vector<std::string>{Format(::Texts().Library.WriteError, kBootIni) + "."});
  EXPECT_EQ(fake::FileBytes(kBootIni), edited);
  EXPECT_EQ(fake::FileBytes(kRestore), kThreeEntries);
  EXPECT_TRUE(ShowsPendingChange(form));

  Pick(form, ::Texts().UndoItem);
  EXPECT_EQ(NewTexts(), std::vector<std::string>{GetParam().valuesPutBack});
  EXPECT_EQ(fake::FileBytes(kBootIni), kThreeEntries + kAddedLine);
  EXPECT_FALSE(ShowsPendingChange(form));
}

// --- One resident copy --------------------------------------------------------------------------

namespace {
constexpr const char* kResidentName = "Tarnwick2000.Resident";
}  // namespace

// A second start while the program runs (another process holds the session's object) touches no
// file and makes no window or icon: it says so with ShowMessage's box and ends with 0.
TEST_P(MainFormRestoreTest, SecondStartSaysSoAndTouchesNothing) {
  fake::PutFile(kBootIni, kThreeEntries);
  fake::PutFile(kRestore, kThreeEntries);
  fake::HoldNamedObjectElsewhere(kResidentName);
  fake::ClearCalls();
  EXPECT_EQ(RunTarnwick(), 0);
  ASSERT_EQ(fake::MessageBoxes().size(), 1u);
  EXPECT_EQ(fake::MessageBoxes()[0].text, GetParam().alreadyRunning);
  EXPECT_EQ(fake::MessageBoxes()[0].caption, "Tarnwick 2000");
  EXPECT_EQ(fake::MessageBoxes()[0].type, plat::MB_OK);
  EXPECT_EQ(fake::MessageBoxes()[0].owner, nullptr);
  EXPECT_THAT(fake::Windows(), IsEmpty());
  EXPECT_THAT(fake::NotifyCalls(), IsEmpty());
  EXPECT_THAT(fake::CallsTo("CreateMutexA"), ElementsAre(std::string("CreateMutexA(") + kResidentName + ")"));
  for (const char* op : {"CreateFileA", "CopyFileA", "DeleteFileA", "MoveFileExA", "SetFileAttributesA",
                         "GetPrivateProfileStringA", "WritePrivateProfileStringA", "CreateWindowExA"})
    EXPECT_THAT(fake::CallsTo(op), IsEmpty()) << op;
  EXPECT_THAT(fake::ListFiles(), ::testing::UnorderedElementsAre(kBootIni, kRestore));
  EXPECT_EQ(fake::OpenNamedObjects(), 0) << "the handle to the object was not closed";
}

// The first start holds the object while it runs, so a second finds it; it lets go at its end.
TEST_P(MainFormRestoreTest, FirstStartHoldsTheObjectUntilItEnds) {
  // A start without the master backup: the object is looked at while its first-start message is open.
  fake::PutFile(kBootIni, kThreeEntries);
  bool foundWhileRunning = false;
  fake::OnMessageBox([&](const fake::MessageBoxCall&) {
    const plat::HANDLE second = plat::CreateMutexA(nullptr, plat::FALSE, kResidentName);
    foundWhileRunning = plat::GetLastError() == plat::ERROR_ALREADY_EXISTS;
    plat::CloseHandle(second);
    return plat::IDOK;
  });
  EXPECT_EQ(RunTarnwick(), 0);
  MainForm = nullptr;
  AboutBox = nullptr;
  EXPECT_TRUE(foundWhileRunning);
  EXPECT_EQ(fake::OpenNamedObjects(), 0);
  const plat::HANDLE later = plat::CreateMutexA(nullptr, plat::FALSE, kResidentName);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_SUCCESS);
  plat::CloseHandle(later);
}

// An object that could not be made decides nothing and the start goes on, unless it was refused:
// then another user's copy made it.
TEST_P(MainFormRestoreTest, ObjectThatCannotBeMade) {
  struct Case {
    plat::DWORD error;
    bool runs;
  } cases[] = {{plat::ERROR_NOT_ENOUGH_MEMORY, true}, {plat::ERROR_ACCESS_DENIED, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    FreshRow();
    fake::PutFile(kBootIni, kThreeEntries);
    fake::PutFile(kMaster, kThreeEntries);
    fake::FailCall("CreateMutexA", 1, c.error);
    EXPECT_EQ(RunTarnwick(), 0);
    MainForm = nullptr;
    AboutBox = nullptr;
    EXPECT_EQ(fake::PendingFailures(), 0);
    EXPECT_EQ(fake::MessageBoxes().size(), c.runs ? 0u : 1u);
    EXPECT_EQ(fake::NotifyCalls().empty(), !c.runs) << "an icon was added by a start that should have ended";
    EXPECT_EQ(fake::CallsTo("CreateWindowExA").empty(), !c.runs);
  }
}

INSTANTIATE_TEST_SUITE_P(Both, MainFormRestoreTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });
