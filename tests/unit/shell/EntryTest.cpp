// The entry point's run: errors that escape the start, and a start without one.
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "unit/shell/MainFormFixture.h"

namespace {

using ::testing::IsEmpty;
using ::testing::Not;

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
