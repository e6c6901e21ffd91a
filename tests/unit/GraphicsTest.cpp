/*
 * Checks that a canvas hands the drawing calls finished RGB values, for system colours and plain
 * ones alike. A table pairs a brush and a font colour with the values expected for them, and each
 * row paints a fresh bitmap whose recorded fill and text run are then compared.
 */
#include <gmock/gmock.h>

#include "FakeFixture.h"
#include "classlib/Graphics.h"
#include "platform/Platform.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeGdi.h"

namespace {

using ::testing::ElementsAre;

class TCanvas_Colors : public FakeTest {};

// A system colour is the system's value of its index, not the index read as red.
TEST_F(TCanvas_Colors, SystemColoursDrawInTheSystemsValues) {
  struct Case {
    TColor brush;
    TColor font;
    plat::COLORREF brushDrawn;
    plat::COLORREF fontDrawn;
  };
  const Case cases[] = {
      {clBtnFace, clWindowText, plat::RGB(212, 208, 200), plat::RGB(0, 0, 0)},
      {clWindow, clAqua, plat::RGB(255, 255, 255), plat::RGB(0, 255, 255)},
      {clRed, clBtnFace, plat::RGB(255, 0, 0), plat::RGB(212, 208, 200)},
  };
  for (const auto& c : cases) {
    // The fake's records outlast a row, so both are emptied first.
    fake::ClearCalls();
    fake::ClearTextRuns();
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    bitmap.Canvas().Brush().Color = c.brush;
    bitmap.Canvas().Font().SetColor(c.font);
    bitmap.Canvas().FillRect({0, 0, 10, 10});
    bitmap.Canvas().TextOut(0, 0, "a");
    EXPECT_THAT(fake::CallsTo("FillRect"),
                ElementsAre("FillRect(bitmap, 0, 0, 10, 10, " + std::to_string(c.brushDrawn) + ")"));
    // Asserted because the next line indexes the first run.
    ASSERT_EQ(fake::TextRuns().size(), 1u);
    EXPECT_EQ(fake::TextRuns()[0].color, c.fontDrawn);
  }
}

}  // namespace
