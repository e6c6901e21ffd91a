/*
 * Draws a fill and a text on an off-screen bitmap for several colour pairs, and compares the
 * colours that reach GDI with what the system reports. Constants such as clBtnFace must be looked
 * up, while plain ones such as clRed go through unchanged.
 */
#include <gmock/gmock.h>

#include "classlib/Graphics.h"
#include "platform/Drawing.h"
#include "platform/Platform.h"
#include "unit/SeamFixture.h"

namespace {

class TCanvas_Colors : public SeamTest {};

// A system colour is the system's value of its index, not the index read as red.
TEST_F(TCanvas_Colors, SystemColoursDrawInTheSystemsValues) {
  struct Case {
    TColor brush;
    TColor font;
    plat::COLORREF brushDrawn;
    plat::COLORREF fontDrawn;
  };
  const plat::COLORREF face = plat::real::GetSysColor(15), window = plat::real::GetSysColor(5);
  // If the system's value happened to equal the index read as red, a missing lookup would go
  // unnoticed.
  ASSERT_NE(face, plat::RGB(15, 0, 0));
  ASSERT_NE(window, plat::RGB(5, 0, 0));
  const Case cases[] = {
      {clBtnFace, clWindowText, face, plat::real::GetSysColor(8)},
      {clWindow, clAqua, window, plat::RGB(0, 255, 255)},
      {clRed, clBtnFace, plat::RGB(255, 0, 0), face},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so the counts of one fill and one text below belong to this case
    // alone.
    auto drawing = seam::WatchDrawing();
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    bitmap.Canvas().Brush().Color = c.brush;
    bitmap.Canvas().Font().SetColor(c.font);
    bitmap.Canvas().FillRect({0, 0, 10, 10});
    bitmap.Canvas().TextOut(0, 0, "a");
    ASSERT_EQ(seam::Fills().size(), 1u);
    EXPECT_TRUE(seam::Fills()[0].offScreen);
    EXPECT_EQ(seam::Fills()[0].rect.right, 10);
    EXPECT_EQ(seam::Fills()[0].rect.bottom, 10);
    EXPECT_EQ(seam::Fills()[0].color, c.brushDrawn);
    ASSERT_EQ(seam::TextRuns().size(), 1u);
    EXPECT_EQ(seam::TextRuns()[0].color, c.fontDrawn);
  }
}

}  // namespace
