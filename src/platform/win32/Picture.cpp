#include "platform/Picture.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ... as macros.
#include <windows.h>

static_assert(sizeof(plat::RGBQUAD) == sizeof(::RGBQUAD));
static_assert(sizeof(plat::BITMAPINFOHEADER) == sizeof(::BITMAPINFOHEADER));
static_assert(sizeof(plat::BITMAPINFO) == sizeof(::BITMAPINFO));

namespace plat {


HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
  return ::CreateFontA(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline, bStrikeOut, iCharSet,
                       iOutPrecision, iClipPrecision, iQuality, iPitchAndFamily, pszFaceName);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, SIZE* psizl) {
  return ::GetTextExtentPoint32A(hdc, lpString, c, reinterpret_cast<::SIZE*>(psizl));
}

BOOL DrawEdge(HDC hdc, RECT* qrc, UINT edge, UINT grfFlags) {
  return ::DrawEdge(hdc, reinterpret_cast<::RECT*>(qrc), edge, grfFlags);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                         DWORD offset) {
  return ::CreateDIBSection(hdc, reinterpret_cast<const ::BITMAPINFO*>(pbmi), usage, ppvBits, hSection, offset);
}

}  // namespace plat
