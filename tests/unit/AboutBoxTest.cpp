/*
 * Tests the about box against a fake platform: its version line, how it closes, and its layout.
 * Each test gets a new box for an executable of version 0.3.3.9. The line is written when the box
 * is shown, so the tests change the version resource first and then show the box, mostly modally
 * with an input message already queued to end it.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "FakeFixture.h"
#include "platform/Nls.h"
#include "platform/fake/FakePicture.h"
#include "platform/fake/FakeUser.h"
#include "platform/fake/FakeVersion.h"
#include "version/Version.h"

namespace {

const char* const kExe = "D:\\Tools\\Tarnwick.exe";

class AboutBoxTest : public FakeTest {
 protected:
  void SetUp() override {
    FakeTest::SetUp();
    fake::SetModuleFileName(kExe);
    fake::PutVersionInfo(kExe, fake::FixedVersion(0, 3, 3, 9));
    box.reset(NewForm<TAboutBox>(nullptr));
  }
  void TearDown() override {
    // The box goes first, while the fake platform that holds its windows is still set up.
    box.reset();
    FakeTest::TearDown();
  }
  // Shows the box modally with a press of OK waiting in the queue.
  int ShowAndPressOK() {
    // Posted rather than sent, because ShowModal does not return until the box is closed: the
    // click waits in the queue for the modal loop.
    plat::PostMessageA(box->OKButton->Handle(), plat::BM_CLICK, 0, 0);
    return box->ShowModal();
  }
  std::unique_ptr<TAboutBox> box;
};

TEST_F(AboutBoxTest, EachShowingRebuildsTheVersionLineAndOKEndsItWithOk) {
  // Until the first showing the label has its design text, without numbers.
  EXPECT_EQ(box->Version->Caption(), "Version");
  EXPECT_EQ(ShowAndPressOK(), mrOk);
  EXPECT_EQ(box->Version->Caption(), "Version 0.3 Rel:3 Build:9");
  EXPECT_FALSE(plat::IsWindowVisible(box->Handle()));
  EXPECT_EQ(box->Left(), (plat::GetSystemMetrics(plat::SM_CXSCREEN) - box->Width()) / 2);
  EXPECT_EQ(box->Top(), (plat::GetSystemMetrics(plat::SM_CYSCREEN) - box->Height()) / 2);
  EXPECT_EQ(box->Caption(), "バージョン情報");  // the version component leaves the caption alone

  // The same box is shown again with another version, so a line built only once, or appended to
  // the old one, would fail.
  fake::PutVersionInfo(kExe, fake::FixedVersion(1, 20, 300, 4000));
  EXPECT_EQ(ShowAndPressOK(), mrOk);
  EXPECT_EQ(box->Version->Caption(), "Version 1.20 Rel:300 Build:4000");
}

TEST_F(AboutBoxTest, EnterClosesTheBoxWithOkWhereverTheKeyArrives) {
  for (bool toButton : {true, false}) {
    // The key goes once to the button and once to the box itself; both must end in mrOk with the
    // focus on the button.
    plat::HWND target = toButton ? box->OKButton->Handle() : box->Handle();
    plat::PostMessageA(target, plat::WM_KEYDOWN, plat::VK_RETURN, 0);
    EXPECT_EQ(box->ShowModal(), mrOk) << toButton;
    EXPECT_EQ(fake::FocusWindow(), box->OKButton->Handle());  // the box's only control with a tab stop
    EXPECT_FALSE(plat::IsWindowVisible(box->Handle()));
  }
  EXPECT_EQ(box->Version->Caption(), "Version 0.3 Rel:3 Build:9");
}

TEST_F(AboutBoxTest, FiveDigitPartsAreWrittenInFullAndTheLabelGrows) {
  fake::PutVersionInfo(kExe, fake::FixedVersion(65535, 10000, 65535, 65535));
  // Calls the handler directly, so no modal loop and no queued click are needed.
  box->FormShow(nullptr);
  const std::string line = "Version 65535.10000 Rel:65535 Build:65535";
  EXPECT_EQ(box->Version->Caption(), line);
  // The line has 41 bytes, so the label must be 246 pixels wide, while its left edge stays at 88.
  EXPECT_EQ(box->Version->Width(), static_cast<int>(line.size()) * 6);  // 12-pixel font: 6 a byte
  EXPECT_EQ(box->Version->Left(), 88);
}

TEST_F(AboutBoxTest, AFailingReadLeavesTheLineAsItWasAndReachesTheCaller) {
  // A good showing first gives the line numbers, so that the check after the failure can tell a
  // kept line from the design text.
  EXPECT_EQ(ShowAndPressOK(), mrOk);
  fake::RemoveVersionInfo(kExe);
  try {
    // The exception has to pass out through ShowModal, and the box must not stay visible after it.
    ShowAndPressOK();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "FAILED(VER) 'GetFileVersionInfoSize'");
  }
  EXPECT_EQ(box->Version->Caption(), "Version 0.3 Rel:3 Build:9");
  EXPECT_FALSE(plat::IsWindowVisible(box->Handle()));
}

TEST_F(AboutBoxTest, LayoutIsAFixedDialogWithTheStretchedPictureAndOKAsDefault) {
  EXPECT_EQ(box->BorderStyle(), bsDialog);
  EXPECT_EQ(box->ClientWidth(), 298);
  EXPECT_EQ(box->ClientHeight(), 213);
  EXPECT_EQ(box->Font().Height, -12);
  EXPECT_EQ(box->OKButton->Parent(), box.get());
  // The low four bits of a button's style hold its type; the other bits are left out of the
  // comparison.
  EXPECT_EQ(fake::Window(box->OKButton->Handle())->style & 0xF, plat::BS_DEFPUSHBUTTON);

  EXPECT_EQ(box->ProgramIcon->Parent(), box->e);
  // The picture itself stays 32 by 32; only the bitmap shown is stretched, to 65 by 57.
  EXPECT_EQ(box->ProgramIcon->Picture().Width, 32);
  EXPECT_EQ(box->ProgramIcon->Picture().Height, 32);
  box->Show();
  const fake::BitmapState* shown = fake::Bitmap(fake::StaticImage(box->ProgramIcon->Handle()));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, 65);
  EXPECT_EQ(shown->height, -57);
  box->Hide();

  for (TLabel* label : {box->ProductName, box->Version, box->Copyright, box->Label2}) {
    EXPECT_EQ(label->Parent(), box->e);
    EXPECT_EQ(label->Height(), 12) << label->Caption();
    // Six pixels for each byte of the caption: "Orvelle" has 7 and is 42 wide.
    EXPECT_EQ(label->Width(), static_cast<int>(label->Caption().size()) * 6) << label->Caption();
  }
  EXPECT_EQ(box->ProductName->Caption(), "(Re)Tarnwick 2000");
  EXPECT_EQ(box->Label2->Caption(), "Orvelle");
  EXPECT_FALSE(box->AVerInfo1->ShowVer());
}

}  // namespace
