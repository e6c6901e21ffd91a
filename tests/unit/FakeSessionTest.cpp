/*
 * Checks the fake's handling of process tokens, the shutdown privilege and restart requests. The
 * tests follow the order a program needs on NT: open the process token, look up the privilege,
 * enable it, then ask for the restart. Afterwards they read the fake's state and last error,
 * because a TRUE result from the adjust call does not prove that the privilege was enabled.
 */
#include <gmock/gmock.h>

#include "FakeFixture.h"
#include "platform/Platform.h"
#include "platform/fake/FakeSession.h"

namespace {

using ::testing::ElementsAre;
using FakeSession = FakeTest;

TEST_F(FakeSession, EnablesTheShutdownPrivilegeAndRecordsTheCalls) {
  plat::HANDLE token = nullptr;
  // 0x28 combines TOKEN_ADJUST_PRIVILEGES (0x20) and TOKEN_QUERY (0x08); the call record shows it
  // in decimal as 40.
  ASSERT_TRUE(plat::OpenProcessToken(plat::GetCurrentProcess(), 0x28, &token));
  plat::TOKEN_PRIVILEGES tp{};
  plat::LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &tp.Privileges[0].Luid);
  tp.PrivilegeCount = 1;
  tp.Privileges[0].Attributes = plat::SE_PRIVILEGE_ENABLED;
  plat::AdjustTokenPrivileges(token, plat::FALSE, &tp, 0, nullptr, nullptr);
  EXPECT_EQ(plat::GetLastError(), 0u);
  EXPECT_TRUE(plat::CloseHandle(token));
  EXPECT_TRUE(plat::ExitWindowsEx(plat::EWX_REBOOT, 0));
  EXPECT_TRUE(fake::PrivilegeEnabled());
  EXPECT_TRUE(fake::RestartRequested());
  EXPECT_EQ(fake::OpenTokens(), 0);
  // The adjust entry reads as one privilege with the identifier 19 and the attribute 2, which is
  // SE_PRIVILEGE_ENABLED.
  EXPECT_THAT(fake::Calls(), ElementsAre("OpenProcessToken(current, 40)",
                                         "LookupPrivilegeValueA((null), SeShutdownPrivilege)",
                                         "AdjustTokenPrivileges(token, 0, 1 x {19, 2}, 0, (null), (null))",
                                         "CloseHandle(token)", "ExitWindowsEx(2, 0)"));
}

TEST_F(FakeSession, NotAssignedLeavesTheLastErrorAndFailuresAreScripted) {
  fake::SetPrivilegeNotAssigned(true);
  plat::HANDLE token = nullptr;
  ASSERT_TRUE(plat::OpenProcessToken(plat::GetCurrentProcess(), 0x28, &token));
  plat::TOKEN_PRIVILEGES tp{1, {{{19, 0}, plat::SE_PRIVILEGE_ENABLED}}};
  // The call succeeds even though nothing was assigned; the last error is the only sign of it
  // here.
  EXPECT_TRUE(plat::AdjustTokenPrivileges(token, plat::FALSE, &tp, 0, nullptr, nullptr));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_NOT_ALL_ASSIGNED);
  EXPECT_FALSE(fake::PrivilegeEnabled());
  fake::FailCall("ExitWindowsEx");
  EXPECT_FALSE(plat::ExitWindowsEx(plat::EWX_REBOOT, 0));
  // The scripted failure has been used up by the refused restart.
  EXPECT_EQ(fake::PendingFailures(), 0);
  EXPECT_FALSE(fake::RestartRequested());
  // This test does not close its token, so one remains counted as open.
  EXPECT_EQ(fake::OpenTokens(), 1);
}

// As Windows: NT refuses a restart until the shutdown privilege is enabled, through a token
// opened for adjusting; Windows 95, 98 and Me have no privileges.
TEST_F(FakeSession, RestartNeedsThePrivilegeOnNtOnly) {
  constexpr plat::DWORD kNotHeld = 1314;  // ERROR_PRIVILEGE_NOT_HELD
  struct Case {
    const char* name;
    // Laid out as GetVersion returns it: the low byte is the major version, the next one the
    // minor, and the top bit marks the Windows 95 family. 0x0A280105 is 5.1 on NT and 0xC0000A04
    // is 4.10 without NT.
    plat::DWORD version;
    plat::DWORD access;  // 0: no token opened
    bool adjusted;
    bool restarted;
  } cases[] = {
      {"NT without the privilege", 0x0A280105, 0, false, false},
      {"NT, token opened for querying only", 0x0A280105, plat::TOKEN_QUERY, false, false},
      {"NT, token opened for adjusting", 0x0A280105, plat::TOKEN_ADJUST_PRIVILEGES, true, true},
      {"98 without the privilege", 0xC0000A04, 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a reset, a privilege or restart request from one row would carry over into the next.
    fake::Reset();
    fake::SetVersion(c.version);
    if (c.access) {
      plat::HANDLE token = nullptr;
      ASSERT_TRUE(plat::OpenProcessToken(plat::GetCurrentProcess(), c.access, &token));
      plat::TOKEN_PRIVILEGES tp{1, {{{19, 0}, plat::SE_PRIVILEGE_ENABLED}}};
      // A token opened just for querying makes the call itself fail, unlike a privilege that is
      // not assigned.
      EXPECT_EQ(plat::AdjustTokenPrivileges(token, plat::FALSE, &tp, 0, nullptr, nullptr) != plat::FALSE, c.adjusted);
      if (!c.adjusted) {
        EXPECT_EQ(plat::GetLastError(), plat::ERROR_ACCESS_DENIED);
      }
      plat::CloseHandle(token);
    }
    EXPECT_EQ(plat::ExitWindowsEx(plat::EWX_REBOOT, 0) != plat::FALSE, c.restarted);
    if (!c.restarted) {
      EXPECT_EQ(plat::GetLastError(), kNotHeld);
    }
    EXPECT_EQ(fake::RestartRequested(), c.restarted);
  }
}

}  // namespace
