#pragma once
// Control surface of the fake drawing, painting and scroll bars.
// - Text is measured on a fixed cell grid: a font whose lfHeight is h (either sign; 0 for the
//   system font) has cells |h| pixels high (16 when 0) and half as wide (at least 1), every byte
//   one cell, whatever the face.
// - Every ExtTextOutA is kept as a text run: the surface it reached (the bitmap selected into a
//   memory DC, or the window of a window DC), position, bytes, and the selected font's face,
//   height and the text colour.
// - GetSysColor: white window, black window text, button face RGB(212, 208, 200), grey otherwise.
// - Scroll bars keep their range and position per window and bar; every set is recorded too.
// - InvalidateRect marks the window for painting; PaintInvalidated sends WM_PAINT to each marked
//   window, as the message loop would, and BeginPaint clears the mark.
// - Fonts and bitmaps made for pictures (CreateFontA, CreateDIBSection) are the same objects: see
//   FakePicture.h.
// State-changing calls are recorded (fake::Calls): "InvalidateRect(<hwnd>, erase)",
// "SetScrollRange(<hwnd>, bar, min, max)", "SetScrollPos(<hwnd>, bar, pos)", "BitBlt(...)".
#include <string>
#include <vector>

#include "platform/Gdi.h"

namespace fake {

struct TextRun {
  plat::HBITMAP bitmap;  // the surface: a bitmap, or else a window
  plat::HWND window;
  int x;
  int y;
  std::string text;
  std::string face;
  int fontHeight;  // lfHeight of the selected font
  plat::COLORREF color;
};
const std::vector<TextRun>& TextRuns();
void ClearTextRuns();

struct ScrollBarState {
  int min = 0;
  int max = 0;
  int pos = 0;
};
ScrollBarState ScrollBar(plat::HWND hwnd, int bar);

bool Invalidated(plat::HWND hwnd);
void PaintInvalidated();

// For leak checks: fonts, brushes and bitmaps not deleted; DCs not released or deleted.
int LiveGdiObjects();
int OpenDCs();

}  // namespace fake
