/*
 * Turns font attributes, colours and sizes into GDI objects, and takes fonts and images out of
 * their device context before deleting them. A canvas listens to its own TFont and drops the GDI
 * font on a change; the next text call builds it again from the new attributes. A bitmap owns a
 * memory context, lends it to its canvas and creates it on the first call of Canvas. From then on
 * a new size replaces the image at once.
 */
#include "classlib/Graphics.h"

#include <algorithm>
#include <cstring>

#include "classlib/SysUtils.h"
#include "platform/Platform.h"

namespace {

// The high bit marks a system colour whose index is in the low byte: clBtnFace, 0x8000000F, asks
// for GetSysColor(15).
plat::COLORREF ToColorRef(TColor color) {
  if (color & clSystemColor) return plat::GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<plat::COLORREF>(color) & 0xFFFFFF;
}

}  // namespace

void TFont::SetName(const std::string& value) {
  if (value == FName) return;
  FName = value;
  Changed();
}

void TFont::SetSize(int value) {
  if (value == FSize) return;
  FSize = value;
  Changed();
}

// Points to pixels as the platform rounds them (MulDiv).
int TFont::Height() const {
  // Rounds to the nearest pixel, halves away from zero: 8 points give 768 + 36 = 804, over 72 is
  // 11, so the result is -11.
  long long scaled = static_cast<long long>(FSize) * PixelsPerInch;
  return -static_cast<int>((scaled >= 0 ? scaled + 36 : scaled - 36) / 72);
}

// Keeps whole points, so a height may not read back as given: -10 becomes 720 + 48 = 768, over 96
// is 8 points, and Height then returns -11.
void TFont::SetHeight(int value) {
  long long scaled = -static_cast<long long>(value) * 72;
  SetSize(static_cast<int>((scaled >= 0 ? scaled + PixelsPerInch / 2 : scaled - PixelsPerInch / 2) / PixelsPerInch));
}

void TFont::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Changed();
}

void TFont::SetCharset(TFontCharset value) {
  if (value == FCharset) return;
  FCharset = value;
  Changed();
}

// OnChange stays with the target and is not copied, so a canvas keeps listening to its font after
// an Assign.
void TFont::Assign(const TFont& source) {
  if (&source == this) return;
  FName = source.FName;
  FSize = source.FSize;
  FColor = source.FColor;
  FCharset = source.FCharset;
  Changed();
}

bool TFont::SameAs(const TFont& other) const {
  return FName == other.FName && FSize == other.FSize && FColor == other.FColor && FCharset == other.FCharset;
}

plat::LOGFONTA TFont::LogFont() const {
  plat::LOGFONTA lf{};
  lf.lfHeight = Height();
  lf.lfWeight = plat::FW_NORMAL;
  lf.lfCharSet = FCharset;
  // Leaves at least one byte of the zeroed structure after the name, so a long name is cut but
  // still terminated.
  std::size_t n = std::min<std::size_t>(FName.size(), plat::LF_FACESIZE - 1);
  std::memcpy(lf.lfFaceName, FName.data(), n);
  return lf;
}

void TFont::Changed() {
  if (OnChange) OnChange(this);
}

TCanvas::TCanvas() {
  FFont.OnChange = [this](TObject*) { ReleaseFont(); };
}

TCanvas::~TCanvas() { SetHandle(nullptr); }

void TCanvas::SetHandle(plat::HDC value) {
  if (value == FHandle) return;
  // Must come before FHandle changes: the old font has to go back into the context it was taken
  // from.
  ReleaseFont();
  FHandle = value;
}

void TCanvas::RequireFont() {
  if (!FHandle) throw EInvalidGraphicOperation("Canvas does not allow drawing");
  if (FFontHandle) return;
  plat::LOGFONTA lf = FFont.LogFont();
  FFontHandle = plat::CreateFontIndirectA(&lf);
  if (!FFontHandle) throw EOutOfResources("Out of system resources");
  FOldFont = plat::SelectObject(FHandle, FFontHandle);
}

// The font leaves the DC before it is deleted: a selected object cannot be deleted.
void TCanvas::ReleaseFont() {
  if (!FFontHandle) return;
  if (FHandle && FOldFont) plat::SelectObject(FHandle, FOldFont);
  plat::DeleteObject(FFontHandle);
  FFontHandle = nullptr;
  FOldFont = nullptr;
}

void TCanvas::FillRect(const TRect& rect) {
  if (!FHandle) throw EInvalidGraphicOperation("Canvas does not allow drawing");
  plat::HBRUSH brush = plat::CreateSolidBrush(ToColorRef(FBrush.Color));
  plat::RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
  plat::FillRect(FHandle, &r, brush);
  plat::DeleteObject(brush);
}

void TCanvas::TextOut(int x, int y, const std::string& text) { TextOut(x, y, text.data(), text.size()); }

void TCanvas::TextOut(int x, int y, const char* text, std::size_t length) {
  RequireFont();
  plat::SetTextColor(FHandle, ToColorRef(FFont.Color()));
  plat::SetBkColor(FHandle, ToColorRef(FBrush.Color));
  plat::SetBkMode(FHandle, plat::OPAQUE);
  plat::ExtTextOutA(FHandle, x, y, 0, nullptr, text, static_cast<plat::UINT>(length), nullptr);
}

plat::SIZE TCanvas::TextExtent(const char* text, std::size_t length) {
  RequireFont();
  plat::SIZE size{0, 0};
  plat::GetTextExtentPointA(FHandle, text, static_cast<int>(length), &size);
  return size;
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
  if (!FHandle || !source.FHandle) throw EInvalidGraphicOperation("Canvas does not allow drawing");
  plat::BitBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), source.FHandle, sourceRect.Left,
               sourceRect.Top, plat::SRCCOPY);
}

TBitmap::~TBitmap() {
  FreeImage();
  if (FDC) {
    // The canvas lets go while the context still exists, so its font is deselected and deleted
    // first.
    FCanvas.SetHandle(nullptr);
    plat::DeleteDC(FDC);
  }
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == FWidth && height == FHeight) return;
  FWidth = width;
  FHeight = height;
  // Without a context there is no image yet; Canvas makes it later at the size stored here. A
  // remade image does not carry the old pixels over.
  if (FDC) MakeImage();
}

TCanvas& TBitmap::Canvas() {
  if (!FDC) {
    FDC = plat::CreateCompatibleDC(nullptr);
    if (!FDC) throw EOutOfResources("Out of system resources");
    FCanvas.SetHandle(FDC);
    MakeImage();
  }
  return FCanvas;
}

// An image compatible with the screen, not with the memory DC (which would make it monochrome).
void TBitmap::MakeImage() {
  FreeImage();
  if (FWidth == 0 || FHeight == 0) return;
  plat::HDC screen = plat::GetDC(nullptr);
  FImage = plat::CreateCompatibleBitmap(screen, FWidth, FHeight);
  plat::ReleaseDC(nullptr, screen);
  if (!FImage) throw EOutOfResources("Out of system resources");
  FOldImage = plat::SelectObject(FDC, FImage);
}

void TBitmap::FreeImage() {
  if (!FImage) return;
  plat::SelectObject(FDC, FOldImage);
  plat::DeleteObject(FImage);
  FImage = nullptr;
  FOldImage = nullptr;
}
