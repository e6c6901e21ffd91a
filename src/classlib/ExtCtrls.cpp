/*
 * Puts text, bevelled frames and 16-colour pictures on screen. A label measures its caption in the
 * font it draws with and resizes itself, once after loading and then whenever the caption changes.
 * A panel paints its bevels as part of erasing its background. A picture is kept as palette
 * indices; a new source, size or stretch mode renders it again into a 4-bit bitmap for the static
 * control. Labels and pictures may own GDI objects that their window uses, so their destructors
 * destroy the window first.
 */
#include "classlib/ExtCtrls.h"

#include <cstring>

#include "classlib/SysUtils.h"

using namespace plat;

const std::array<std::uint32_t, 16> VgaPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

TPicture TPicture::FromRows(const std::array<std::uint32_t, 16>& palette, std::initializer_list<const char*> rows) {
  TPicture picture;
  picture.Palette = palette;
  picture.Height = static_cast<int>(rows.size());
  // The first row sets the width; no rows at all give an empty picture.
  picture.Width = rows.size() ? static_cast<int>(std::strlen(*rows.begin())) : 0;
  for (const char* row : rows) {
    if (static_cast<int>(std::strlen(row)) != picture.Width) throw EConvertError("Picture rows differ in length");
    for (const char* p = row; *p; ++p) {
      int index = HexDigit(*p);
      // Indices stay within 0 to 15, so they fit the palette and the half byte that UpdateBitmap
      // gives each pixel.
      if (index < 0) throw EConvertError(std::string("Not a colour index: ") + *p);
      picture.Pixels.push_back(static_cast<std::uint8_t>(index));
    }
  }
  return picture;
}

TPicture StretchPicture(const TPicture& source, int width, int height) {
  TPicture target;
  target.Palette = source.Palette;
  // An empty result still carries the palette, and the divisions below never see a zero size.
  if (source.Empty() || width <= 0 || height <= 0) return target;
  target.Width = width;
  target.Height = height;
  target.Pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Twice the target centre (y + 0.5) keeps this in integers: from 4 rows to 2, rows 0 and 1
    // take source rows 1 and 3. The result stays below source.Height, since 2y + 1 is less than 2
    // * height.
    int sy = static_cast<int>((2LL * y + 1) * source.Height / (2LL * height));
    for (int x = 0; x < width; ++x) {
      int sx = static_cast<int>((2LL * x + 1) * source.Width / (2LL * width));
      target.Pixels[static_cast<std::size_t>(y) * width + x] = source.Pixel(sx, sy);
    }
  }
  return target;
}

// --- TLabel ---

TLabel::TLabel(TComponent* AOwner) : TWinControl(AOwner) {}

TLabel::~TLabel() {
  // The static control draws with its own font until it is gone.
  if (HandleAllocated()) DestroyHandle();
  if (FFont) DeleteObject(FFont);
}

void TLabel::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSystemClass(Params, "STATIC");
  // One line, never wrapped: the label's width follows its text.
  Params.Style |= SS_LEFTNOWORDWRAP;
}

void TLabel::CreateWnd() {
  TWinControl::CreateWnd();
  // Without this the static control would draw in the system font, not the one AdjustBounds
  // measures with.
  if (HFONT font = FontHandle()) SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
}

HFONT TLabel::FontHandle() {
  // The form's font, as the form's other controls draw in it; a label without a form has its own.
  if (TForm* form = GetParentForm(this)) return form->FontHandle();
  if (!FFont) {
    TFormFont font;
    FFont = CreateFontA(font.Height, 0, 0, 0, FW_NORMAL, 0, 0, 0, font.Charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH, font.Name.c_str());
  }
  return FFont;
}

void TLabel::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  AdjustBounds();
}

void TLabel::Loaded() {
  TWinControl::Loaded();
  AdjustBounds();
}

void TLabel::TextChanged() {
  TWinControl::TextChanged();
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  // During loading the caption and form may not be final; Loaded measures once at the end.
  if (!FAutoSize || InState(csLoading)) return;
  // The screen's DC serves for measuring, so a label without a window can be sized too.
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  HGDIOBJ old = nullptr;
  if (HFONT font = FontHandle()) old = SelectObject(dc, font);
  SIZE extent{};
  BOOL measured = GetTextExtentPoint32A(dc, Caption().c_str(), static_cast<int>(Caption().size()), &extent);
  // The font must not stay selected in a released DC, or deleting it later could fail.
  if (old) SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  if (measured) SetBounds(Left(), Top(), extent.cx, extent.cy);
}

// --- TPanel ---

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
  BindMessage(WM_ERASEBKGND, &TPanel::WMEraseBkgnd);
}

void TPanel::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // Keeps the background and bevels from being painted over the child controls.
  Params.Style |= WS_CLIPCHILDREN;
}

void TPanel::SetBevelInner(TBevelCut value) {
  FBevelInner = value;
  Repaint();
}

void TPanel::SetBevelOuter(TBevelCut value) {
  FBevelOuter = value;
  Repaint();
}

void TPanel::SetBevelWidth(int value) {
  FBevelWidth = value < 1 ? 1 : value;
  Repaint();
}

void TPanel::Repaint() {
  if (HandleAllocated()) SendMessageA(Handle(), WM_ERASEBKGND, 0, 0);
}

void TPanel::WMEraseBkgnd(TMessage& Message) {
  DefaultHandler(Message);  // the class brush, the button face: the form's colour
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  // Repaint sends no DC, so one is fetched and released here; a DC that came with the message
  // belongs to its sender.
  bool own = dc == nullptr;
  if (own && !(dc = GetDC(Handle()))) return;
  RECT rect{};
  GetClientRect(Handle(), &rect);
  // Each bevel is BevelWidth frames of one pixel: light over dark for raised, dark over light
  // for lowered, the outer one first.
  for (TBevelCut bevel : {FBevelOuter, FBevelInner}) {
    if (bevel == bvNone) continue;
    for (int i = 0; i < FBevelWidth; ++i) {
      if (bevel == bvSpace) {
        rect.left += 1, rect.top += 1, rect.right -= 1, rect.bottom -= 1;
        continue;
      }
      // BF_ADJUST shrinks rect past the frame just drawn, so the next lies inside it: with
      // BevelWidth 2, the outer bevel takes pixels 0 and 1 from the edge, the inner one 2 and 3.
      DrawEdge(dc, &rect, bevel == bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
  }
  if (own) ReleaseDC(Handle(), dc);
  Message.Result = 1;
}

// --- TImage ---

TImage::TImage(TComponent* AOwner) : TWinControl(AOwner) {}

TImage::~TImage() {
  if (HandleAllocated()) DestroyHandle();
  if (FBitmap) DeleteObject(FBitmap);
}

void TImage::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSystemClass(Params, "STATIC");
  Params.Style |= SS_BITMAP;
}

void TImage::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateBitmap();
}

void TImage::BoundsChanged() {
  TWinControl::BoundsChanged();
  UpdateBitmap();
}

void TImage::SetPicture(const TPicture& value) {
  FPicture = value;
  UpdateBitmap();
}

void TImage::SetStretch(bool value) {
  if (value == FStretch) return;
  FStretch = value;
  UpdateBitmap();
}

TPicture TImage::Displayed() const {
  if (FStretch) return StretchPicture(FPicture, Width(), Height());
  TPicture shown;
  shown.Palette = FPicture.Palette;
  if (FPicture.Empty() || Width() <= 0 || Height() <= 0) return shown;
  shown.Width = Width();
  shown.Height = Height();
  // Beyond the picture, its top-left colour, as the static control itself fills.
  shown.Pixels.assign(static_cast<std::size_t>(shown.Width) * shown.Height, FPicture.Pixel(0, 0));
  // Copies only the overlap: a 32 by 32 picture in a control 20 wide and 40 high loses 12 columns
  // and gets 8 filled rows below.
  for (int y = 0; y < std::min(Height(), FPicture.Height); ++y)
    for (int x = 0; x < std::min(Width(), FPicture.Width); ++x)
      shown.Pixels[static_cast<std::size_t>(y) * shown.Width + x] = FPicture.Pixel(x, y);
  return shown;
}

void TImage::UpdateBitmap() {
  // Changes made before the window exists are not lost: CreateWnd calls this again.
  if (!HandleAllocated()) return;
  TPicture shown = Displayed();
  HBITMAP bitmap = nullptr;
  if (!shown.Empty()) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[16];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = shown.Width;
    // A negative height makes the rows run from the top, as in Pixels.
    info.header.biHeight = -shown.Height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 4;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 16;
    for (std::size_t i = 0; i < 16; ++i) {
      std::uint32_t rgb = shown.Palette[i];
      // RGBQUAD starts with blue, the low byte of 0xRRGGBB.
      info.colors[i] = RGBQUAD{static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16), 0};
    }
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    // Thrown before anything is replaced, so the control keeps its previous bitmap.
    if (!bitmap) throw EOutOfMemory("Out of system resources");
    // Two pixels a byte, the left one in the high half; rows padded to 4 bytes.
    std::size_t stride = ((static_cast<std::size_t>(shown.Width) * 4 + 31) / 32) * 4;
    auto* out = static_cast<std::uint8_t*>(bits);
    // The loop ORs half bytes in, so the bytes must start at zero.
    std::memset(out, 0, stride * shown.Height);
    for (int y = 0; y < shown.Height; ++y)
      for (int x = 0; x < shown.Width; ++x)
        out[y * stride + x / 2] |= static_cast<std::uint8_t>(shown.Pixel(x, y) << (x % 2 ? 0 : 4));
  }
  // The control gets the new bitmap, or null for an empty picture, before the old one is deleted,
  // so it is not left holding a deleted handle.
  SendMessageA(Handle(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  if (FBitmap) DeleteObject(FBitmap);
  FBitmap = bitmap;
}
