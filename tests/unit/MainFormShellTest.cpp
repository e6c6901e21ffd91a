// What the main window is as a window: its stored layout, hidden while resident, its close box.
#include "platform/Platform.h"
#include "unit/MainFormFixture.h"

using ::testing::IsEmpty;

TEST_F(MainFormTest, StoredLayoutOfTheMainWindow) {
  // A boot file without entries leaves the four buttons as the layout stores them: disabled, "Not
  // In Use" and Tag -1.
  TMainForm* form = StartWithBootFile(BootFileWith({}));
  EXPECT_EQ(form->Caption(), "Tarnwick2000");
  EXPECT_EQ(form->BorderStyle(), bsDialog);
  EXPECT_EQ(form->Left(), 374);
  EXPECT_EQ(form->Top(), 273);
  EXPECT_EQ(form->ClientWidth(), 241);
  EXPECT_EQ(form->ClientHeight(), 97);
  EXPECT_EQ(form->Color(), clBtnFace);
  EXPECT_EQ(form->Font().Name, "ＭＳ Ｐゴシック");
  // A negative height asks for the character height, without the internal leading.
  EXPECT_EQ(form->Font().Height, -12);
  EXPECT_EQ(form->Font().Charset, 128);
  EXPECT_EQ(form->Font().Color, clWindowText);

  TButton* buttons[] = {form->Button1, form->Button2, form->Button3, form->Button4};
  // The tops are 0, 24, 48 and 72, and 72 + 25 = 97 is the client height, so the buttons fill the
  // window exactly.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    TButton* b = buttons[i];
    EXPECT_EQ(b->Name(), "Button" + std::to_string(i + 1));
    EXPECT_EQ(b->Left(), 0);
    EXPECT_EQ(b->Top(), 24 * i);  // 25 high at a pitch of 24: each overlaps the next by one pixel
    EXPECT_EQ(b->Width(), 241);
    EXPECT_EQ(b->Height(), 25);
    EXPECT_EQ(b->TabOrder(), i);
    EXPECT_EQ(b->Caption(), "Not In Use");
    EXPECT_FALSE(b->Enabled());
    EXPECT_EQ(b->Tag, -1);
  }
  EXPECT_EQ(form->TrayIcon1->TipHelp(), "Tarnwick2000");
  EXPECT_TRUE(form->TrayIcon1->Visible());
  EXPECT_EQ(form->TrayIcon1->RBPopupMenu, form->IconRBPopup);
  TMenuItem* items = form->IconRBPopup->Items();
  // Compared by pointer, so this fixes the order of the items whatever their captions are. The
  // count is asserted first because the loop indexes up to 8.
  const TMenuItem* expected[] = {form->N2, form->Bootini1, form->Break1, form->miReboot, form->miUndoChange,
                                 form->Break2, form->N3, form->About1, form->N1};
  ASSERT_EQ(items->Count(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(items->Items(i), expected[i]) << i;
}

TEST_F(MainFormTest, MainWindowStaysHiddenWhileTheLoopRuns) {
  TMainForm* form = StartWithBootFile(kThreeEntries);
  // Run would otherwise be free to show the main form, which is what this test rules out.
  Application->SetShowMainForm(false);
  fake::ClearCalls();
  // Posted, not sent, so that the close is handled inside Run. The fake's loop also returns when
  // its queue is empty, so Terminated() is what proves that the close ended it.
  plat::PostMessageA(form->Handle(), plat::WM_SYSCOMMAND, plat::SC_CLOSE, 0);
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(fake::Window(form->Handle())->visible);
  EXPECT_THAT(fake::CallsTo("ShowWindow"), IsEmpty());
}

// The close box of the shown window ends the program as "常駐終了" does.
TEST_F(MainFormTest, CloseBoxOfTheShownWindowEndsTheProgram) {
  TMainForm* form = StartWithBootFile(kThreeEntries);
  Application->SetShowMainForm(false);
  form->miReboot->Click();
  // Lets the queued messages run before the window is looked at. It has to be visible here, or the
  // close below would only repeat the hidden case above.
  Application->ProcessMessages();
  ASSERT_TRUE(fake::Window(form->Handle())->visible);
  plat::PostMessageA(form->Handle(), plat::WM_SYSCOMMAND, plat::SC_CLOSE, 0);
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(form->EntryKeys(), nullptr);  // FormClose ran
}
