/*
 * Gives the program the Win32 drawing and scroll bar calls inside namespace plat. The structs
 * cross to the system by pointer, so their field order and widths are a binary contract. A caller
 * gets a device context, selects objects into it, draws, and puts the old objects back before
 * giving it up. GetDC pairs with ReleaseDC, CreateCompatibleDC with DeleteDC and BeginPaint with
 * EndPaint.
 */
#pragma once
// Drawing (gdi32), painting and the standard scroll bars of a window (user32).
#include "platform/Calls.h"
#include "platform/Types.h"

namespace plat {

using COLORREF = DWORD;
// Red sits in the lowest byte: RGB(0x12, 0x34, 0x56) gives 0x00563412, the reverse of the usual
// RRGGBB notation. Each byte is widened before the shift so that the arithmetic stays unsigned.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

struct SIZE {
  LONG cx;
  LONG cy;
};

// Counts the terminator, so a face name holds at most 31 bytes.
constexpr int LF_FACESIZE = 32;

// CreateFontIndirectA reads the fields by offset: five LONGs, eight BYTEs and the name, 20 + 8 +
// 32 = 60 bytes. Zero the struct before filling it, since leftover values in unused fields also
// steer the choice of font.
struct LOGFONTA {
  LONG lfHeight;  // below 0: the character height in pixels; above 0: the cell height
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};

// Describes the font selected into the context when GetTextMetricsA is called, so select the font
// first. tmHeight is tmAscent plus tmDescent; tmExternalLeading lies outside it and is added for
// line spacing.
struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  // The lowest bit is set for a variable-pitch font, the opposite of what its Win32 name,
  // TMPF_FIXED_PITCH, suggests.
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

// BeginPaint fills this and EndPaint needs the same contents back, so it must live until painting
// ends.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;

// SetBkMode values: TRANSPARENT leaves the pixels between the strokes alone, OPAQUE fills them
// with the SetBkColor colour.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr DWORD SRCCOPY = 0x00CC0020;
// Pixels per logical inch vertically, used to turn points into lfHeight: 9 points at 96 give -(9 *
// 96 / 72) = -12.
constexpr int LOGPIXELSY = 90;
// Stock objects belong to the system, so what GetStockObject returns need not be deleted.
constexpr int WHITE_BRUSH = 0;
constexpr int DEFAULT_GUI_FONT = 17;

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
// Scroll codes of WM_HSCROLL and WM_VSCROLL (low word of wParam); the position is the high word.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
// Sent with the final position when the thumb is released, while SB_THUMBTRACK repeats during the
// drag. The high word holds 16 bits, so a position above 65535 does not fit.
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;

// Virtual keys.
constexpr WORD VK_PRIOR = 0x21;
// The keys run from 0x21 to 0x28 without a gap; PRIOR and NEXT are Page Up and Page Down.
constexpr WORD VK_NEXT = 0x22;
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;

// Every function of this header, once: declared here, forwarded by platform/win32/, answered by the
// tests' implementation (platform/Calls.h).
#define PLAT_GDI_CALLS(X)                                                                                              \
  /* Objects and device contexts. */                                                                                   \
  X(HFONT, CreateFontIndirectA, (const LOGFONTA* lplf), (lplf), nullptr)                                               \
  X(HBRUSH, CreateSolidBrush, (COLORREF color), (color), nullptr)                                                      \
  X(HGDIOBJ, GetStockObject, (int i), (i), nullptr)                                                                    \
  X(HGDIOBJ, SelectObject, (HDC hdc, HGDIOBJ h), (hdc, h), nullptr)                                                    \
  X(BOOL, DeleteObject, (HGDIOBJ ho), (ho), 0)                                                                         \
  X(HDC, CreateCompatibleDC, (HDC hdc), (hdc), nullptr)                                                                \
  X(BOOL, DeleteDC, (HDC hdc), (hdc), 0)                                                                               \
  X(HBITMAP, CreateCompatibleBitmap, (HDC hdc, int cx, int cy), (hdc, cx, cy), nullptr)                                \
  X(HDC, GetDC, (HWND hWnd), (hWnd), nullptr)                                                                          \
  X(int, ReleaseDC, (HWND hWnd, HDC hDC), (hWnd, hDC), 0)                                                              \
  X(int, GetDeviceCaps, (HDC hdc, int index), (hdc, index), 0)                                                         \
  /* Text and pixels. */                                                                                               \
  X(COLORREF, SetTextColor, (HDC hdc, COLORREF color), (hdc, color), 0)                                                \
  X(COLORREF, SetBkColor, (HDC hdc, COLORREF color), (hdc, color), 0)                                                  \
  X(int, SetBkMode, (HDC hdc, int mode), (hdc, mode), 0)                                                               \
  X(COLORREF, GetSysColor, (int nIndex), (nIndex), 0) /* user32: COLOR_WINDOW, COLOR_BTNFACE, ... */                   \
  X(BOOL, ExtTextOutA, (HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,              \
                        const int* lpDx),                                                                              \
    (hdc, x, y, options, lprect, lpString, c, lpDx), 0)                                                                \
  X(BOOL, GetTextExtentPointA, (HDC hdc, LPCSTR lpString, int c, SIZE* lpsz), (hdc, lpString, c, lpsz), 0)             \
  X(BOOL, GetTextMetricsA, (HDC hdc, TEXTMETRICA* lptm), (hdc, lptm), 0)                                               \
  X(int, FillRect, (HDC hDC, const RECT* lprc, HBRUSH hbr), (hDC, lprc, hbr), 0)                                       \
  X(BOOL, BitBlt, (HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop),                      \
    (hdc, x, y, cx, cy, hdcSrc, x1, y1, rop), 0)                                                                       \
  /* Painting. */                                                                                                      \
  X(HDC, BeginPaint, (HWND hWnd, PAINTSTRUCT* lpPaint), (hWnd, lpPaint), nullptr)                                      \
  X(BOOL, EndPaint, (HWND hWnd, const PAINTSTRUCT* lpPaint), (hWnd, lpPaint), 0)                                       \
  X(BOOL, InvalidateRect, (HWND hWnd, const RECT* lpRect, BOOL bErase), (hWnd, lpRect, bErase), 0)                     \
  X(BOOL, UpdateWindow, (HWND hWnd), (hWnd), 0)                                                                        \
  /* Standard scroll bars. A range whose minimum equals its maximum hides the bar. */                                  \
  X(BOOL, SetScrollRange, (HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw),                               \
    (hWnd, nBar, nMinPos, nMaxPos, bRedraw), 0)                                                                        \
  X(int, SetScrollPos, (HWND hWnd, int nBar, int nPos, BOOL bRedraw), (hWnd, nBar, nPos, bRedraw), 0)                  \
  X(BOOL, GetScrollRange, (HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos), (hWnd, nBar, lpMinPos, lpMaxPos), 0)    \
  X(int, GetScrollPos, (HWND hWnd, int nBar), (hWnd, nBar), 0)
// Each entry becomes a prototype and a static_assert on its parameter names, so (hdc, h) swapped
// to (h, hdc) in SelectObject stops the build. It stands after the types that the prototypes use.
PLAT_GDI_CALLS(PLAT_DECLARE)

}  // namespace plat
