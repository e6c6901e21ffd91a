// What the main window is as a window: its stored layout, hidden while resident, its close box.
#include "platform/IdleSteps.h"
#include "platform/Platform.h"
#include "platform/Real.h"
#include "unit/shell/MainFormFixture.h"

using ::testing::IsEmpty;

TEST_F(MainFormTest, StoredLayoutOfTheMainWindow) {
  TMainForm* form = StartWithBootFile(BootFileWith({}));
  EXPECT_EQ(form->Caption(), "Tarnwick2000");
  EXPECT_EQ(form->BorderStyle(), bsDialog);
  EXPECT_EQ(form->Left(), 374);
  EXPECT_EQ(form->Top(), 273);
  EXPECT_EQ(form->ClientWidth(), 241);
  EXPECT_EQ(form->ClientHeight(), 97);
  EXPECT_EQ(form->Color(), clBtnFace);
  EXPECT_EQ(form->Font().Name, "ＭＳ Ｐゴシック");
  EXPECT_EQ(form->Font().Height, -12);
  EXPECT_EQ(form->Font().Charset, 128);
  EXPECT_EQ(form->Font().Color, clWindowText);

  TButton* buttons[] = {form->Button1, form->Button2, form->Button3, form->Button4};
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
  const TMenuItem* expected[] = {form->N2, form->Bootini1, form->Break1, form->miReboot, form->miUndoChange,
                                 form->Break2, form->N3, form->About1, form->N1};
  ASSERT_EQ(items->Count(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(items->Items(i), expected[i]) << i;
}

// The steps run inside the program's own loop: once Start's loop has ended, the application stays
// terminated and a second Run() would dispatch nothing, so the close would never be handled.
TEST_F(MainFormTest, MainWindowStaysHiddenWhileTheLoopRuns) {
  seam::Record<plat::ShowWindow, plat::PostQuitMessage>();
  auto steps =
      seam::RunAtIdle({[] { plat::PostMessageA(MainForm->Handle(), plat::WM_SYSCOMMAND, plat::SC_CLOSE, 0); }});
  TMainForm* form = StartWithBootFile(kThreeEntries);
  EXPECT_FALSE(seam::LoopEndedIdle()) << "the close did not end the loop";
  EXPECT_TRUE(Application->Terminated());
  EXPECT_THAT(seam::CallsTo("PostQuitMessage"), ::testing::ElementsAre("PostQuitMessage(0)"));
  EXPECT_FALSE(plat::real::IsWindowVisible(form->Handle()));
  EXPECT_THAT(seam::CallsTo("ShowWindow"), IsEmpty());
}

// The close box of the shown window ends the program as "常駐終了" does.
TEST_F(MainFormTest, CloseBoxOfTheShownWindowEndsTheProgram) {
  bool shown = false;
  seam::Record<plat::PostQuitMessage>();
  auto steps = seam::RunAtIdle({[] { MainForm->miReboot->Click(); },
                                [&] {
                                  shown = plat::real::IsWindowVisible(MainForm->Handle());
                                  plat::PostMessageA(MainForm->Handle(), plat::WM_SYSCOMMAND, plat::SC_CLOSE, 0);
                                }});
  seam::PutFile(kBootIni, kThreeEntries);
  seam::PutFile(kMaster, kThreeEntries);
  StartTarnwick();  // not Start(): the window was shown, and closing the main window only ends the loop
  EXPECT_TRUE(shown) << "the restart item did not show the window";
  EXPECT_FALSE(seam::LoopEndedIdle()) << "the close box did not end the loop";
  EXPECT_TRUE(Application->Terminated());
  EXPECT_THAT(seam::CallsTo("PostQuitMessage"), ::testing::ElementsAre("PostQuitMessage(0)"));
  EXPECT_EQ(MainForm->EntryKeys(), nullptr);  // FormClose ran
}
