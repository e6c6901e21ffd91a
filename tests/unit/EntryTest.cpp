/*
 * Runs RunApplication with a callback that either throws or returns, then reads the fake
 * platform's records to see what the user would have met. The thrown kinds share one parameterised
 * test; the run without an error has its own, which expects the message loop to be entered.
 */
#include <gmock/gmock.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "AppFixture.h"
#include "platform/Platform.h"
#include "platform/fake/FakeUser.h"
#include "shell/Entry.h"

namespace {

using ::testing::IsEmpty;
using ::testing::Not;

using Entry = AppTest;

struct StartError {
  const char* name;
  std::function<void()> raise;
  const char* shown;
};

class Entry_StartError : public AppTest, public ::testing::WithParamInterface<StartError> {};

// Any error while the forms are made is shown once, as every other report is, and the run ends
// there: the loop never starts and the application is done.
TEST_P(Entry_StartError, IsReportedAndEndsTheRun) {
  EXPECT_EQ(RunApplication("Tarnwick 2000", GetParam().raise), 0);
  // ASSERT stops the test here if no box was shown, because the lines below index element 0.
  ASSERT_EQ(fake::MessageBoxes().size(), 1u);
  EXPECT_EQ(fake::MessageBoxes()[0].text, GetParam().shown);
  EXPECT_EQ(fake::MessageBoxes()[0].caption, "Tarnwick 2000");
  EXPECT_EQ(fake::MessageBoxes()[0].type, plat::MB_OK | plat::MB_ICONERROR);
  EXPECT_THAT(fake::CallsTo("GetMessageA"), IsEmpty());
  EXPECT_EQ(Application, nullptr);
}

// The shown text is the error's own message with a full stop added, so "layout broken" becomes
// "layout broken." The thrown int carries no message and gets a fixed text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Entry_StartError,
    ::testing::Values(StartError{"OwnException", [] { throw Exception("起動できません"); }, "起動できません."},
                      StartError{"StdException", [] { throw std::runtime_error("layout broken"); }, "layout broken."},
                      StartError{"OutOfMemory", [] { throw std::bad_alloc(); }, "std::bad_alloc."},
                      StartError{"NotAnException", [] { throw 7; }, "Unknown exception."}),
    [](const auto& info) { return info.param.name; });

TEST_F(Entry, StartWithoutErrorRunsTheLoop) {
  EXPECT_EQ(RunApplication("Tarnwick 2000", [] {}), 0);
  EXPECT_THAT(fake::MessageBoxes(), IsEmpty());
  EXPECT_THAT(fake::CallsTo("GetMessageA"), Not(IsEmpty()));
  EXPECT_EQ(Application, nullptr);
}

}  // namespace
