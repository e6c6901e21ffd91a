#include "platform/Gdi.h"

#include <windows.h>

namespace plat {

HFONT CreateFontIndirectA(const LOGFONTA* lplf) { return ::CreateFontIndirectA(reinterpret_cast<const ::LOGFONTA*>(lplf)); }
HBRUSH CreateSolidBrush(COLORREF color) { return ::CreateSolidBrush(color); }
HGDIOBJ GetStockObject(int i) { return ::GetStockObject(i); }
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) { return ::SelectObject(hdc, h); }
BOOL DeleteObject(HGDIOBJ ho) { return ::DeleteObject(ho); }
HDC CreateCompatibleDC(HDC hdc) { return ::CreateCompatibleDC(hdc); }
BOOL DeleteDC(HDC hdc) { return ::DeleteDC(hdc); }
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) { return ::CreateCompatibleBitmap(hdc, cx, cy); }
HDC GetDC(HWND hWnd) { return ::GetDC(hWnd); }
int ReleaseDC(HWND hWnd, HDC hDC) { return ::ReleaseDC(hWnd, hDC); }
int GetDeviceCaps(HDC hdc, int index) { return ::GetDeviceCaps(hdc, index); }

COLORREF SetTextColor(HDC hdc, COLORREF color) { return ::SetTextColor(hdc, color); }
COLORREF SetBkColor(HDC hdc, COLORREF color) { return ::SetBkColor(hdc, color); }
int SetBkMode(HDC hdc, int mode) { return ::SetBkMode(hdc, mode); }
COLORREF GetSysColor(int nIndex) { return ::GetSysColor(nIndex); }
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const int* lpDx) {
  return ::ExtTextOutA(hdc, x, y, options, reinterpret_cast<const ::RECT*>(lprect), lpString, c, lpDx);
}
BOOL GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, SIZE* lpsz) {
  return ::GetTextExtentPointA(hdc, lpString, c, reinterpret_cast<::SIZE*>(lpsz));
}
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* lptm) { return ::GetTextMetricsA(hdc, reinterpret_cast<::TEXTMETRICA*>(lptm)); }
int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) { return ::FillRect(hDC, reinterpret_cast<const ::RECT*>(lprc), hbr); }
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  return ::BitBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, rop);
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) { return ::BeginPaint(hWnd, reinterpret_cast<::PAINTSTRUCT*>(lpPaint)); }
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  return ::EndPaint(hWnd, reinterpret_cast<const ::PAINTSTRUCT*>(lpPaint));
}
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  return ::InvalidateRect(hWnd, reinterpret_cast<const ::RECT*>(lpRect), bErase);
}
BOOL UpdateWindow(HWND hWnd) { return ::UpdateWindow(hWnd); }

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  return ::SetScrollRange(hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) { return ::SetScrollPos(hWnd, nBar, nPos, bRedraw); }
BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos) {
  return ::GetScrollRange(hWnd, nBar, lpMinPos, lpMaxPos);
}
int GetScrollPos(HWND hWnd, int nBar) { return ::GetScrollPos(hWnd, nBar); }

}  // namespace plat

// Our declarations must match the system's layouts byte for byte.
static_assert(sizeof(plat::LOGFONTA) == sizeof(::LOGFONTA));
static_assert(sizeof(plat::TEXTMETRICA) == sizeof(::TEXTMETRICA));
static_assert(sizeof(plat::PAINTSTRUCT) == sizeof(::PAINTSTRUCT));
static_assert(sizeof(plat::SIZE) == sizeof(::SIZE));
