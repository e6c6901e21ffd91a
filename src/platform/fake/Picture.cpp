// Fake GDI objects: fonts, device contexts and 16-colour bitmaps, held in memory.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/fake/Fake.h"
#include "platform/User.h"
#include "platform/fake/FakePicture.h"

namespace {

using plat::DWORD;

struct State {
  std::uintptr_t next = 0x7000;
  std::map<void*, fake::FontState> fonts;
  std::map<void*, fake::BitmapState> bitmaps;
  std::map<void*, void*> dcs;  // DC -> selected object
  std::map<plat::HWND, plat::HBITMAP> staticImages;
  std::map<plat::HWND, plat::HFONT> staticFonts;
};

State& S() {
  static State state;
  return state;
}

const bool registered = (fake::RegisterReset([] { S() = State{}; }), true);

void* NewHandle() { return reinterpret_cast<void*>(S().next += 0x10); }

std::string Name(void* h) {
  if (S().fonts.count(h)) return "font";
  if (S().bitmaps.count(h)) return "bitmap";
  return "unknown";
}

}  // namespace

namespace fake {

const FontState* Font(plat::HFONT font) {
  auto it = S().fonts.find(font);
  return it == S().fonts.end() ? nullptr : &it->second;
}

const BitmapState* Bitmap(plat::HBITMAP bitmap) {
  auto it = S().bitmaps.find(bitmap);
  return it == S().bitmaps.end() ? nullptr : &it->second;
}

int LiveGdiObjects() { return static_cast<int>(S().fonts.size() + S().bitmaps.size()); }
int OpenDCs() { return static_cast<int>(S().dcs.size()); }

plat::LRESULT PLAT_WINAPI StaticWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  switch (msg) {
    case plat::STM_SETIMAGE: {
      if (wParam != plat::IMAGE_BITMAP) return 0;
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
      break;
  }
  return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
}

plat::HBITMAP StaticImage(plat::HWND hwnd) {
  auto it = S().staticImages.find(hwnd);
  return it == S().staticImages.end() ? nullptr : it->second;
}

plat::HFONT StaticFont(plat::HWND hwnd) {
  auto it = S().staticFonts.find(hwnd);
  return it == S().staticFonts.end() ? nullptr : it->second;
}

}  // namespace fake

namespace plat {

HDC GetDC(HWND) {
  if (fake::ShouldFail("GetDC")) return nullptr;
  void* dc = NewHandle();
  S().dcs[dc] = nullptr;
  return static_cast<HDC>(dc);
}

int ReleaseDC(HWND, HDC hDC) { return S().dcs.erase(hDC) ? 1 : 0; }

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  auto dc = S().dcs.find(hdc);
  if (dc == S().dcs.end() || !h) return nullptr;
  void* old = dc->second;
  dc->second = h;
  // A fresh DC's own font stands in for the system font: hand back something non-null.
  return old ? old : reinterpret_cast<HGDIOBJ>(std::uintptr_t{0x10});
}

BOOL DeleteObject(HGDIOBJ ho) {
  fake::Record("DeleteObject(" + Name(ho) + ")");
  for (auto& [dc, selected] : S().dcs)
    if (selected == ho) return FALSE;  // still selected into a DC
  return S().fonts.erase(ho) || S().bitmaps.erase(ho) ? TRUE : FALSE;
}

HFONT CreateFontA(int cHeight, int, int, int, int, DWORD, DWORD, DWORD, DWORD iCharSet, DWORD, DWORD, DWORD, DWORD,
                  LPCSTR pszFaceName) {
  fake::Record("CreateFontA(" + std::to_string(cHeight) + ", " + fake::Arg(pszFaceName) + ", " +
               std::to_string(iCharSet) + ")");
  if (fake::ShouldFail("CreateFontA")) return nullptr;
  void* font = NewHandle();
  S().fonts[font] = fake::FontState{cHeight, pszFaceName ? pszFaceName : "", iCharSet};
  return static_cast<HFONT>(font);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, SIZE* psizl) {
  auto dc = S().dcs.find(hdc);
  if (dc == S().dcs.end() || !psizl || (c > 0 && !lpString) || c < 0) return FALSE;
  LONG cell = 8, line = 16;
  if (auto font = S().fonts.find(dc->second); font != S().fonts.end() && font->second.height != 0) {
    line = std::abs(font->second.height);
    cell = std::max<LONG>(1, line / 2);
  }
  psizl->cx = cell * c;
  psizl->cy = line;
  return TRUE;
}

BOOL DrawEdge(HDC hdc, RECT* qrc, UINT edge, UINT grfFlags) {
  if (!S().dcs.count(hdc) || !qrc) return FALSE;
  fake::Record("DrawEdge(" + std::to_string(qrc->left) + "," + std::to_string(qrc->top) + "-" +
               std::to_string(qrc->right) + "," + std::to_string(qrc->bottom) + ", " + std::to_string(edge) + ")");
  if (grfFlags & BF_ADJUST) {
    int width = ((edge & 0x3) ? 1 : 0) + ((edge & 0xC) ? 1 : 0);
    qrc->left += width, qrc->top += width, qrc->right -= width, qrc->bottom -= width;
  }
  return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE, DWORD) {
  const BITMAPINFOHEADER& h = pbmi->bmiHeader;
  fake::Record("CreateDIBSection(" + std::to_string(h.biWidth) + "x" + std::to_string(std::abs(h.biHeight)) + ", " +
               std::to_string(h.biBitCount) + " bpp)");
  if (ppvBits) *ppvBits = nullptr;
  if (fake::ShouldFail("CreateDIBSection") || usage != DIB_RGB_COLORS || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biPlanes != 1 || (h.biBitCount != 4 && h.biBitCount != 24 && h.biBitCount != 32))
    return nullptr;
  fake::BitmapState bitmap{h.biWidth, h.biHeight, h.biBitCount, {}, {}};
  if (h.biBitCount == 4) {
    DWORD used = h.biClrUsed ? h.biClrUsed : 16;
    // The colour table runs on past the declared one-entry array.
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const char*>(pbmi) + sizeof(h));
    bitmap.colors.assign(table, table + used);
  }
  std::size_t stride = ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  bitmap.bits.assign(stride * static_cast<std::size_t>(std::abs(h.biHeight)), 0);
  void* handle = NewHandle();
  auto& stored = S().bitmaps[handle] = std::move(bitmap);
  if (ppvBits) *ppvBits = stored.bits.data();
  return static_cast<HBITMAP>(handle);
}

}  // namespace plat
