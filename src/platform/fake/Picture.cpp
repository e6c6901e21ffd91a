// The fake predefined "STATIC" class; the GDI objects it shows live in the fake GDI (Gdi.cpp).
#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/fake/Fake.h"
#include "platform/User.h"
#include "platform/fake/FakePicture.h"

namespace {

// Both maps hold handles only and free no GDI object. An entry lasts until WM_NCDESTROY, so a
// later window with the same handle value starts without an image or font.
struct State {
  std::map<plat::HWND, plat::HBITMAP> staticImages;
  std::map<plat::HWND, plat::HFONT> staticFonts;
};

State& S() {
  static State state;
  return state;
}

const bool registered = (fake::RegisterReset([] { S() = State{}; }), true);

}  // namespace

namespace fake {

plat::LRESULT PLAT_WINAPI StaticWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) noexcept {
  switch (msg) {
    case plat::STM_SETIMAGE: {
      if (wParam != plat::IMAGE_BITMAP) return 0;
      // operator[] gives null for a window with no image yet, so the first STM_SETIMAGE returns 0.
      // Later ones return the image they replace.
      plat::HBITMAP old = S().staticImages[hwnd];
      S().staticImages[hwnd] = reinterpret_cast<plat::HBITMAP>(lParam);
      return reinterpret_cast<plat::LRESULT>(old);
    }
    case plat::STM_GETIMAGE:
      return reinterpret_cast<plat::LRESULT>(StaticImage(hwnd));
    case plat::WM_SETFONT:
      S().staticFonts[hwnd] = reinterpret_cast<plat::HFONT>(wParam);
      return 0;
    case plat::WM_GETFONT:
      return reinterpret_cast<plat::LRESULT>(StaticFont(hwnd));
    case plat::WM_NCDESTROY:
      S().staticImages.erase(hwnd);
      S().staticFonts.erase(hwnd);
      // Leaves the switch instead of returning, so that DefWindowProcA handles the message too.
      break;
  }
  return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
}

plat::HBITMAP StaticImage(plat::HWND hwnd) {
  // Looked up with find, because operator[] would add an entry for every window merely asked
  // about.
  auto it = S().staticImages.find(hwnd);
  return it == S().staticImages.end() ? nullptr : it->second;
}

plat::HFONT StaticFont(plat::HWND hwnd) {
  auto it = S().staticFonts.find(hwnd);
  return it == S().staticFonts.end() ? nullptr : it->second;
}

}  // namespace fake

