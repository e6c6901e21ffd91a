// The About box on real windows: its version line read from the program's file (a copy of the test
// program, which carries the program's resource) or from another build's block.
#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Nls.h"
#include "platform/Program.h"
#include "platform/Readback.h"
#include "platform/Real.h"
#include "platform/VersionInfo.h"
#include "unit/SeamFixture.h"
#include "version/Version.h"

namespace {

class AboutBoxTest : public SeamAppTest {
 protected:
  void SetUp() override {
    SeamAppTest::SetUp();
    FExe = Path("Tarnwick.exe");
    FProgram = seam::AnswerProgramFile(FExe);  // its resource says 0.3.3.9
    box = std::make_unique<TAboutBox>(nullptr);
    box->AfterConstruction();  // as CreateForm does, with no application owning the box
  }
  void TearDown() override {
    box.reset();
    SeamAppTest::TearDown();
  }
  // Shows the box modally with a press of OK waiting in the queue.
  int ShowAndPressOK() {
    plat::PostMessageA(box->OKButton->Handle(), plat::BM_CLICK, 0, 0);
    return box->ShowModal();
  }
  // The extent of the text in the box's font, as GDI measures it.
  plat::SIZE Extent(const std::string& text) const { return seam::TextExtent(box->Font().Name, -12, text); }

  std::string FExe;
  seam::Scope FProgram;
  std::unique_ptr<TAboutBox> box;
};

TEST_F(AboutBoxTest, EachShowingRebuildsTheVersionLineAndOKEndsItWithOk) {
  EXPECT_EQ(box->Version->Caption(), "Version");
  EXPECT_EQ(ShowAndPressOK(), mrOk);
  EXPECT_EQ(box->Version->Caption(), "Version 0.3 Rel:3 Build:9");
  EXPECT_FALSE(plat::IsWindowVisible(box->Handle()));
  EXPECT_EQ(box->Left(), (plat::GetSystemMetrics(plat::SM_CXSCREEN) - box->Width()) / 2);
  EXPECT_EQ(box->Top(), (plat::GetSystemMetrics(plat::SM_CYSCREEN) - box->Height()) / 2);
  EXPECT_EQ(box->Caption(), "バージョン情報");  // the version component leaves the caption alone

  auto version = seam::AnswerVersionInfo(FExe, seam::VersionBlock(1, 20, 300, 4000));
  EXPECT_EQ(ShowAndPressOK(), mrOk);
  EXPECT_EQ(box->Version->Caption(), "Version 1.20 Rel:300 Build:4000");
}

TEST_F(AboutBoxTest, EnterClosesTheBoxWithOkWhereverTheKeyArrives) {
  // Where the focus is when the key reaches the dialog manager, while the box is shown.
  plat::HWND focusAtKey = nullptr;
  auto dialogKeys = seam::Answer<plat::IsDialogMessageA>([&focusAtKey](plat::HWND dialog, plat::MSG* msg) {
    if (msg->message == plat::WM_KEYDOWN) focusAtKey = seam::Focus();
    return plat::real::IsDialogMessageA(dialog, msg);
  });
  for (bool toButton : {true, false}) {
    focusAtKey = nullptr;
    plat::HWND target = toButton ? box->OKButton->Handle() : box->Handle();
    plat::PostMessageA(target, plat::WM_KEYDOWN, plat::VK_RETURN, 0);
    EXPECT_EQ(box->ShowModal(), mrOk) << toButton;
    EXPECT_EQ(focusAtKey, box->OKButton->Handle()) << toButton;  // the box's only control with a tab stop
    EXPECT_FALSE(plat::IsWindowVisible(box->Handle()));
  }
  EXPECT_EQ(box->Version->Caption(), "Version 0.3 Rel:3 Build:9");
}

TEST_F(AboutBoxTest, FiveDigitPartsAreWrittenInFullAndTheLabelGrows) {
  auto version = seam::AnswerVersionInfo(FExe, seam::VersionBlock(65535, 10000, 65535, 65535));
  const int before = box->Version->Width();
  box->FormShow(nullptr);
  const std::string line = "Version 65535.10000 Rel:65535 Build:65535";
  EXPECT_EQ(box->Version->Caption(), line);
  EXPECT_EQ(box->Version->Width(), Extent(line).cx);
  EXPECT_GT(box->Version->Width(), before);
  EXPECT_EQ(box->Version->Left(), 88);
}

TEST_F(AboutBoxTest, AFailingReadLeavesTheLineAsItWasAndReachesTheCaller) {
  EXPECT_EQ(ShowAndPressOK(), mrOk);
  seam::PutFile(FExe, "no program here");
  try {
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
  EXPECT_EQ(seam::Window(box->OKButton->Handle()).style & 0xF, plat::BS_DEFPUSHBUTTON);

  EXPECT_EQ(box->ProgramIcon->Parent(), box->e);
  EXPECT_EQ(box->ProgramIcon->Picture().Width, 32);
  EXPECT_EQ(box->ProgramIcon->Picture().Height, 32);
  box->Show();
  seam::DibState shown{};
  ASSERT_TRUE(seam::ReadDib(seam::ImageOf(box->ProgramIcon->Handle()), shown));
  EXPECT_EQ(shown.width, 65);
  EXPECT_EQ(std::abs(shown.height), 57);
  box->Hide();

  for (TLabel* label : {box->ProductName, box->Version, box->Copyright, box->Label2}) {
    EXPECT_EQ(label->Parent(), box->e);
    EXPECT_EQ(label->Height(), Extent(label->Caption()).cy) << label->Caption();
    EXPECT_EQ(label->Width(), Extent(label->Caption()).cx) << label->Caption();
  }
  EXPECT_EQ(box->ProductName->Caption(), "(Re)Tarnwick 2000");
  EXPECT_EQ(box->Label2->Caption(), "Orvelle");
  EXPECT_FALSE(box->AVerInfo1->ShowVer());
}

}  // namespace
