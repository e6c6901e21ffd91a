#pragma once
// What a test reads of the system's windows past the seam: calls the program never makes, so they
// are no part of its seam and are recorded nowhere.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace seam {

struct WindowState {
  plat::HWND parent;  // null for a top-level window
  std::string className;
  std::string text;
  plat::DWORD style;
  plat::DWORD exStyle;
  bool enabled;
  plat::RECT rect;  // in its parent's client area (the screen's for a top-level window)
};
WindowState Window(plat::HWND window);

// The window with this thread's keyboard focus; the foreground window.
plat::HWND Focus();
plat::HWND Foreground();
// Whether a message in this range waits in this thread's queue for the window (null: any).
bool Queued(plat::HWND window, plat::UINT first, plat::UINT last);
// Shift held down, or let go, as this thread's keyboard state says (what GetKeyState reads).
void HoldShift(bool held);

struct FontState {
  std::string face;
  int height;
  unsigned charset;
};
// The font a window was given (WM_SETFONT), and a font's own description; an empty face for none.
FontState FontOf(plat::HWND window);
FontState Font(plat::HFONT font);
// The extent of `text` on the screen in the font of this face and height, as GDI measures it.
plat::SIZE TextExtent(const std::string& face, int height, const std::string& text);

struct DibState {
  int width;
  int height;  // negative for rows from the top
  int bitCount;
  std::vector<plat::RGBQUAD> colors;
  std::vector<std::uint8_t> bits;  // rows padded to 4 bytes
};
// The bitmap a static control shows (STM_GETIMAGE); nothing for none or one that is no DIB section.
plat::HBITMAP ImageOf(plat::HWND window);
bool ReadDib(plat::HBITMAP bitmap, DibState& out);
// An icon's picture as the system draws it, row by row from the top: each pixel's colour as
// 0x00BBGGRR, or -1 where the mask leaves it transparent. Empty for no icon.
struct IconPicture {
  int width = 0;
  int height = 0;
  std::vector<long> pixels;
};
IconPicture PictureOf(plat::HICON icon);

// Whether the handle still names a GDI object.
bool IsGdiObject(void* handle);

// The windows made since the calls were last cleared, in order, as "class, caption, parent" (the
// parent "null" or its handle's name: h1 is the module the first window is made with, h2 that
// window), from the recorded CreateWindowExA calls.
std::vector<std::string> WindowsMade();

}  // namespace seam
