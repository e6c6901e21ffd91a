/*
 * Builds icon pictures from text and keeps them as image bytes, a system handle, or both. TIcon
 * turns its bytes into a handle on the first call of Handle and keeps the bytes, so that Assign
 * can copy them and leave the other icon to make its own handle. A handle given from outside
 * replaces the bytes. The icon destroys the handle it holds unless ReleaseHandle has passed it on.
 */
#include "classlib/Icons.h"

#include "platform/Platform.h"

namespace {

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8 & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

int PixelIndex(char c) {  // -1 for transparent, -2 for an unknown character
  if (c == '.') return -1;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -2;
}

}  // namespace

// The result is a 40-byte header, 64 bytes of palette, 128 of colour bits and 64 of mask, 296 in
// all.
std::string MakeIconImage16(const std::array<TColor, 16>& palette, const std::array<std::string_view, 16>& rows) {
  constexpr int size = 16;
  constexpr int colourRow = 8;  // 16 pixels of 4 bits, already a multiple of 4 bytes
  constexpr int maskRow = 4;    // 16 bits padded to 4 bytes
  std::string colour(colourRow * size, '\0');
  std::string mask(maskRow * size, '\0');
  for (int y = 0; y < size; ++y) {
    std::string_view row = rows[static_cast<std::size_t>(y)];
    if (row.size() != size) throw EInvalidGraphic("Icon picture: row " + std::to_string(y) + " is not 16 pixels wide");
    int line = size - 1 - y;  // the bits are stored bottom row first
    for (int x = 0; x < size; ++x) {
      int index = PixelIndex(row[static_cast<std::size_t>(x)]);
      if (index == -2) throw EInvalidGraphic("Icon picture: unknown pixel in row " + std::to_string(y));
      if (index < 0) {
        // Transparent: mask bit set over colour 0, so the screen shows through unchanged.
        mask[static_cast<std::size_t>(line * maskRow + x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        continue;
      }
      char& cell = colour[static_cast<std::size_t>(line * colourRow + x / 2)];
      cell = static_cast<char>(cell | (x % 2 == 0 ? index << 4 : index));
    }
  }
  std::string image;
  Put32(image, 40);        // biSize
  Put32(image, size);      // biWidth
  Put32(image, size * 2);  // biHeight: the colour bits and the mask
  Put16(image, 1);         // biPlanes
  Put16(image, 4);         // biBitCount
  Put32(image, 0);         // biCompression: BI_RGB
  Put32(image, static_cast<std::uint32_t>(colour.size() + mask.size()));
  Put32(image, 0);
  Put32(image, 0);
  Put32(image, 0);  // biClrUsed: all 16
  Put32(image, 0);
  for (TColor c : palette) {  // RGBQUAD: blue, green, red, reserved
    image += static_cast<char>(c >> 16 & 0xFF);
    image += static_cast<char>(c >> 8 & 0xFF);
    image += static_cast<char>(c & 0xFF);
    image += '\0';
  }
  return image + colour + mask;
}

TIcon::~TIcon() { FreeHandle(); }

plat::HICON TIcon::Handle() {
  if (FHandle || FImage.empty()) return FHandle;
  std::string bits = FImage;  // the call takes a writable buffer
  FHandle =
      plat::CreateIconFromResourceEx(reinterpret_cast<plat::BYTE*>(bits.data()), static_cast<plat::DWORD>(bits.size()),
                                     plat::TRUE, plat::IconResourceVersion, 0, 0, plat::LR_DEFAULTCOLOR);
  if (!FHandle) throw EInvalidGraphic("Invalid icon image");
  return FHandle;
}

// The handle already held may be passed again and is then not destroyed. The image bytes go
// because they need not match the new handle's picture.
void TIcon::SetHandle(plat::HICON icon) {
  if (icon != FHandle) FreeHandle();
  FImage.clear();
  FHandle = icon;
  Changed();
}

void TIcon::LoadFromImage(const std::string& image) {
  FreeHandle();
  FImage = image;
  Changed();
}

void TIcon::Assign(const TIcon* source) {
  if (source == this) return;
  if (!source || source->Empty()) return Clear();
  if (!source->FImage.empty()) return LoadFromImage(source->FImage);
  // Each icon destroys the handle it holds, so one without bytes is duplicated rather than shared.
  plat::HICON copy = plat::CopyIcon(source->FHandle);
  if (!copy) throw EInvalidGraphic("Invalid icon image");
  SetHandle(copy);
}

plat::HICON TIcon::ReleaseHandle() {
  // Makes the handle from the bytes if needed, and can throw before anything has changed. FHandle
  // is then cleared without FreeHandle, which would destroy the icon being handed out.
  plat::HICON icon = Handle();
  FHandle = nullptr;
  FImage.clear();
  Changed();
  return icon;
}

void TIcon::Clear() {
  FreeHandle();
  FImage.clear();
  Changed();
}

void TIcon::FreeHandle() {
  if (FHandle) plat::DestroyIcon(FHandle);
  FHandle = nullptr;
}

void TIcon::Changed() {
  if (OnChange) OnChange(this);
}
