/*
 * Checks the fake versions of the notification area and of popup menus. Icon tests send records
 * through Shell_NotifyIconA and compare the icons kept with the log of attempts. Menu tests script
 * the user's choice before TrackPopupMenu runs, then inspect the snapshot of what was shown. The
 * menu tests use the application fixture because a menu needs a real window as its owner.
 */
#include <gmock/gmock.h>

#include <cstring>

#include "AppFixture.h"
#include "platform/Platform.h"
#include "platform/fake/FakeMenu.h"
#include "platform/fake/FakeNotify.h"

namespace {

using ::testing::ElementsAre;
using FakeShell = FakeTest;
using FakeMenus = AppTest;

// Window, identifier and flags say which icon is meant and which fields count. The tip is copied
// without a length check, so it has to fit into szTip.
plat::NOTIFYICONDATAA Record(plat::UINT id, plat::UINT flags, plat::HICON icon, const char* tip) {
  plat::NOTIFYICONDATAA d{};
  d.cbSize = sizeof d;
  d.hWnd = reinterpret_cast<plat::HWND>(0x10);
  d.uID = id;
  d.uFlags = flags;
  d.uCallbackMessage = 1224;
  d.hIcon = icon;
  std::strcpy(d.szTip, tip);
  return d;
}

TEST_F(FakeShell, KeepsTheShellsStateLikeTheRealOne) {
  auto icon = reinterpret_cast<plat::HICON>(0x77);
  // 7 sets the message, icon and tip flags (1, 2 and 4). The later record with 3 leaves out the
  // tip flag, so its text is ignored while its null icon is taken over.
  auto d = Record(1, 7, icon, "first");
  EXPECT_FALSE(plat::Shell_NotifyIconA(plat::NIM_MODIFY, &d)) << "not added yet";
  EXPECT_TRUE(plat::Shell_NotifyIconA(plat::NIM_ADD, &d));
  EXPECT_FALSE(plat::Shell_NotifyIconA(plat::NIM_ADD, &d)) << "added twice";
  auto noTip = Record(1, 3, nullptr, "second");
  EXPECT_TRUE(plat::Shell_NotifyIconA(plat::NIM_MODIFY, &noTip));
  ASSERT_EQ(fake::ShellIcons().size(), 1u);
  EXPECT_EQ(fake::ShellIcons()[0].tip, "first") << "the tip without NIF_TIP stays";
  EXPECT_EQ(fake::ShellIcons()[0].hIcon, nullptr);
  EXPECT_EQ(fake::ShellIcons()[0].uCallbackMessage, 1224u);

  auto wrongSize = d;
  wrongSize.cbSize = 40;
  EXPECT_FALSE(plat::Shell_NotifyIconA(plat::NIM_MODIFY, &wrongSize));
  // The failure is named after the message, not the function.
  fake::FailCall("NIM_MODIFY");
  EXPECT_FALSE(plat::Shell_NotifyIconA(plat::NIM_MODIFY, &d));
  EXPECT_TRUE(plat::Shell_NotifyIconA(plat::NIM_DELETE, &d));
  EXPECT_FALSE(plat::Shell_NotifyIconA(plat::NIM_DELETE, &d));
  EXPECT_TRUE(fake::ShellIcons().empty());

  const auto& calls = fake::NotifyCalls();
  // Refused attempts are logged too: four modifies, two adds and two deletes make eight.
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[3].szTip, "second");
  EXPECT_EQ(calls[3].uFlags, 3u);
  EXPECT_TRUE(calls[3].succeeded);
  EXPECT_FALSE(calls[5].succeeded);
  EXPECT_EQ(calls[6].message, plat::NIM_DELETE);
  EXPECT_EQ(fake::CallsTo("Shell_NotifyIconA")[1], "Shell_NotifyIconA(NIM_ADD, 1)");
}

TEST_F(FakeMenus, RecordsWhatWasShownAndReturnsTheScriptedChoice) {
  plat::HMENU sub = plat::CreatePopupMenu();
  plat::AppendMenuA(sub, plat::MF_STRING, 5, "deep");
  plat::HMENU menu = plat::CreatePopupMenu();
  plat::AppendMenuA(menu, plat::MF_STRING, 1, "one");
  plat::AppendMenuA(menu, plat::MF_SEPARATOR, 0, nullptr);
  // With MF_POPUP the identifier argument carries the submenu's handle.
  plat::AppendMenuA(menu, plat::MF_POPUP, reinterpret_cast<plat::UINT_PTR>(sub), "more");
  plat::HWND owner = Application->Handle();
  const plat::UINT flags = plat::TPM_RETURNCMD;

  EXPECT_EQ(plat::TrackPopupMenu(menu, flags, 3, 4, 0, owner, nullptr), 0) << "no script: cancelled";
  // Scripted choices are used up in order. The first is found by caption inside the submenu and
  // returns its identifier, 5; the second serves the call after it.
  fake::ChooseMenuCaption("deep");
  fake::ChooseMenuCommand(1);
  EXPECT_EQ(plat::TrackPopupMenu(menu, flags, 3, 4, 0, owner, nullptr), 5);
  EXPECT_EQ(plat::TrackPopupMenu(menu, 0, 3, 4, 0, owner, nullptr), plat::TRUE);
  fake::ChooseMenuCommand(1);
  EXPECT_EQ(plat::TrackPopupMenu(menu, flags, 3, 4, 0, nullptr, nullptr), 0) << "an owner window is needed";
  fake::ChooseMenuCommand(1);
  // 0x10 is not an existing window, so it is refused just as a null owner is.
  EXPECT_EQ(plat::TrackPopupMenu(menu, flags, 3, 4, 0, reinterpret_cast<plat::HWND>(0x10), nullptr), 0);

  // The two calls without a valid owner leave no record. Index 1 is the call that chose "deep".
  ASSERT_EQ(fake::ShownMenus().size(), 3u);
  const auto& shown = fake::ShownMenus()[1];
  EXPECT_THAT(fake::Captions(shown), ElementsAre("one", "-", "more"));
  EXPECT_EQ(shown.x, 3);
  EXPECT_EQ(shown.owner, owner);
  ASSERT_EQ(shown.items[2].submenu.size(), 1u);
  EXPECT_EQ(shown.items[2].submenu[0].id, 5u);

  EXPECT_EQ(fake::LiveMenus(), 2);
  EXPECT_TRUE(plat::DestroyMenu(menu));
  EXPECT_EQ(fake::LiveMenus(), 0) << "the submenu goes with its menu";
  // The submenu's handle died with its parent, so destroying it again fails.
  EXPECT_FALSE(plat::DestroyMenu(sub));
}

}  // namespace
