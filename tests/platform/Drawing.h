#pragma once
// What the code under test draws, as the system was asked to draw it: WatchDrawing() answers
// ExtTextOutA and FillRect, forwarding each, and notes what the device context held at the time.
#include <string>
#include <vector>

#include "Seam.h"
#include "platform/Platform.h"

namespace seam {

struct TextRun {
  plat::HDC dc;
  bool offScreen;  // drawn into a memory DC (a bitmap)
  int x, y;
  std::string text;
  std::string face;  // of the font selected
  int fontHeight;
  plat::COLORREF color;
};
struct Fill {
  bool offScreen;
  plat::RECT rect;
  plat::COLORREF color;  // of the brush
};

Scope WatchDrawing();  // until the scope ends; forgets what was drawn before
const std::vector<TextRun>& TextRuns();
const std::vector<Fill>& Fills();
void ClearDrawing();

}  // namespace seam
