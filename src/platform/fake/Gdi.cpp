/*
 * Keeps device contexts, fonts, brushes and bitmaps as entries in maps, so drawing calls change or
 * record data and paint no pixels. A call looks up its DC or object by handle, updates the entry,
 * and often leaves a line through fake::Record; ExtTextOutA stores a text run instead. Everything
 * sits in one GdiState, reached through S() and replaced on reset, and the functions in namespace
 * fake read it back. An object must be out of every DC before DeleteObject accepts it. For
 * painting, InvalidateRect marks a window, UpdateWindow or PaintInvalidated sends WM_PAINT, and
 * BeginPaint clears the mark.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Gdi.h"
#include "platform/User.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeGdi.h"
#include "platform/fake/FakePicture.h"
#include "platform/fake/FakeUser.h"

namespace {

using namespace plat;

enum class Kind { Font, Brush, Bitmap };

// One record serves all three kinds, and kind tells which fields count: font and fontState, color,
// or bitmap.
struct Object {
  Kind kind;
  LOGFONTA font{};
  fake::FontState fontState{};
  COLORREF color = 0;
  fake::BitmapState bitmap{};
};

const char* KindName(const Object* o) {
  if (!o) return "unknown";
  return o->kind == Kind::Font ? "font" : o->kind == Kind::Bitmap ? "bitmap" : "brush";
}

struct DeviceContext {
  HWND window = nullptr;  // of a window DC
  bool memory = false;
  // A null slot means that nothing has been selected yet; SelectObject then reports the stock
  // object as the previous one.
  HGDIOBJ font = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ bitmap = nullptr;
  COLORREF text = 0;
  COLORREF back = RGB(255, 255, 255);
};

struct GdiState {
  // DCs and objects draw from this one counter, so no two of them share a handle. It starts well
  // above the small values that Stock gives out.
  std::uintptr_t next = 0x1000;
  std::map<HGDIOBJ, Object> objects;
  std::map<HDC, DeviceContext> dcs;
  std::vector<fake::TextRun> runs;
  std::map<std::pair<HWND, int>, fake::ScrollBarState> bars;
  std::set<HWND> invalid;
};

GdiState& S() {
  static GdiState s;
  return s;
}

// The comma expression runs RegisterReset while statics are initialised. A reset replaces the
// whole state, so pointers obtained earlier from Dc, Font or Bitmap no longer hold.
const bool registered = (fake::RegisterReset([] { S() = GdiState{}; }), true);

// The step is added before the value is returned, so the first handle is 0x1000 + 0x10 = 0x1010.
void* NewHandle() { return reinterpret_cast<void*>(S().next += 0x10); }

// Stock handles are computed and have no entry in objects. They therefore don't count in
// LiveGdiObjects, and code that looks one up must cope with finding nothing.
HGDIOBJ Stock(int i) { return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(0x100 + i)); }
constexpr int kDefaultBitmap = 0x40;  // the 1 x 1 image a new memory DC starts with

// Meant for handles without an entry in objects; whatever is neither the stock font nor the
// default bitmap counts as a brush.
Kind StockKind(HGDIOBJ h) {
  if (h == Stock(DEFAULT_GUI_FONT)) return Kind::Font;
  if (h == Stock(kDefaultBitmap)) return Kind::Bitmap;
  return Kind::Brush;
}

// The pointer leads into the map and survives the adding of other DCs, but not the erasing of this
// one or a reset.
DeviceContext* Dc(HDC hdc) {
  auto it = S().dcs.find(hdc);
  return it == S().dcs.end() ? nullptr : &it->second;
}

// Cell size of the DC's font on the fixed grid.
SIZE Cell(const DeviceContext& dc) {
  // Only the size of lfHeight matters, not its sign, and half of it is the width: -13 gives a cell
  // of 6 x 13. A DC without a font entry, or a height of 0, gets 8 x 16.
  LONG h = 0;
  auto it = S().objects.find(dc.font);
  if (it != S().objects.end()) h = std::abs(it->second.font.lfHeight);
  if (h == 0) h = 16;
  return SIZE{std::max<LONG>(1, h / 2), h};
}

HDC NewDc(DeviceContext dc) {
  HDC h = static_cast<HDC>(NewHandle());
  S().dcs[h] = dc;
  return h;
}

}  // namespace

namespace plat {

HFONT CreateFontIndirectA(const LOGFONTA* lplf) {
  if (!lplf || fake::ShouldFail("CreateFontIndirectA")) return nullptr;
  HFONT h = static_cast<HFONT>(NewHandle());
  Object o{Kind::Font};
  o.font = *lplf;
  // The caller's array may lack a terminator, and the string conversions below read up to one, so
  // this has to come first.
  o.font.lfFaceName[LF_FACESIZE - 1] = '\0';
  o.fontState = fake::FontState{o.font.lfHeight, o.font.lfFaceName, o.font.lfCharSet};
  S().objects[h] = o;
  fake::Record("CreateFontIndirectA(" + std::string(o.font.lfFaceName) + ", " + std::to_string(lplf->lfHeight) +
               ", " + std::to_string(lplf->lfCharSet) + ")");
  return h;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  HBRUSH h = static_cast<HBRUSH>(NewHandle());
  Object o{Kind::Brush};
  o.color = color;
  S().objects[h] = o;
  return h;
}

HGDIOBJ GetStockObject(int i) { return Stock(i); }

// Picks the slot by the object's kind and returns what was there before. Selecting that result
// again takes the new object out of the DC, which DeleteObject requires.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || !h) return nullptr;
  auto it = S().objects.find(h);
  Kind kind = it != S().objects.end() ? it->second.kind : StockKind(h);
  HGDIOBJ* slot = kind == Kind::Font ? &dc->font : kind == Kind::Brush ? &dc->brush : &dc->bitmap;
  // Only a memory DC takes a bitmap; a window DC refuses and keeps its state.
  if (kind == Kind::Bitmap && !dc->memory) return nullptr;
  HGDIOBJ old = *slot;
  *slot = h;
  return old ? old : Stock(kind == Kind::Font ? DEFAULT_GUI_FONT : kind == Kind::Bitmap ? kDefaultBitmap : WHITE_BRUSH);
}

// Deleting an object that is still selected into a DC is the caller's fault: it fails.
BOOL DeleteObject(HGDIOBJ ho) {
  auto it = S().objects.find(ho);
  // Recorded before the checks, so refused deletions show up too. A handle without an entry, such
  // as a stock one, is logged as "unknown".
  fake::Record(std::string("DeleteObject(") + KindName(it == S().objects.end() ? nullptr : &it->second) + ")");
  for (auto& [h, dc] : S().dcs)
    if (dc.font == ho || dc.brush == ho || dc.bitmap == ho) return FALSE;
  return S().objects.erase(ho) ? TRUE : FALSE;
}

HDC CreateCompatibleDC(HDC) {
  DeviceContext dc;
  dc.memory = true;
  return NewDc(dc);
}

// The DC's selections go with it, so objects that were held only here can be deleted afterwards.
BOOL DeleteDC(HDC hdc) { return S().dcs.erase(hdc) ? TRUE : FALSE; }

HBITMAP CreateCompatibleBitmap(HDC, int cx, int cy) {
  if (fake::ShouldFail("CreateCompatibleBitmap")) return nullptr;
  HBITMAP h = static_cast<HBITMAP>(NewHandle());
  Object o{Kind::Bitmap};
  // Only the size and depth are kept; unlike CreateDIBSection, this allocates no pixel bytes.
  o.bitmap = fake::BitmapState{cx, cy, 32, {}, {}};
  S().objects[h] = o;
  fake::Record("CreateCompatibleBitmap(" + std::to_string(cx) + ", " + std::to_string(cy) + ")");
  return h;
}

// Each successful call opens a DC of its own, even for the same window, and it counts in OpenDCs
// until it is released.
HDC GetDC(HWND hWnd) {
  if (fake::ShouldFail("GetDC")) return nullptr;
  DeviceContext dc;
  dc.window = hWnd;
  return NewDc(dc);
}

int ReleaseDC(HWND, HDC hDC) { return S().dcs.erase(hDC) ? 1 : 0; }

int GetDeviceCaps(HDC, int index) { return index == LOGPIXELSY ? 96 : 0; }

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = Dc(hdc);
  if (!dc) return 0xFFFFFFFF;
  // After the swap the parameter holds the previous colour, which is the value to return.
  std::swap(dc->text, color);
  return color;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = Dc(hdc);
  if (!dc) return 0xFFFFFFFF;
  std::swap(dc->back, color);
  return color;
}

// The mode is not stored: a known DC reports OPAQUE as its previous mode whatever was set before.
int SetBkMode(HDC hdc, int) { return Dc(hdc) ? OPAQUE : 0; }

COLORREF GetSysColor(int nIndex) {
  switch (nIndex) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_BTNFACE: return RGB(212, 208, 200);
    default: return RGB(128, 128, 128);
  }
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT, const RECT*, LPCSTR lpString, UINT c, const int*) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || (c && !lpString)) return FALSE;
  // The text is taken by length, so it needs no terminator, and a null string passes only with
  // length 0. Keeping both bitmap and window lets a reader tell where the run was drawn.
  fake::TextRun run{static_cast<HBITMAP>(dc->bitmap), dc->window, x, y, std::string(lpString ? lpString : "", c),
                    "", 0, dc->text};
  // With no font entry, as for a stock font, the run keeps an empty face and height 0.
  auto it = S().objects.find(dc->font);
  if (it != S().objects.end()) {
    run.face = it->second.font.lfFaceName;
    run.fontHeight = it->second.font.lfHeight;
  }
  S().runs.push_back(run);
  return TRUE;
}

// The characters are never read, as each takes one cell: 5 of them in a font of height 16 measure
// 40 x 16.
BOOL GetTextExtentPointA(HDC hdc, LPCSTR, int c, SIZE* lpsz) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || !lpsz || c < 0) return FALSE;
  SIZE cell = Cell(*dc);
  *lpsz = SIZE{cell.cx * c, cell.cy};
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, SIZE* psizl) {
  if (c > 0 && !lpString) return FALSE;
  return GetTextExtentPointA(hdc, lpString, c, psizl);
}

HFONT CreateFontA(int cHeight, int, int, int, int cWeight, DWORD, DWORD, DWORD, DWORD iCharSet, DWORD, DWORD, DWORD,
                  DWORD, LPCSTR pszFaceName) {
  // Recorded before the failure check, so a call made to fail is logged as well;
  // CreateFontIndirectA logs only the fonts it creates.
  fake::Record("CreateFontA(" + std::to_string(cHeight) + ", " + fake::Arg(pszFaceName) + ", " +
               std::to_string(iCharSet) + ")");
  if (fake::ShouldFail("CreateFontA")) return nullptr;
  HFONT h = static_cast<HFONT>(NewHandle());
  Object o{Kind::Font};
  o.font.lfHeight = cHeight;
  o.font.lfWeight = cWeight;
  o.font.lfCharSet = static_cast<BYTE>(iCharSet);
  // Copies at most LF_FACESIZE - 1 characters into a zeroed array, so the last byte stays a
  // terminator. fontState below is given the full name.
  std::strncpy(o.font.lfFaceName, pszFaceName ? pszFaceName : "", LF_FACESIZE - 1);
  o.fontState = fake::FontState{cHeight, pszFaceName ? pszFaceName : "", iCharSet};
  S().objects[h] = o;
  return h;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE, DWORD) {
  const BITMAPINFOHEADER& h = pbmi->bmiHeader;
  fake::Record("CreateDIBSection(" + std::to_string(h.biWidth) + "x" + std::to_string(std::abs(h.biHeight)) + ", " +
               std::to_string(h.biBitCount) + " bpp)");
  // Cleared before any check, so a failed call leaves the caller with null instead of an old
  // pointer.
  if (ppvBits) *ppvBits = nullptr;
  // A negative height is accepted, and the sizes below use its absolute value.
  if (fake::ShouldFail("CreateDIBSection") || usage != DIB_RGB_COLORS || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biPlanes != 1 || (h.biBitCount != 4 && h.biBitCount != 24 && h.biBitCount != 32))
    return nullptr;
  Object o{Kind::Bitmap};
  o.bitmap = fake::BitmapState{h.biWidth, h.biHeight, h.biBitCount, {}, {}};
  if (h.biBitCount == 4) {
    // A count of 0 stands for the full 16 colours of a 4-bit image. The caller's memory must hold
    // that many entries after the header.
    DWORD used = h.biClrUsed ? h.biClrUsed : 16;
    // The colour table runs on past the declared one-entry array.
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const char*>(pbmi) + sizeof(h));
    o.bitmap.colors.assign(table, table + used);
  }
  // Rows are padded to whole 32-bit units: 5 pixels at 24 bits are 120 bits, which take 4 units or
  // 16 bytes.
  std::size_t stride = ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  o.bitmap.bits.assign(stride * static_cast<std::size_t>(std::abs(h.biHeight)), 0);
  HBITMAP handle = static_cast<HBITMAP>(NewHandle());
  // The address is taken from the stored object, after the move, so what the caller writes through
  // it is what Bitmap() shows. It is good until the bitmap is deleted or the state reset.
  auto& stored = S().objects[handle] = std::move(o);
  if (ppvBits) *ppvBits = stored.bitmap.bits.data();
  return handle;
}

BOOL DrawEdge(HDC hdc, RECT* qrc, UINT edge, UINT grfFlags) {
  if (!Dc(hdc) || !qrc) return FALSE;
  fake::Record("DrawEdge(" + std::to_string(qrc->left) + "," + std::to_string(qrc->top) + "-" +
               std::to_string(qrc->right) + "," + std::to_string(qrc->bottom) + ", " + std::to_string(edge) + ")");
  if (grfFlags & BF_ADJUST) {
    // One unit for an outer edge and one for an inner: edge 5 has a bit in both masks, so
    // 0,0-100,20 shrinks to 2,2-98,18. The record above keeps the rectangle as it was passed in.
    int width = ((edge & 0x3) ? 1 : 0) + ((edge & 0xC) ? 1 : 0);
    qrc->left += width, qrc->top += width, qrc->right -= width, qrc->bottom -= width;
  }
  return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* lptm) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || !lptm) return FALSE;
  SIZE cell = Cell(*dc);
  *lptm = TEXTMETRICA{};
  lptm->tmHeight = cell.cy;
  lptm->tmAscent = cell.cy * 3 / 4;
  // Taken as the remainder, so ascent and descent add up to the height despite rounding: 13 splits
  // into 9 and 4.
  lptm->tmDescent = cell.cy - lptm->tmAscent;
  lptm->tmAveCharWidth = cell.cx;
  lptm->tmMaxCharWidth = cell.cx;
  lptm->tmWeight = FW_NORMAL;
  return TRUE;
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  DeviceContext* dc = Dc(hDC);
  if (!dc || !lprc || !hbr) return 0;
  auto it = S().objects.find(hbr);
  // A brush without an entry, such as a stock one, is recorded as white.
  COLORREF color = it != S().objects.end() ? it->second.color : RGB(255, 255, 255);
  fake::Record("FillRect(" + std::string(dc->memory ? "bitmap" : "window") + ", " + std::to_string(lprc->left) +
               ", " + std::to_string(lprc->top) + ", " + std::to_string(lprc->right) + ", " +
               std::to_string(lprc->bottom) + ", " + std::to_string(color) + ")");
  return 1;
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD) {
  DeviceContext* to = Dc(hdc);
  DeviceContext* from = Dc(hdcSrc);
  if (!to || !from) return FALSE;
  fake::Record("BitBlt(" + std::string(to->memory ? "bitmap" : "window") + ", " + std::to_string(x) + ", " +
               std::to_string(y) + ", " + std::to_string(cx) + ", " + std::to_string(cy) + ", " +
               std::string(from->memory ? "bitmap" : "window") + ", " + std::to_string(x1) + ", " +
               std::to_string(y1) + ")");
  return TRUE;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) {
  if (!lpPaint || !fake::Window(hWnd)) return nullptr;
  // The mark goes before the DC is opened, so it is gone even if GetDC is made to fail and null is
  // returned.
  S().invalid.erase(hWnd);
  *lpPaint = PAINTSTRUCT{};
  lpPaint->hdc = GetDC(hWnd);
  GetClientRect(hWnd, &lpPaint->rcPaint);
  return lpPaint->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (!lpPaint) return FALSE;
  ReleaseDC(hWnd, lpPaint->hdc);
  return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL bErase) {
  if (!fake::Window(hWnd)) return FALSE;
  fake::Record("InvalidateRect(" + fake::Hwnd(hWnd) + ", " + std::to_string(bErase) + ")");
  S().invalid.insert(hWnd);
  return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
  if (!fake::Window(hWnd)) return FALSE;
  // Sends nothing to an unmarked window. The mark stays until the window's handler calls
  // BeginPaint.
  if (S().invalid.count(hWnd)) SendMessageA(hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL) {
  if (!fake::Window(hWnd)) return FALSE;
  fake::Record("SetScrollRange(" + fake::Hwnd(hWnd) + ", " + std::to_string(nBar) + ", " + std::to_string(nMinPos) +
               ", " + std::to_string(nMaxPos) + ")");
  auto& bar = S().bars[{hWnd, nBar}];
  bar.min = nMinPos;
  bar.max = nMaxPos;
  // std::clamp needs its bounds in order, hence the min and max. A position of 8 becomes 5 when
  // the range shrinks to 0..5.
  bar.pos = std::clamp(bar.pos, std::min(nMinPos, nMaxPos), std::max(nMinPos, nMaxPos));
  return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL) {
  if (!fake::Window(hWnd)) return 0;
  fake::Record("SetScrollPos(" + fake::Hwnd(hWnd) + ", " + std::to_string(nBar) + ", " + std::to_string(nPos) + ")");
  auto& bar = S().bars[{hWnd, nBar}];
  int old = bar.pos;
  // What is stored may differ from what was asked: 20 in a range of 0..10 becomes 10. The return
  // value is the position before the call.
  bar.pos = std::clamp(nPos, std::min(bar.min, bar.max), std::max(bar.min, bar.max));
  return old;
}

BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos) {
  if (!fake::Window(hWnd) || !lpMinPos || !lpMaxPos) return FALSE;
  auto bar = S().bars[{hWnd, nBar}];
  *lpMinPos = bar.min;
  *lpMaxPos = bar.max;
  return TRUE;
}

int GetScrollPos(HWND hWnd, int nBar) { return fake::Window(hWnd) ? S().bars[{hWnd, nBar}].pos : 0; }

}  // namespace plat

namespace fake {

const std::vector<TextRun>& TextRuns() { return S().runs; }
void ClearTextRuns() { S().runs.clear(); }

// Uses find, so looking at a bar that was never set creates no entry, unlike GetScrollPos and
// GetScrollRange.
ScrollBarState ScrollBar(plat::HWND hwnd, int bar) {
  auto it = S().bars.find({hwnd, bar});
  return it == S().bars.end() ? ScrollBarState{} : it->second;
}

bool Invalidated(plat::HWND hwnd) { return S().invalid.count(hwnd) != 0; }

void PaintInvalidated() {
  // Works on a copy, because handlers change the set while it would be walked: BeginPaint erases
  // from it and InvalidateRect adds to it.
  std::vector<plat::HWND> windows(S().invalid.begin(), S().invalid.end());
  for (plat::HWND h : windows)
    if (Window(h)) plat::SendMessageA(h, plat::WM_PAINT, 0, 0);
}

int LiveGdiObjects() { return static_cast<int>(S().objects.size()); }
int OpenDCs() { return static_cast<int>(S().dcs.size()); }

// Null for stock fonts, deleted handles and objects of another kind. The pointer ends with the
// object or at a reset.
const FontState* Font(plat::HFONT font) {
  auto it = S().objects.find(font);
  return it == S().objects.end() || it->second.kind != Kind::Font ? nullptr : &it->second.fontState;
}

const BitmapState* Bitmap(plat::HBITMAP bitmap) {
  auto it = S().objects.find(bitmap);
  return it == S().objects.end() || it->second.kind != Kind::Bitmap ? nullptr : &it->second.bitmap;
}

}  // namespace fake
