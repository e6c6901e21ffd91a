/*
 * Checks the fake window system: creating and destroying windows, sent and posted messages, button
 * clicks, frame sizes, message boxes and window text. Most tests make windows of a small class
 * whose procedure logs the message numbers it receives. Others read the fake's call records or its
 * queue. Sent messages reach the procedure at once, while posted ones wait until the test pulls
 * them out itself.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "FakeFixture.h"
#include "platform/Platform.h"
#include "platform/fake/FakeUser.h"

namespace {

using ::testing::ElementsAre;
using FakeUser = FakeTest;

// Shared by all windows of the logging class and not cleared by the fixture, so a test that reads
// it has to clear it first.
std::vector<std::string> seen;

// Logs the message number but not the window. WM_USER gets a recognisable answer, 42, so a test
// can tell that the result came from here and not from the default handling.
plat::LRESULT PLAT_WINAPI LoggingProc(plat::HWND h, plat::UINT msg, plat::WPARAM w, plat::LPARAM l) noexcept {
  seen.push_back(std::to_string(msg));
  if (msg == plat::WM_USER) return 42;
  return plat::DefWindowProcA(h, msg, w, l);
}

// The class is registered on every call and the result is ignored, so a test can make several
// windows without any setup. Failure to create the window comes back as null.
plat::HWND MakeWindow(plat::HWND parent = nullptr, plat::DWORD style = plat::WS_POPUP) {
  plat::WNDCLASSA wc{};
  wc.lpfnWndProc = &LoggingProc;
  wc.lpszClassName = "Logging";
  plat::RegisterClassA(&wc);
  return plat::CreateWindowExA(0, "Logging", "title", style, 10, 20, 100, 50, parent, nullptr, nullptr, nullptr);
}

TEST_F(FakeUser, CreationAndDestructionSendTheirMessagesInOrder) {
  seen.clear();
  plat::HWND top = MakeWindow();
  plat::HWND child = MakeWindow(top, plat::WS_CHILD | plat::WS_VISIBLE);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(fake::Window(child)->visible);
  EXPECT_FALSE(fake::Window(top)->visible);
  // Drops the messages from creation, so that the log holds those of the destruction.
  seen.clear();
  EXPECT_TRUE(plat::DestroyWindow(top));
  // WM_DESTROY parent first, then the child's, WM_NCDESTROY child first.
  EXPECT_THAT(seen, ElementsAre("2", "2", "130", "130"));
  EXPECT_FALSE(plat::IsWindow(top));
  EXPECT_FALSE(plat::IsWindow(child));
  EXPECT_FALSE(plat::DestroyWindow(top));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(FakeUser, CreationFailsForUnknownClassesAndOrphanChildren) {
  EXPECT_EQ(plat::CreateWindowExA(0, "Nope", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_CANNOT_FIND_WND_CLASS);
  // A child window without a parent is refused.
  EXPECT_EQ(MakeWindow(nullptr, plat::WS_CHILD), nullptr);
  // One scripted failure hits just the next creation; the one after it succeeds.
  fake::FailCall("CreateWindowExA");
  EXPECT_EQ(MakeWindow(), nullptr);
  EXPECT_NE(MakeWindow(), nullptr);
}

TEST_F(FakeUser, SendCallsAtOncePostQueuesAndTheLoopDrainsThenReportsEmpty) {
  plat::HWND h = MakeWindow();
  seen.clear();
  EXPECT_EQ(plat::SendMessageA(h, plat::WM_USER, 0, 0), 42);
  EXPECT_THAT(seen, ElementsAre("1024"));
  plat::PostMessageA(h, plat::WM_USER + 1, 7, 8);
  plat::PostQuitMessage(3);
  plat::PostMessageA(h, plat::WM_USER + 2, 0, 0);
  plat::MSG msg{};
  // PM_NOREMOVE leaves the message in the queue, which is why the loop below still collects it.
  ASSERT_TRUE(plat::PeekMessageA(&msg, nullptr, 0, 0, plat::PM_NOREMOVE));
  EXPECT_EQ(msg.message, plat::WM_USER + 1);
  std::vector<plat::UINT> order;
  // GetMessageA gives a positive value for a message, 0 for quit and -1 for an error, so the loop
  // tests for greater than zero instead of for nonzero.
  plat::BOOL r;
  while ((r = plat::GetMessageA(&msg, nullptr, 0, 0)) > 0) order.push_back(msg.message);
  // The quit comes after every posted message.
  EXPECT_THAT(order, ElementsAre(plat::WM_USER + 1, plat::WM_USER + 2));
  EXPECT_EQ(r, 0);
  // The exit code given to PostQuitMessage arrives in wParam.
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(plat::GetMessageA(&msg, nullptr, 0, 0), -1);  // empty: no waiting in tests
  EXPECT_FALSE(plat::PeekMessageA(&msg, nullptr, 0, 0, plat::PM_REMOVE));
}

TEST_F(FakeUser, MessagesForADestroyedWindowAreDropped) {
  plat::HWND h = MakeWindow();
  plat::PostMessageA(h, plat::WM_USER, 0, 0);
  plat::DestroyWindow(h);
  EXPECT_TRUE(fake::QueuedMessages().empty());
  EXPECT_FALSE(plat::PostMessageA(h, plat::WM_USER, 0, 0));
}

TEST_F(FakeUser, ButtonClickNotifiesTheParentOnlyWhenEnabled) {
  plat::HWND parent = MakeWindow();
  // For a child window the menu argument holds the control's identifier, here 5.
  plat::HWND button = plat::CreateWindowExA(0, "button", "OK", plat::WS_CHILD, 0, 0, 75, 25, parent,
                                            reinterpret_cast<plat::HMENU>(5), nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  // Forgets the calls made during creation, because the whole list of sends is compared below.
  fake::ClearCalls();
  plat::SendMessageA(button, plat::BM_CLICK, 0, 0);
  plat::EnableWindow(button, plat::FALSE);
  plat::SendMessageA(button, plat::BM_CLICK, 0, 0);
  // 273 is WM_COMMAND. Its first parameter is the button's identifier, with the click code 0 in
  // the high word, and its second is the button's handle.
  std::string command = "SendMessageA(" + fake::Hwnd(parent) + ", 273, 5, " +
                        std::to_string(reinterpret_cast<plat::LPARAM>(button)) + ")";
  // 245 is BM_CLICK and 10 is WM_ENABLE. The first click is followed by the command to the parent;
  // the second comes after disabling and has nothing behind it.
  EXPECT_THAT(fake::CallsTo("SendMessageA"),
              ElementsAre("SendMessageA(" + fake::Hwnd(button) + ", 245, 0, 0)", command,
                          "SendMessageA(" + fake::Hwnd(button) + ", 10, 0, 0)",
                          "SendMessageA(" + fake::Hwnd(button) + ", 245, 0, 0)"));
}

TEST_F(FakeUser, FramesOfAdjustWindowRectAndClientRectAgree) {
  const plat::DWORD styles[][2] = {{plat::WS_POPUP, 0},
                                   {plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU, plat::WS_EX_DLGMODALFRAME},
                                   {plat::WS_OVERLAPPEDWINDOW, 0},
                                   {plat::WS_CHILD | plat::WS_BORDER, plat::WS_EX_CLIENTEDGE}};
  // The WS_CHILD row needs a parent to be created at all.
  plat::HWND parent = MakeWindow();
  for (auto& s : styles) {
    // Starts from the wanted client size. The adjustment can move the left and top edges below
    // zero, so the window size is taken as the difference of the edges. The client area must come
    // back as 241 by 97 for every style.
    plat::RECT r{0, 0, 241, 97};
    plat::AdjustWindowRectEx(&r, s[0], plat::FALSE, s[1]);
    plat::HWND h = plat::CreateWindowExA(s[1], "Logging", "", s[0], 0, 0, r.right - r.left, r.bottom - r.top,
                                         parent, nullptr, nullptr, nullptr);
    plat::RECT client{};
    plat::GetClientRect(h, &client);
    EXPECT_EQ(client.right, 241);
    EXPECT_EQ(client.bottom, 97);
  }
}

TEST_F(FakeUser, MessageBoxesRecordAndAnswerFromTheScript) {
  // The scripted answer serves the first box; the second falls back to IDOK.
  fake::AnswerMessageBox(plat::IDCANCEL);
  EXPECT_EQ(plat::MessageBoxA(nullptr, "text", "caption", plat::MB_OKCANCEL), plat::IDCANCEL);
  EXPECT_EQ(plat::MessageBoxA(nullptr, "again", nullptr, plat::MB_OK), plat::IDOK);
  ASSERT_EQ(fake::MessageBoxes().size(), 2u);
  EXPECT_EQ(fake::MessageBoxes()[0].caption, "caption");
  // A null caption is shown as "Error", as Windows does.
  EXPECT_EQ(fake::MessageBoxes()[1].caption, "Error");
  fake::OnMessageBox([](const fake::MessageBoxCall& call) { return call.text == "yes?" ? plat::IDYES : plat::IDNO; });
  EXPECT_EQ(plat::MessageBoxA(nullptr, "yes?", "", plat::MB_YESNO), plat::IDYES);
}

TEST_F(FakeUser, TextIsCutToTheBufferAndWindowLongsReturnThePreviousValue) {
  plat::HWND h = MakeWindow();
  plat::SetWindowTextA(h, "new");
  char buf[4];
  EXPECT_EQ(plat::GetWindowTextA(h, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "new");
  // A buffer of 3 leaves room for two characters and the closing zero, and the result counts just
  // the characters.
  EXPECT_EQ(plat::GetWindowTextA(h, buf, 3), 2);  // cut to the buffer, with its zero
  EXPECT_STREQ(buf, "ne");
  // As the real function: the previous value comes back; a destroyed window has none.
  EXPECT_EQ(plat::SetWindowLongPtrA(h, plat::GWLP_USERDATA, 99), 0);
  EXPECT_EQ(plat::SetWindowLongPtrA(h, plat::GWLP_USERDATA, 7), 99);
  plat::DestroyWindow(h);
  // Zero was also the answer for a value not yet set, so the last error is what tells the two
  // cases apart.
  EXPECT_EQ(plat::SetWindowLongPtrA(h, plat::GWLP_USERDATA, 1), 0);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
