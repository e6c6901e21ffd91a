#pragma once
// Labels, panels and pictures, on the system's static control and a window class of our own.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "classlib/Forms.h"
#include "platform/Picture.h"

// A picture of at most 16 colours: one palette index per pixel, rows from the top.
struct TPicture {
  int Width = 0;
  int Height = 0;
  std::array<std::uint32_t, 16> Palette{};  // 0xRRGGBB
  std::vector<std::uint8_t> Pixels;         // Width * Height indices

  bool Empty() const { return Width <= 0 || Height <= 0; }
  std::uint8_t Pixel(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
  // One string of hex digits per row, all rows as long as the first.
  static TPicture FromRows(const std::array<std::uint32_t, 16>& palette, std::initializer_list<const char*> rows);
};

// The 16 colours of the standard VGA palette, in their usual order.
extern const std::array<std::uint32_t, 16> VgaPalette;

// Each target pixel takes the source pixel under its centre.
TPicture StretchPicture(const TPicture& source, int width, int height);

// A line of text that sizes itself to its caption in the form's font (AutoSize, on by default).
class TLabel : public TWinControl {
 public:
  explicit TLabel(TComponent* AOwner);
  ~TLabel() override;

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  void Loaded() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void TextChanged() override;

 private:
  plat::HFONT FontHandle();
  void AdjustBounds();

  bool FAutoSize = true;
  plat::HFONT FFont = nullptr;  // only without a form
};

enum TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

// A frame for other controls, drawn with an outer and an inner bevel (no caption is drawn).
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* AOwner);

  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value);

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  void WMEraseBkgnd(TMessage& Message);
  void Repaint();

  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
};

// A picture shown at its own size from the top left, or stretched to the control (Stretch).
class TImage : public TWinControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;

  const TPicture& Picture() const { return FPicture; }
  void SetPicture(const TPicture& value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  // What the control shows: a picture of the control's size.
  TPicture Displayed() const;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void BoundsChanged() override;

 private:
  void UpdateBitmap();

  TPicture FPicture;
  bool FStretch = false;
  plat::HBITMAP FBitmap = nullptr;
};
