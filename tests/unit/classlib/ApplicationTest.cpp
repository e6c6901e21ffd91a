/*
 * Checks the application object: how it reports exceptions, what its title does to its hidden
 * window, how its message loops run and end, and who owns the boxes it shows. Message boxes are
 * answered by the seam and kept in a list, so the tests read text, caption, type and owner
 * afterwards. The loop tests post real messages to small controls whose WndProc notes what arrives
 * before passing it on.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "classlib/Dialogs.h"
#include "classlib/Forms.h"
#include "platform/Platform.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;

// The buffer starts empty, so a window without text, or a failed call, reads as "".
std::string WindowText(plat::HWND window) {
  char text[256] = "";
  plat::GetWindowTextA(window, text, sizeof text);
  return text;
}

using ApplicationObject = SeamAppTest;

// The last byte decides: "/" (2F) and "7" (37) lie above "." (2E) and get a full stop, while "!",
// ")" and "-" lie below and do not. The comparison must be unsigned, as the last byte of the
// Japanese texts would be negative in a signed char and fall below.
TEST_F(ApplicationObject, DefaultReportAddsAFullStopAfterACharacterAboveIt) {
  struct Case {
    std::string message, shown;
  } cases[] = {
      {"Exception occured at src/shell/Main.cpp(120).", "Exception occured at src/shell/Main.cpp(120)."},
      {"の値の取得に失敗しました", "の値の取得に失敗しました."},
      {"done.", "done."},
      {"", ""},
      {"表示に失敗しました", "表示に失敗しました."},  // a trail byte compares above "."
      {"ok!", "ok!"},
      {"(x)", "(x)"},
      {"a-", "a-"},
      {"a/", "a/."},
      {"7", "7."},
  };
  Application->SetTitle("Tarnwick 2000");
  for (const Case& c : cases) Application->ShowException(Exception(c.message));
  // Must hold before the loop, which uses the same index for the boxes and the cases.
  ASSERT_EQ(seam::MessageBoxes().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(seam::MessageBoxes()[i].text, cases[i].shown) << cases[i].message;
    EXPECT_EQ(seam::MessageBoxes()[i].caption, "Tarnwick 2000");
    EXPECT_EQ(seam::MessageBoxes()[i].type, plat::MB_OK | plat::MB_ICONERROR);
    EXPECT_EQ(seam::MessageBoxes()[i].owner, Application->Handle());
  }
}

TEST_F(ApplicationObject, TitleNamesTheHiddenWindowAndDefaultsToTheProgramName) {
  auto file = seam::Answer<plat::GetModuleFileNameA>([](plat::HMODULE module, plat::LPSTR name, plat::DWORD size) {
    // Only a null module, which means the program itself, gets the made-up path; other modules
    // still get their real one.
    if (module) return plat::real::GetModuleFileNameA(module, name, size);
    const std::string path = "C:\\Program Files\\Tarnwick\\tarnwick.exe";
    path.copy(name, size);
    // std::string::copy writes no terminator, and the returned length leaves it out, as the system
    // call does.
    name[path.size()] = '\0';
    return static_cast<plat::DWORD>(path.size());
  });
  EXPECT_EQ(Application->ExeName(), "C:\\Program Files\\Tarnwick\\tarnwick.exe");
  // With no title set, the program's file name without folder and extension serves.
  EXPECT_EQ(Application->Title(), "tarnwick");
  Application->Initialize();
  plat::HWND h = Application->Handle();
  EXPECT_EQ(WindowText(h), "tarnwick");
  Application->SetTitle("Tarnwick 2000");
  EXPECT_EQ(WindowText(h), "Tarnwick 2000");
  EXPECT_FALSE(plat::IsWindowVisible(h));
  EXPECT_FALSE(plat::GetWindowLongPtrA(h, plat::GWL_STYLE) & plat::WS_CHILD);
}

TEST_F(ApplicationObject, RunHandlesPostedMessagesUntilTerminated) {
  std::vector<int> handled;
  struct TTarget : TWinControl {
    using TWinControl::TWinControl;
    std::vector<int>* out = nullptr;
    void WndProc(TMessage& m) override {
      if (m.Msg >= plat::WM_USER) out->push_back(static_cast<int>(m.Msg - plat::WM_USER));
      // Terminate is called in the middle of the queue, yet Run goes on to the message behind it.
      if (m.Msg == plat::WM_USER + 1) Application->Terminate();
      TWinControl::WndProc(m);
    }
  } t(nullptr);
  // Set before anything is posted, since WndProc writes through this pointer for the messages
  // counted here.
  t.out = &handled;
  plat::PostMessageA(t.Handle(), plat::WM_USER, 0, 0);
  plat::PostMessageA(t.Handle(), plat::WM_USER + 1, 0, 0);
  plat::PostMessageA(t.Handle(), plat::WM_USER + 2, 0, 0);  // still handled: the quit comes after it
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_THAT(handled, ElementsAre(0, 1, 2));
}

TEST_F(ApplicationObject, ProcessMessagesHandlesWhatIsQueuedAndReturns) {
  int calls = 0;
  struct TTarget : TWinControl {
    using TWinControl::TWinControl;
    int* calls = nullptr;
    void WndProc(TMessage& m) override {
      if (m.Msg == plat::WM_USER) ++*calls;
      TWinControl::WndProc(m);
    }
  } t(nullptr);
  t.calls = &calls;
  plat::PostMessageA(t.Handle(), plat::WM_USER, 0, 0);
  plat::PostMessageA(t.Handle(), plat::WM_USER, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(Application->Terminated());
  plat::MSG left{};
  // PM_NOREMOVE only looks: nothing of this kind may remain once ProcessMessages has returned.
  EXPECT_FALSE(plat::PeekMessageA(&left, t.Handle(), plat::WM_USER, plat::WM_USER, plat::PM_NOREMOVE));
}

TEST_F(ApplicationObject, MessagesAndDialogsAreOwnedByTheApplicationWindow) {
  Application->SetTitle("Tarnwick 2000");
  auto boxesAnswered = seam::AnswerMessageBoxes(plat::IDCANCEL);
  EXPECT_EQ(Application->MessageBox("を起動します。よろしいですか。", "再起動", plat::MB_OKCANCEL), plat::IDCANCEL);
  // From here on boxes answer OK; MessageDlg must turn that IDOK into mrOk.
  boxesAnswered = seam::AnswerMessageBoxes(plat::IDOK);
  ShowMessage("登録しました");
  EXPECT_EQ(MessageDlg("表示に失敗しました！\n指定した、URLを確認してください。", mtError, {mbOK}, 0), mrOk);
  auto& boxes = seam::MessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  for (auto& b : boxes) EXPECT_EQ(b.owner, Application->Handle());
  EXPECT_EQ(boxes[0].caption, "再起動");
  EXPECT_EQ(boxes[0].type, plat::MB_OKCANCEL);
  // ShowMessage takes the application title as caption, while MessageDlg takes its caption and
  // icon from the dialog type.
  EXPECT_EQ(boxes[1].caption, "Tarnwick 2000");
  EXPECT_EQ(boxes[1].text, "登録しました");
  EXPECT_EQ(boxes[1].type, plat::MB_OK);
  EXPECT_EQ(boxes[2].caption, "エラー");
  EXPECT_EQ(boxes[2].text, "表示に失敗しました！\n指定した、URLを確認してください。");
  EXPECT_EQ(boxes[2].type, plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace
