// The shutdown privilege and the restart request on the real token calls; the restart itself is
// answered by the seam, so the test's own session goes on.
#include <gmock/gmock.h>

#include <set>

#include "boot/Restart.h"
#include "platform/Platform.h"
#include "unit/Located.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;

using Restart_NeedsShutdownPrivilege = SeamTest;

// GetVersion packs the major version in the low byte, the minor in the next and, on NT, the build
// in the high word: 0x0A280105 is 5.1, build 2600. In these rows the top bit is set just for 95,
// 98 and Me, and the expected answer changes with it.
TEST_F(Restart_NeedsShutdownPrivilege, OnEveryNtSystem) {
  struct Case {
    plat::DWORD version;
    bool needsPrivilege;
  } cases[] = {
      {0x05650004, true},   // NT 4.0
      {0x08930005, true},   // 2000, 5.0
      {0x0A280105, true},   // XP, 5.1
      {0x0ECE0205, true},   // Server 2003, 5.2
      {0x1DB10106, true},   // 7, 6.1
      {0xC0000004, false},  // 95
      {0xC0000A04, false},  // 98, 4.10
      {0xC0005A04, false},  // Me, 4.90
  };
  for (const auto& c : cases) {
    // `version` is destroyed at the end of each pass, before `c` moves on, so the lambda's
    // reference to `c` stays valid.
    auto version = seam::Answer<plat::GetVersion>([&] { return c.version; });
    EXPECT_EQ(NeedsShutdownPrivilege(), c.needsPrivilege) << std::hex << c.version;
  }
}

// Every token opened is closed again, whatever failed after it.
class Restart : public SeamTest {
 protected:
  void SetUp() override {
    SeamTest::SetUp();
    FAnswers =
        seam::Answer<plat::OpenProcessToken>([this](plat::HANDLE process, plat::DWORD access, plat::HANDLE* token) {
          const plat::BOOL ok = plat::real::OpenProcessToken(process, access, token);
          // A handle is counted as open only after the real call succeeded; on failure there is
          // nothing to close.
          if (ok) FOpen.insert(*token);
          return ok;
        });
    FAnswers += seam::Answer<plat::CloseHandle>([this](plat::HANDLE handle) {
      // CloseHandle also gets handles that are not tokens; erasing one that is not in the set does
      // nothing.
      FOpen.erase(handle);
      return plat::real::CloseHandle(handle);
    });
    FAnswers += seam::Answer<plat::AdjustTokenPrivileges>(
        [this](plat::HANDLE token, plat::BOOL disableAll, plat::TOKEN_PRIVILEGES* state, plat::DWORD length,
               plat::TOKEN_PRIVILEGES* previous, plat::DWORD* returned) {
          // A request for any count but one leaves zeros here, and the comparison with
          // SE_PRIVILEGE_ENABLED then fails.
          FAsked = state->PrivilegeCount == 1 ? state->Privileges[0] : plat::LUID_AND_ATTRIBUTES{};
          // The system reports a privilege the account lacks with a TRUE result and
          // ERROR_NOT_ALL_ASSIGNED as the last error, so a caller that looks at the result alone
          // would take it for success.
          return FNotAssigned ? (plat::real::SetLastError(plat::ERROR_NOT_ALL_ASSIGNED), plat::TRUE)
                              : plat::real::AdjustTokenPrivileges(token, disableAll, state, length, previous, returned);
        });
  }
  std::set<plat::HANDLE> FOpen;
  plat::LUID_AND_ATTRIBUTES FAsked{};
  bool FNotAssigned = false;
  // Declared last and so destroyed first: the lambdas hold `this` and use the members above.
  seam::Scope FAnswers;
};

TEST_F(Restart, ThePrivilegeIsAskedForEnabledAndTheTokenClosed) {
  EXPECT_EQ(ErrorOf(EnableShutdownPrivilege), "");
  plat::LUID shutdown{};
  // The LUID of a privilege is local to the running system, so the expected value is looked up,
  // not written as a constant.
  ASSERT_TRUE(plat::real::LookupPrivilegeValueA(nullptr, plat::SE_SHUTDOWN_NAME, &shutdown));
  EXPECT_EQ(FAsked.Luid.LowPart, shutdown.LowPart);
  EXPECT_EQ(FAsked.Luid.HighPart, shutdown.HighPart);
  EXPECT_EQ(FAsked.Attributes, plat::SE_PRIVILEGE_ENABLED);
  EXPECT_TRUE(FOpen.empty());
}

TEST_F(Restart, PrivilegeFailuresAreLocatedAndCloseTheToken) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"no token", [] { seam::Fail<plat::OpenProcessToken>(); }},
      {"no privilege value", [] { seam::Fail<plat::LookupPrivilegeValueA>(); }},
      {"refused", [] { seam::Fail<plat::AdjustTokenPrivileges>(); }},
      {"not assigned", [this] { FNotAssigned = true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each row, so that the order of the rows does not matter.
    FNotAssigned = false;
    c.arrange();
    EXPECT_THAT(ErrorOf(EnableShutdownPrivilege), LocatedIn("src/boot/Restart.cpp"));
    EXPECT_TRUE(FOpen.empty());
    // Zero shows that the failure set up by the row was really met, and that none is left over for
    // the next row.
    EXPECT_EQ(seam::PendingFailures(), 0);
  }
}

TEST_F(Restart, AFailedRequestIsLocatedAndTheNextOneGoesThrough) {
  seam::Record<plat::ExitWindowsEx>();
  // One failure is set up, so the first request fails and the second passes; both appear in the
  // recorded calls.
  seam::Fail<plat::ExitWindowsEx>();
  EXPECT_THAT(ErrorOf(RequestRestart), LocatedIn("src/boot/Restart.cpp"));
  EXPECT_EQ(ErrorOf(RequestRestart), "");
  EXPECT_THAT(seam::Calls(), ElementsAre("ExitWindowsEx(2, 0)", "ExitWindowsEx(2, 0)"));
}

}  // namespace
