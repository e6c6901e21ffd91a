/*
 * Tests the application object: the error report, the title and its hidden window, the message
 * loop, and the message boxes it owns. The fake platform records each box instead of waiting for a
 * user, and the tests read text, caption, type and owner from that record. Messages are posted to
 * small local controls whose WndProc notes what arrives. The fixture replaces the global
 * Application for each test, so titles and termination do not carry over.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "classlib/Dialogs.h"
#include "classlib/Forms.h"
#include "platform/Platform.h"
#include "platform/fake/FakeUser.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ApplicationObject = AppTest;

// A full stop is added when the last byte is above "." (0x2E). So "a/" (0x2F) and "7" (0x37) get
// one, while "a-" (0x2D), "ok!" (0x21), "(x)" (0x29) and a text already ending in "." do not. An
// empty text has no last byte and stays empty.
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
  // Stops the test if a box is missing, since the loop below uses one index for both lists.
  ASSERT_EQ(fake::MessageBoxes().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(fake::MessageBoxes()[i].text, cases[i].shown) << cases[i].message;
    EXPECT_EQ(fake::MessageBoxes()[i].caption, "Tarnwick 2000");
    EXPECT_EQ(fake::MessageBoxes()[i].type, plat::MB_OK | plat::MB_ICONERROR);
    EXPECT_EQ(fake::MessageBoxes()[i].owner, Application->Handle());
  }
}

TEST_F(ApplicationObject, TitleNamesTheHiddenWindowAndDefaultsToTheProgramName) {
  fake::SetModuleFileName("C:\\Program Files\\Tarnwick\\tarnwick.exe");
  EXPECT_EQ(Application->ExeName(), "C:\\Program Files\\Tarnwick\\tarnwick.exe");
  // Without a title set, the program's file name serves, less its folder and extension.
  EXPECT_EQ(Application->Title(), "tarnwick");
  Application->Initialize();
  plat::HWND h = Application->Handle();
  EXPECT_EQ(fake::Window(h)->text, "tarnwick");
  Application->SetTitle("Tarnwick 2000");
  // A later title must also reach the window that already exists.
  EXPECT_EQ(fake::Window(h)->text, "Tarnwick 2000");
  EXPECT_FALSE(fake::Window(h)->visible);
  EXPECT_EQ(fake::Window(h)->parent, nullptr);
}

TEST_F(ApplicationObject, RunHandlesPostedMessagesUntilTerminated) {
  std::vector<int> handled;
  struct TTarget : TWinControl {
    using TWinControl::TWinControl;
    std::vector<int>* out = nullptr;
    void WndProc(TMessage& m) override {
      // Only messages from WM_USER up are noted, as their offset; the system's own window messages
      // would otherwise mix into the list.
      if (m.Msg >= plat::WM_USER) out->push_back(static_cast<int>(m.Msg - plat::WM_USER));
      if (m.Msg == plat::WM_USER + 1) Application->Terminate();
      // Each message still goes on to the base class, so the control behaves as usual.
      TWinControl::WndProc(m);
    }
  } t(nullptr);
  // Must be set before Run, as WndProc writes through this pointer.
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
  // One call has to empty the queue: both messages are handled, and the application is not
  // terminated by it.
  Application->ProcessMessages();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(Application->Terminated());
  EXPECT_THAT(fake::QueuedMessages(), IsEmpty());
}

TEST_F(ApplicationObject, MessagesAndDialogsAreOwnedByTheApplicationWindow) {
  Application->SetTitle("Tarnwick 2000");
  // The prepared answer is meant for the first box. The mrOk of the third shows that IDCANCEL is
  // not carried over to later ones.
  fake::AnswerMessageBox(plat::IDCANCEL);
  EXPECT_EQ(Application->MessageBox("を起動します。よろしいですか。", "再起動", plat::MB_OKCANCEL), plat::IDCANCEL);
  ShowMessage("登録しました");
  EXPECT_EQ(MessageDlg("表示に失敗しました！\n指定した、URLを確認してください。", mtError, {mbOK}, 0), mrOk);
  auto& boxes = fake::MessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  for (auto& b : boxes) EXPECT_EQ(b.owner, Application->Handle());
  EXPECT_EQ(boxes[0].caption, "再起動");
  EXPECT_EQ(boxes[0].type, plat::MB_OKCANCEL);
  // ShowMessage takes the application's title as caption, whereas MessageDlg takes its caption
  // from the dialog type.
  EXPECT_EQ(boxes[1].caption, "Tarnwick 2000");
  EXPECT_EQ(boxes[1].text, "登録しました");
  EXPECT_EQ(boxes[1].type, plat::MB_OK);
  EXPECT_EQ(boxes[2].caption, "エラー");
  EXPECT_EQ(boxes[2].text, "表示に失敗しました！\n指定した、URLを確認してください。");
  EXPECT_EQ(boxes[2].type, plat::MB_OK | plat::MB_ICONERROR);
}

TEST_F(ApplicationObject, MessageDlgMapsButtonSetsAndRefusesOthers) {
  fake::AnswerMessageBox(plat::IDNO);
  // The set is turned into one MB_ type and the answer back into a modal result: IDNO becomes
  // mrNo.
  EXPECT_EQ(MessageDlg("?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
  EXPECT_EQ(fake::MessageBoxes()[0].type, plat::MB_YESNO | plat::MB_ICONQUESTION);
  // No MB_ type has just Yes and OK, so the set is refused with an exception rather than shown
  // with other buttons.
  EXPECT_THROW(MessageDlg("?", mtError, {mbYes, mbOK}, 0), EInvalidOperation);
}

}  // namespace
