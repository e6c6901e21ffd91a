/*
 * Checks how pictures are scaled and how the label, panel and image controls size and draw
 * themselves on the fake platform. Picture tests compare palette indices directly. Control tests
 * build on a shared form, drive the control through its setters, and read back the window, font,
 * bitmap or recorded calls behind it. The fixture also fails a test that leaves GDI objects or
 * device contexts open.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "FakeFixture.h"
#include "classlib/ExtCtrls.h"
#include "platform/fake/FakePicture.h"

namespace {

using ::testing::ElementsAre;

// The palette indices that a 4-bit bitmap holds, row by row from the top.
std::vector<std::uint8_t> Indices(const fake::BitmapState& bitmap) {
  int width = bitmap.width;
  // A negative height marks a bitmap stored top row first, so -57 means 57 rows. The loop reads
  // row y at y * stride, which gives rows from the top for that layout.
  int height = bitmap.height < 0 ? -bitmap.height : bitmap.height;
  // Rows are padded to whole 32-bit words. A width of 65 needs 260 bits, which rounds up to 9
  // words, or 36 bytes.
  std::size_t stride = ((static_cast<std::size_t>(width) * 4 + 31) / 32) * 4;
  std::vector<std::uint8_t> out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t byte = bitmap.bits[y * stride + x / 2];
      // Two pixels share a byte, the left one in the high half: 0x12 gives 1 for even x and 2 for
      // odd x.
      out.push_back(x % 2 ? byte & 0x0F : byte >> 4);
    }
  return out;
}

TEST(Picture_Stretch, TakesThePixelUnderEachTargetCentre) {
  TPicture source = TPicture::FromRows(VgaPalette, {"0123", "4567", "89AB"});
  struct Case {
    int width, height;
    std::vector<std::uint8_t> pixels;
  };
  // For 2x1 the target centres fall at source x 1 and 3 and y 1.5, which picks 5 and 7 from the
  // middle row. For 1x6 the centres at y 0.25, 0.75, 1.25 and so on use each source row twice. A
  // width of zero gives no pixels.
  const Case cases[] = {
      {4, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {8, 3, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11}},
      {2, 1, {5, 7}},
      {1, 6, {2, 2, 6, 6, 10, 10}},
      {0, 5, {}},
  };
  for (const Case& c : cases) {
    TPicture stretched = StretchPicture(source, c.width, c.height);
    EXPECT_EQ(stretched.Pixels, c.pixels) << c.width << "x" << c.height;
    EXPECT_EQ(stretched.Palette, VgaPalette);
  }
  TPicture big = StretchPicture(TPicture::FromRows(VgaPalette, {"1F", "2E"}), 65, 57);
  EXPECT_EQ(big.Pixel(0, 0), 1);
  EXPECT_EQ(big.Pixel(64, 0), 15);
  EXPECT_EQ(big.Pixel(0, 56), 2);
  EXPECT_EQ(big.Pixel(64, 56), 14);
}

TEST(Picture_FromRows, RejectsRaggedRowsAndNonDigits) {
  EXPECT_THROW(TPicture::FromRows(VgaPalette, {"012", "01"}), EConvertError);
  EXPECT_THROW(TPicture::FromRows(VgaPalette, {"01G"}), EConvertError);
}

class ExtCtrls : public FakeTest {
 protected:
  void SetUp() override {
    // The base resets the fake platform, so it has to run before the form is made.
    FakeTest::SetUp();
    form = new TForm(nullptr);
    form->Font().Name = "Face";
    form->Font().Height = -12;
  }
  void TearDown() override {
    // The form goes first so that its objects are released before the counts are read, and the
    // base resets the platform only after that.
    delete form;
    EXPECT_EQ(fake::LiveGdiObjects(), 0);
    EXPECT_EQ(fake::OpenDCs(), 0);
    FakeTest::TearDown();
  }
  template <class T>
  T* Make(TWinControl* parent, int left, int top, int width, int height) {
    T* control = new T(form);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
  }
  TForm* form = nullptr;
};

TEST_F(ExtCtrls, LabelSizesItselfToItsCaptionInTheFormsFont) {
  auto* label = Make<TLabel>(form, 88, 40, 39, 12);
  label->SetCaption("Version 65535.65535 Rel:65535");  // 29 bytes, 6 pixels each
  EXPECT_EQ(label->Left(), 88);
  EXPECT_EQ(label->Top(), 40);
  EXPECT_EQ(label->Width(), 29 * 6);
  EXPECT_EQ(label->Height(), 12);

  const fake::FontState* font = fake::Font(fake::StaticFont(label->Handle()));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->face, "Face");
  EXPECT_EQ(font->height, -12);

  // With automatic sizing off, the new caption leaves the width at 174. Switching it on again
  // resizes at once, to 6 for one character.
  label->SetAutoSize(false);
  label->SetCaption("V");
  EXPECT_EQ(label->Width(), 29 * 6);
  label->SetAutoSize(true);
  EXPECT_EQ(label->Width(), 6);
}

TEST_F(ExtCtrls, LabelWaitsForTheEndOfLoadingBeforeSizingItself) {
  auto* label = new TLabel(form);
  // Loading is switched on before the bounds and caption are set, so the width of 49 stands until
  // Loaded runs with the flag cleared.
  label->SetLoading(true);
  label->SetParent(form);
  label->SetBounds(8, 80, 49, 12);
  label->SetCaption("Copyright and more");
  EXPECT_EQ(label->Width(), 49);
  label->SetLoading(false);
  label->Loaded();
  EXPECT_EQ(label->Width(), 18 * 6);
}

TEST_F(ExtCtrls, PanelDrawsItsBevelsOuterFirstAsOnePixelFrames) {
  struct Case {
    TBevelCut outer, inner;
    int width;
    std::vector<std::string> edges;
  };
  // The last number in a call is 2 for a lowered edge and 4 for a raised one. A bevel two pixels
  // wide becomes two frames, the second inset by one. bvSpace draws nothing but still takes up its
  // pixel, so the inner frame starts at 1,1.
  const Case cases[] = {
      {bvLowered, bvRaised, 1, {"DrawEdge(0,0-281,161, 2)", "DrawEdge(1,1-280,160, 4)"}},
      {bvRaised, bvNone, 2, {"DrawEdge(0,0-281,161, 4)", "DrawEdge(1,1-280,160, 4)"}},
      {bvSpace, bvLowered, 1, {"DrawEdge(1,1-280,160, 2)"}},
      {bvNone, bvNone, 1, {}},
  };
  for (const Case& c : cases) {
    auto* panel = Make<TPanel>(form, 8, 8, 281, 161);
    panel->SetBevelOuter(c.outer);
    panel->SetBevelInner(c.inner);
    panel->SetBevelWidth(c.width);
    plat::HDC dc = plat::GetDC(panel->Handle());
    // Cleared after the panel is set up, so that the list compared below holds what the erase
    // message draws.
    fake::ClearCalls();
    EXPECT_EQ(plat::SendMessageA(panel->Handle(), plat::WM_ERASEBKGND, reinterpret_cast<plat::WPARAM>(dc), 0), 1);
    EXPECT_EQ(fake::CallsTo("DrawEdge"), c.edges);
    plat::ReleaseDC(panel->Handle(), dc);
    delete panel;
  }
}

TEST_F(ExtCtrls, ImageShowsItsPictureStretchedAsA16ColourBitmapAndOwnsIt) {
  TPicture picture = TPicture::FromRows(VgaPalette, {"0123", "4567", "89AB", "CDEF"});
  auto* image = Make<TImage>(form, 8, 8, 65, 57);
  image->SetPicture(picture);
  image->SetStretch(true);

  const fake::BitmapState* shown = fake::Bitmap(fake::StaticImage(image->Handle()));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, 65);
  EXPECT_EQ(shown->height, -57);
  EXPECT_EQ(shown->bitCount, 4);
  ASSERT_EQ(shown->colors.size(), 16u);
  // Full red without blue at index 9 would expose swapped colour bytes.
  EXPECT_EQ(shown->colors[9].rgbRed, 0xFF);
  EXPECT_EQ(shown->colors[9].rgbBlue, 0x00);
  EXPECT_EQ(Indices(*shown), StretchPicture(picture, 65, 57).Pixels);
  EXPECT_EQ(fake::LiveGdiObjects(), 1);  // the bitmap it replaced is gone

  image->SetStretch(false);
  // Changing the stretch mode replaces the bitmap, so the earlier pointer must not be used any
  // more.
  shown = fake::Bitmap(fake::StaticImage(image->Handle()));
  ASSERT_NE(shown, nullptr);
  std::vector<std::uint8_t> pixels = Indices(*shown);
  // Pixels are addressed as y * 65 + x. The picture is 4x4, so (3,3) is its last pixel, F, and
  // (4,3) lies just outside it.
  EXPECT_EQ(pixels[0 * 65 + 3], 3);
  EXPECT_EQ(pixels[3 * 65 + 3], 15);
  EXPECT_EQ(pixels[3 * 65 + 4], 0);  // beyond the picture: its top-left colour
  EXPECT_EQ(pixels[56 * 65 + 64], 0);
  EXPECT_EQ(fake::LiveGdiObjects(), 1);
}

}  // namespace
