// The entry point's run: errors that escape the start, a start without one, and the starts that
// find another copy running (one resident copy per machine).
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/NamedObjects.h"
#include "platform/NotifyArea.h"
#include "platform/Platform.h"
#include "platform/Real.h"
#include "shell/Entry.h"
#include "unit/Replaced.h"
#include "unit/shell/MainFormFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

class Entry : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    seam::Record<plat::GetMessageA>();
  }
};

struct StartError {
  const char* name;
  std::function<void()> raise;
  const char* shown;
};

class Entry_StartError : public Entry, public ::testing::WithParamInterface<StartError> {};

// Any error that escapes the steps is shown once, as every other report is, and the run ends
// there: the loop never starts and the application is done.
TEST_P(Entry_StartError, IsReportedAndEndsTheRun) {
  EXPECT_EQ(RunApplication([] {
              Application->SetTitle("Tarnwick 2000");
              GetParam().raise();
              Application->Run();
            }),
            0);
  ASSERT_EQ(seam::MessageBoxes().size(), 1u);
  EXPECT_EQ(seam::MessageBoxes()[0].text, GetParam().shown);
  EXPECT_EQ(seam::MessageBoxes()[0].caption, "Tarnwick 2000");
  EXPECT_EQ(seam::MessageBoxes()[0].type, plat::MB_OK | plat::MB_ICONERROR);
  EXPECT_THAT(seam::CallsTo("GetMessageA"), IsEmpty());
  EXPECT_EQ(Application, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Entry_StartError,
    ::testing::Values(StartError{"OwnException", [] { throw Exception("起動できません"); }, "起動できません."},
                      StartError{"StdException", [] { throw std::runtime_error("layout broken"); }, "layout broken."},
                      StartError{"OutOfMemory", [] { throw std::bad_alloc(); }, "std::bad_alloc."},
                      StartError{"NotAnException", [] { throw 7; }, "Unknown exception."}),
    [](const auto& info) { return info.param.name; });

// The program's own run at a logon where the taskbar still refuses icons: the start goes on and the
// loop runs the tries of the add; only the last refusal is reported, once, under the program's title.
TEST_F(Entry, RefusedIconAtStartIsTriedFromTheLoopAndOnlyTheLastRefusalReported) {
  seam::PutFile(kBootIni, kThreeEntries);
  seam::PutFile(kMaster, kThreeEntries);
  auto refused = RefuseIconAdd();
  std::vector<std::size_t> boxesBeforeEachTick;
  bool shownButUnregistered = false;
  auto ticks = seam::RunAtIdle(IconAddTicks([&] {
    boxesBeforeEachTick.push_back(seam::MessageBoxes().size());
    shownButUnregistered = MainForm->TrayIcon1->Visible() && !MainForm->TrayIcon1->Registered();
  }));
  EXPECT_EQ(RunTarnwick(), 0);
  EXPECT_EQ(boxesBeforeEachTick, std::vector<std::size_t>(TTrayIcon::AddTries, 0));
  EXPECT_TRUE(shownButUnregistered);
  ASSERT_EQ(seam::MessageBoxes().size(), 1u);
  EXPECT_EQ(seam::MessageBoxes()[0].text, "タスクトレイにアイコンを登録できません。.");
  EXPECT_EQ(seam::MessageBoxes()[0].caption, "Tarnwick 2000");
  EXPECT_TRUE(seam::LoopEndedIdle()) << "the program ran on after the report";
  EXPECT_EQ(Application, nullptr);
  MainForm = nullptr;
  AboutBox = nullptr;
}

TEST_F(Entry, StartWithoutErrorRunsTheLoopWithTheFormsHidden) {
  EXPECT_EQ(RunApplication([] {
              StartTarnwick();
              for (TForm* form : {static_cast<TForm*>(MainForm), static_cast<TForm*>(AboutBox)})
                EXPECT_FALSE(form->HandleAllocated() && plat::IsWindowVisible(form->Handle()));
            }),
            0);
  EXPECT_THAT(seam::CallsTo("GetMessageA"), Not(IsEmpty()));
  EXPECT_EQ(Application, nullptr);
  MainForm = nullptr;
  AboutBox = nullptr;
}

}  // namespace

// --- One resident copy per machine ------------------------------------------------------------

namespace {

constexpr const char* kResidentName = "Global\\Tarnwick2000.Resident";

// The sample file as a change to the Windows 2000 entry leaves it.
std::string ChangedSample() {
  return Replaced(Replaced(kThreeEntries, "timeout=30", "timeout=0"),
                  "default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS",
                  "default=multi(0)disk(0)rdisk(0)partition(2)\\WINNT");
}

struct ResidentLanguage {
  const char* name;
  plat::UINT codePage;
  std::string alreadyRunning;
};

const ResidentLanguage kResidentLanguages[] = {
    {"Japanese", 932, "Tarnwick 2000 は既に常駐しています。"},
    {"English", 1252, "Tarnwick 2000 is already running."},
};

void PrintTo(const ResidentLanguage& language, std::ostream* out) { *out << language.name; }

// The starts of the entry point that find, or cannot make, the named objects of a running copy.
class Entry_ResidentCopy : public MainFormTest, public ::testing::WithParamInterface<ResidentLanguage> {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    FPage = seam::AnswerAnsiCodePage(GetParam().codePage);
  }
  // A fresh seam and application for the next row of a table.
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
};

}  // namespace

// A second start of the same installation while it runs (in this session or another: the object
// is the machine's) touches no file and makes no window or icon: it says so with ShowMessage's box
// and ends with 0.
TEST_P(Entry_ResidentCopy, SecondStartOfTheSameInstallationSaysSoAndTouchesNothing) {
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
TEST_P(Entry_ResidentCopy, FirstStartHoldsTheObjectsUntilItEnds) {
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
TEST_P(Entry_ResidentCopy, ObjectThatCannotBeMade) {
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

INSTANTIATE_TEST_SUITE_P(Both, Entry_ResidentCopy, ::testing::ValuesIn(kResidentLanguages),
                         [](const auto& info) { return std::string(info.param.name); });
