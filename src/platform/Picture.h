#pragma once
// The few GDI calls behind the About box: a 16-colour picture made into a bitmap, the dialog
// font of labels and the measuring of their text, and the bevels of panels.
#include "platform/Calls.h"
#include "platform/Gdi.h"
#include "platform/Types.h"

namespace plat {

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: rows run top to bottom
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];  // as many as the header says; callers allocate the larger layout
};

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD DEFAULT_PITCH = 0;


}  // namespace plat

namespace plat {

// The predefined static control, as labels and pictures use it.
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0000000C;
constexpr DWORD SS_BITMAP = 0x0000000E;
constexpr UINT STM_SETIMAGE = 0x0172;  // wParam IMAGE_BITMAP, lParam the bitmap; returns the previous one
constexpr UINT STM_GETIMAGE = 0x0173;
constexpr WPARAM IMAGE_BITMAP = 0;

// Edges of DrawEdge: the 1-pixel frames that panels' bevels are made of.
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT BF_RECT = 0x000F;
constexpr UINT BF_ADJUST = 0x2000;  // the rectangle shrinks by what was drawn

// Every function of this header, once: declared here, forwarded by platform/win32/, answered by the
// tests' implementation (platform/Calls.h).
#define PLAT_PICTURE_CALLS(X)                                                                                          \
  X(HFONT, CreateFontA, (int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,       \
                         DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,                      \
                         DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName),             \
    (cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline, bStrikeOut, iCharSet, iOutPrecision,    \
     iClipPrecision, iQuality, iPitchAndFamily, pszFaceName), nullptr)                                                 \
  X(BOOL, GetTextExtentPoint32A, (HDC hdc, LPCSTR lpString, int c, SIZE* psizl), (hdc, lpString, c, psizl), 0)         \
  /* *ppvBits receives the bitmap's own pixel memory, rows padded to 4 bytes. */                                       \
  X(HBITMAP, CreateDIBSection, (HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,          \
                                DWORD offset),                                                                         \
    (hdc, pbmi, usage, ppvBits, hSection, offset), nullptr)                                                            \
  X(BOOL, DrawEdge, (HDC hdc, RECT* qrc, UINT edge, UINT grfFlags), (hdc, qrc, edge, grfFlags), 0)
PLAT_PICTURE_CALLS(PLAT_DECLARE)

}  // namespace plat
