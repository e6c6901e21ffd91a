#pragma once
// Fonts, canvases and off-screen bitmaps over the platform's drawing calls.
#include <cstdint>
#include <string>

#include "classlib/Component.h"
#include "classlib/SysUtils.h"
#include "platform/Gdi.h"

class EInvalidGraphicOperation : public Exception {
  using Exception::Exception;
};
class EOutOfResources : public EOutOfMemory {
  using EOutOfMemory::EOutOfMemory;
};

// A colour as 0x00BBGGRR, or 0x80000000 + a system colour index (the high bit set).
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clRed = 0x0000FF;
// The system's colours, looked up when drawn.
constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;

using TFontCharset = std::uint8_t;

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// A font's attributes. Every change of an attribute, and an Assign, raises OnChange once.
class TFont : public TObject {
 public:
  static constexpr int PixelsPerInch = 96;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& value);
  int Size() const { return FSize; }  // points
  void SetSize(int value);
  int Height() const;  // pixels, negative: the character height of Size points
  void SetHeight(int value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset value);

  void Assign(const TFont& source);
  bool SameAs(const TFont& other) const;  // every attribute equal
  plat::LOGFONTA LogFont() const;

  TNotifyEvent OnChange;

 private:
  void Changed();
  std::string FName = "MS Sans Serif";
  int FSize = 8;
  TColor FColor = clBlack;
  TFontCharset FCharset = plat::DEFAULT_CHARSET;
};

class TBrush {
 public:
  TColor Color = clWhite;
};

// Draws on a device context that someone else owns: a window's during painting, or a bitmap's.
// The font is made from Font's attributes when text is drawn or measured, selected into the DC,
// and put back and deleted when the font changes or the DC is let go.
class TCanvas : public TObject {
 public:
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  plat::HDC Handle() const { return FHandle; }
  void SetHandle(plat::HDC value);
  TFont& Font() { return FFont; }
  TBrush& Brush() { return FBrush; }

  void FillRect(const TRect& rect);
  // The bytes with their top-left corner at (x, y), in the font's colour on the brush colour.
  void TextOut(int x, int y, const std::string& text);
  void TextOut(int x, int y, const char* text, std::size_t length);
  plat::SIZE TextExtent(const char* text, std::size_t length);
  int TextWidth(const std::string& text) { return TextExtent(text.data(), text.size()).cx; }
  int TextHeight(const std::string& text) { return TextExtent(text.data(), text.size()).cy; }
  // Copies pixels one to one from a same-sized rectangle of another canvas.
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);

 private:
  void RequireFont();
  void ReleaseFont();
  plat::HDC FHandle = nullptr;
  TFont FFont;
  TBrush FBrush;
  plat::HFONT FFontHandle = nullptr;
  plat::HGDIOBJ FOldFont = nullptr;
};

// An off-screen image with its own canvas (white brush); the image follows Width and Height.
class TBitmap : public TObject {
 public:
  TBitmap() = default;
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetWidth(int value) { SetSize(value, FHeight); }
  void SetHeight(int value) { SetSize(FWidth, value); }
  void SetSize(int width, int height);
  TCanvas& Canvas();

 private:
  void MakeImage();
  void FreeImage();
  TCanvas FCanvas;
  plat::HDC FDC = nullptr;
  plat::HBITMAP FImage = nullptr;
  plat::HGDIOBJ FOldImage = nullptr;
  int FWidth = 0;
  int FHeight = 0;
};
