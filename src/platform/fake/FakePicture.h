#pragma once
// Control surface of the fake GDI objects behind pictures, fonts and text measuring.
// - Text is measured on a fixed grid: each byte is half the font's character height wide, a line is
//   the character height high; a DC without a selected font measures 8 x 16 per byte.
// - Bitmaps keep their size, colour table and pixel memory, so tests read what was drawn.
// - The predefined "STATIC" class keeps the image of STM_SETIMAGE and the font of WM_SETFONT.
// - DrawEdge records the rectangle and edge it drew and shrinks the rectangle under BF_ADJUST.
// Creating and deleting objects and drawing edges are recorded (fake::Calls); selecting and
// measuring are not.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Picture.h"

namespace fake {

struct FontState {
  int height;
  std::string face;
  plat::DWORD charset;
};

struct BitmapState {
  int width;
  int height;  // as created: negative for rows from top to bottom
  int bitCount;
  std::vector<plat::RGBQUAD> colors;
  std::vector<std::uint8_t> bits;
};

const FontState* Font(plat::HFONT font);            // null for none or a deleted one
const BitmapState* Bitmap(plat::HBITMAP bitmap);    // null for none or a deleted one
int LiveGdiObjects();                                // fonts and bitmaps not deleted yet
int OpenDCs();                                       // GetDC without ReleaseDC

// The window procedure of the predefined "STATIC" class, and what a static window holds.
plat::LRESULT PLAT_WINAPI StaticWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam,
                                        plat::LPARAM lParam) noexcept;
plat::HBITMAP StaticImage(plat::HWND hwnd);
plat::HFONT StaticFont(plat::HWND hwnd);

}  // namespace fake
