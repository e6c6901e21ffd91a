/*
 * Checks picture scaling and parsing on plain TPicture values, then the look of labels, panels and
 * images by reading back real fonts, drawing calls and bitmaps. Those later tests share a form
 * made by the fixture, which owns the controls built through Make. TearDown deletes the form
 * before it counts GDI objects and DCs, so a test that passes its own checks still fails if a
 * control leaves something behind.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "classlib/ExtCtrls.h"
#include "platform/GdiLedger.h"
#include "platform/Readback.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;

// The palette indices that a 4-bit bitmap holds, row by row from the top.
std::vector<std::uint8_t> Indices(const seam::DibState& bitmap) {
  int width = bitmap.width;
  // A negative height marks a bitmap stored top-down; only its size matters for counting rows.
  int height = bitmap.height < 0 ? -bitmap.height : bitmap.height;
  // DIB rows are padded to whole groups of 4 bytes. A width of 65 takes 260 bits, which rounds up
  // to 9 groups, so a row is 36 bytes long.
  std::size_t stride = ((static_cast<std::size_t>(width) * 4 + 31) / 32) * 4;
  std::vector<std::uint8_t> out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Two pixels share a byte, the left one in the high half: x = 3 reads the low half of byte
      // 1.
      std::uint8_t byte = bitmap.bits[y * stride + x / 2];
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
  // For 2x1 out of 4x3, the target centres fall at columns 1 and 3 of row 1, giving 5 and 7. For
  // 1x6 the centre lies in column 2, and each source row is taken twice. A width of zero gives no
  // pixels.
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
  // When enlarging, the last target pixel must reach the last source pixel without running past
  // it: (64 + 0.5) * 2 / 65 is about 1.98, so column 1.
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

class ExtCtrls : public SeamTest {
 protected:
  void SetUp() override {
    SeamTest::SetUp();
    // The watch starts before the form exists, so that what the form creates falls under it.
    FGdi = seam::WatchGdi();
    form = new TForm(nullptr);
    form->Font().Name = "Face";
    form->Font().Height = -12;
  }
  void TearDown() override {
    // The form must go before the counts, since it and its controls still hold fonts and bitmaps
    // until then.
    delete form;
    EXPECT_EQ(seam::LiveGdiObjects(), 0);
    EXPECT_EQ(seam::OpenDCs(), 0);
    SeamTest::TearDown();
  }
  template <class T>
  T* Make(TWinControl* parent, int left, int top, int width, int height) {
    T* control = new T(form);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
  }
  TForm* form = nullptr;
  seam::Scope FGdi;
};

TEST_F(ExtCtrls, LabelSizesItselfToItsCaptionInTheFormsFont) {
  auto* label = Make<TLabel>(form, 88, 40, 39, 12);
  const std::string caption = "Version 65535.65535 Rel:65535";
  const plat::SIZE extent = seam::TextExtent("Face", -12, caption);
  // Without this difference, the width check below would also pass for a label measured at the
  // wrong font height.
  ASSERT_NE(extent.cx, seam::TextExtent("Face", -24, caption).cx) << "the font's height must show in the width";
  label->SetCaption(caption);
  EXPECT_EQ(label->Left(), 88);
  EXPECT_EQ(label->Top(), 40);
  EXPECT_EQ(label->Width(), extent.cx);
  EXPECT_EQ(label->Height(), extent.cy);

  const seam::FontState font = seam::FontOf(label->Handle());
  EXPECT_EQ(font.face, "Face");
  EXPECT_EQ(font.height, -12);

  // With automatic sizing off, the shorter caption leaves the old width alone. Turning it on again
  // must resize the label at once, without another caption being set.
  label->SetAutoSize(false);
  label->SetCaption("V");
  EXPECT_EQ(label->Width(), extent.cx);
  label->SetAutoSize(true);
  EXPECT_EQ(label->Width(), seam::TextExtent("Face", -12, "V").cx);
}

TEST_F(ExtCtrls, LabelWaitsForTheEndOfLoadingBeforeSizingItself) {
  auto* label = new TLabel(form);
  // The test does the loader's work by hand: the stored width of 49 must survive the caption, and
  // only Loaded, called after the flag is cleared, may replace it.
  label->SetLoading(true);
  label->SetParent(form);
  label->SetBounds(8, 80, 49, 12);
  label->SetCaption("Copyright and more");
  EXPECT_EQ(label->Width(), 49);
  label->SetLoading(false);
  label->Loaded();
  EXPECT_EQ(label->Width(), seam::TextExtent("Face", -12, "Copyright and more").cx);
  EXPECT_NE(label->Width(), 49);
}

TEST_F(ExtCtrls, PanelDrawsItsBevelsOuterFirstAsOnePixelFrames) {
  struct Case {
    TBevelCut outer, inner;
    int width;
    std::vector<std::string> edges;
  };
  // A lowered edge is drawn as 2 and a raised one as 4. A bevel width of 2 gives two frames, the
  // second moved in by one pixel on each side. bvSpace draws nothing but still takes its pixel, so
  // the inner bevel starts at 1,1.
  const Case cases[] = {
      {bvLowered, bvRaised, 1, {"DrawEdge(0,0-281,161, 2)", "DrawEdge(1,1-280,160, 4)"}},
      {bvRaised, bvNone, 2, {"DrawEdge(0,0-281,161, 4)", "DrawEdge(1,1-280,160, 4)"}},
      {bvSpace, bvLowered, 1, {"DrawEdge(1,1-280,160, 2)"}},
      {bvNone, bvNone, 1, {}},
  };
  std::vector<std::string> edges;
  plat::HDC dc = nullptr;
  auto edge = seam::Answer<plat::DrawEdge>([&](plat::HDC on, plat::RECT* r, plat::UINT edge, plat::UINT flags) {
    // Edges drawn on another DC are passed on without being noted. The rectangle is written down
    // before the real call, which may change it.
    if (on == dc)
      edges.push_back("DrawEdge(" + std::to_string(r->left) + "," + std::to_string(r->top) + "-" + std::to_string(r->right) +
                      "," + std::to_string(r->bottom) + ", " + std::to_string(edge) + ")");
    return plat::real::DrawEdge(on, r, edge, flags);
  });
  for (const Case& c : cases) {
    auto* panel = Make<TPanel>(form, 8, 8, 281, 161);
    panel->SetBevelOuter(c.outer);
    panel->SetBevelInner(c.inner);
    panel->SetBevelWidth(c.width);
    dc = plat::GetDC(panel->Handle());
    edges.clear();
    // A result of 1 tells the system that the panel has erased its own background.
    EXPECT_EQ(plat::SendMessageA(panel->Handle(), plat::WM_ERASEBKGND, reinterpret_cast<plat::WPARAM>(dc), 0), 1);
    EXPECT_EQ(edges, c.edges);
    plat::ReleaseDC(panel->Handle(), dc);
    dc = nullptr;
    delete panel;
  }
}

TEST_F(ExtCtrls, ImageShowsItsPictureStretchedAsA16ColourBitmapAndOwnsIt) {
  TPicture picture = TPicture::FromRows(VgaPalette, {"0123", "4567", "89AB", "CDEF"});
  auto* image = Make<TImage>(form, 8, 8, 65, 57);
  image->SetPicture(picture);
  image->SetStretch(true);

  const plat::HBITMAP first = seam::ImageOf(image->Handle());
  seam::DibState shown{};
  ASSERT_TRUE(seam::ReadDib(first, shown));
  EXPECT_EQ(shown.width, 65);
  EXPECT_EQ(shown.height < 0 ? -shown.height : shown.height, 57);  // GDI gives no sign: the rows below show top-down
  EXPECT_EQ(shown.bitCount, 4);
  ASSERT_EQ(shown.colors.size(), 16u);
  EXPECT_EQ(shown.colors[9].rgbRed, 0xFF);
  EXPECT_EQ(shown.colors[9].rgbBlue, 0x00);
  EXPECT_EQ(Indices(shown), StretchPicture(picture, 65, 57).Pixels);
  EXPECT_EQ(seam::LiveGdiObjects(), 1);  // the bitmap it replaced is gone

  image->SetStretch(false);
  // The image made a new bitmap for the unstretched picture and must have deleted the one whose
  // handle was kept above.
  EXPECT_FALSE(seam::IsGdiObject(first));
  ASSERT_TRUE(seam::ReadDib(seam::ImageOf(image->Handle()), shown));
  // The 4x4 picture now sits unscaled in the top left corner of 65x57, so pixel (x, y) is at y *
  // 65 + x.
  std::vector<std::uint8_t> pixels = Indices(shown);
  EXPECT_EQ(pixels[0 * 65 + 3], 3);
  EXPECT_EQ(pixels[3 * 65 + 3], 15);
  EXPECT_EQ(pixels[3 * 65 + 4], 0);  // beyond the picture: its top-left colour
  EXPECT_EQ(pixels[56 * 65 + 64], 0);
  EXPECT_EQ(seam::LiveGdiObjects(), 1);
}

}  // namespace
