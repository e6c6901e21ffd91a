// What the user sees of the restore's rule, at start and in "変更を元に戻す", in both languages;
// the undo whose delete fails; one resident copy per session.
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
  std::string undone, valuesPutBack, leftAsItIs, alreadyRunning, defaultPutBack, timeoutPutBack;
};

const Language kLanguages[] = {
    {"Japanese", 932, "C:\\Boot.Ini を元に戻しました。",
     "C:\\Boot.Ini は変更後に編集されていたため、timeout と default だけを元に戻しました。",
     "C:\\Boot.Ini は変更後に書き換えられていたため、そのままにしました。", "Tarnwick 2000 は既に常駐しています。",
     "C:\\Boot.Ini は変更後に編集されていたため、default だけを元に戻しました。",
     "C:\\Boot.Ini は変更後に編集されていたため、timeout だけを元に戻しました。"},
    {"English", 1252, "C:\\Boot.Ini has been restored.",
     "C:\\Boot.Ini had been edited since the change: only timeout and default were put back.",
     "C:\\Boot.Ini had been changed again since the change: it was left as it is.", "Tarnwick 2000 is already running.",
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

// --- One resident copy per machine ------------------------------------------------------------

namespace {
constexpr const char* kResidentName = "Global\\Tarnwick2000.Resident";
}  // namespace

// A second start of the same installation while it runs (in this session or another: the object
// is the machine's) touches no file and makes no window or icon: it says so with ShowMessage's box
// and ends with 0.
TEST_P(MainFormRestoreTest, SecondStartOfTheSameInstallationSaysSoAndTouchesNothing) {
  seam::PutFile(kBootIni, ChangedSample());
  seam::PutFile(kRestore, kThreeEntries);
  seam::PutFile(kRecord, "recorded");
  seam::HoldNamedObject(kResidentName);
  seam::HoldNamedObject(InstallationObjectName(kExe));
  const char* ops[] = {"CreateFileA", "CopyFileA", "DeleteFileA", "MoveFileExA", "ReplaceFileA", "SetFileAttributesA",
                       "GetPrivateProfileStringA", "WritePrivateProfileStringA", "CreateWindowExA"};
  for (const char* op : ops) seam::Record(op);
  seam::Record<plat::CreateMutexA>();
  auto icons = seam::WatchNotifyIcons();
  auto objects = seam::WatchNamedObjects();
  EXPECT_EQ(RunTarnwick(), 0);
  MainForm = nullptr;
  AboutBox = nullptr;
  ASSERT_EQ(seam::MessageBoxes().size(), 1u);
  EXPECT_EQ(seam::MessageBoxes()[0].text, GetParam().alreadyRunning);
  EXPECT_EQ(seam::MessageBoxes()[0].caption, "Tarnwick 2000");
  EXPECT_EQ(seam::MessageBoxes()[0].type, plat::MB_OK);
  EXPECT_EQ(seam::MessageBoxes()[0].owner, nullptr);
  EXPECT_THAT(seam::NotifyCalls(), IsEmpty());
  EXPECT_THAT(seam::CallsTo("CreateMutexA"), ElementsAre(std::string("CreateMutexA(null, 0, ") + kResidentName + ")",
                                                         "CreateMutexA(null, 0, " + InstallationObjectName(kExe) + ")"));
  for (const char* op : ops) EXPECT_THAT(seam::CallsTo(op), IsEmpty()) << op;
  EXPECT_THAT(seam::ListFiles(kToolsFolder), UnorderedElementsAre(kExe, kRestore));
  EXPECT_EQ(seam::FileBytes(kBootIni), ChangedSample());
  EXPECT_EQ(seam::FileBytes(kRestore), kThreeEntries);
  EXPECT_EQ(seam::FileBytes(kRecord), "recorded");
  EXPECT_EQ(seam::OpenNamedObjects(), 0) << "the handles to the objects were not closed";
}

// The first start holds both objects while it runs, so a second finds them; it lets go at its end.
TEST_P(MainFormRestoreTest, FirstStartHoldsTheObjectsUntilItEnds) {
  // A start without the master backup: the objects are looked at while its first-start message is open.
  seam::PutFile(kBootIni, kThreeEntries);
  int foundWhileRunning = 0;
  auto box = seam::Answer<plat::MessageBoxA>([&](plat::HWND, plat::LPCSTR, plat::LPCSTR, plat::UINT) {
    for (const std::string& name : {std::string(kResidentName), InstallationObjectName(kExe)}) {
      const plat::HANDLE second = plat::real::CreateMutexA(nullptr, plat::FALSE, name.c_str());
      foundWhileRunning += plat::real::GetLastError() == plat::ERROR_ALREADY_EXISTS;
      plat::real::CloseHandle(second);
    }
    return plat::IDOK;
  });
  auto objects = seam::WatchNamedObjects();
  EXPECT_EQ(RunTarnwick(), 0);
  MainForm = nullptr;
  AboutBox = nullptr;
  EXPECT_EQ(foundWhileRunning, 2);
  EXPECT_EQ(seam::OpenNamedObjects(), 0);
  for (const std::string& name : {std::string(kResidentName), InstallationObjectName(kExe)}) {
    const plat::HANDLE later = plat::real::CreateMutexA(nullptr, plat::FALSE, name.c_str());
    EXPECT_EQ(plat::real::GetLastError(), plat::ERROR_SUCCESS) << name << " still held";
    plat::real::CloseHandle(later);
  }
}

// An object that could not be made decides nothing and the start goes on, unless it was refused:
// then another user's copy made it. A system that refuses the prefix gets the plain name.
TEST_P(MainFormRestoreTest, ObjectThatCannotBeMade) {
  struct Case {
    plat::DWORD error;
    bool heldUnderThePlainName;
    bool runs;
  } cases[] = {{plat::ERROR_NOT_ENOUGH_MEMORY, false, true},
               {plat::ERROR_ACCESS_DENIED, false, false},
               {plat::ERROR_INVALID_NAME, false, true},
               {plat::ERROR_INVALID_NAME, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.error) + (c.heldUnderThePlainName ? ", held under the plain name" : ""));
    FreshRow();
    seam::PutFile(kBootIni, kThreeEntries);
    seam::PutFile(kMaster, kThreeEntries);
    seam::ReleaseNamedObjects();
    if (c.heldUnderThePlainName) seam::HoldNamedObject("Tarnwick2000.Resident");
    seam::Record<plat::CreateMutexA, plat::CreateWindowExA>();
    auto icons = seam::WatchNotifyIcons();
    seam::Fail<plat::CreateMutexA>(1, c.error);
    EXPECT_EQ(RunTarnwick(), 0);
    MainForm = nullptr;
    AboutBox = nullptr;
    EXPECT_EQ(seam::PendingFailures(), 0);
    if (c.error == plat::ERROR_INVALID_NAME) {
      EXPECT_EQ(seam::CallsTo("CreateMutexA").at(1), "CreateMutexA(null, 0, Tarnwick2000.Resident)");
    }
    EXPECT_EQ(seam::MessageBoxes().size(), c.runs ? 0u : 1u);
    EXPECT_EQ(seam::NotifyCalls().empty(), !c.runs) << "an icon was added by a start that should have ended";
    EXPECT_EQ(seam::CallsTo("CreateWindowExA").empty(), !c.runs);
  }
}

INSTANTIATE_TEST_SUITE_P(Both, MainFormRestoreTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });
