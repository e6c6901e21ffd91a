/*
 * Stores each icon as a copy of its resource bytes under a handle, after checking that the header
 * describes a usable image. CreateIconFromResourceEx runs Check, records what it found and stores
 * the bytes; CopyIcon puts the same bytes under a new handle, so either icon can be destroyed
 * without the other. IconImage and LiveIcons read the shared IconState, which a reset replaces.
 */
#include <cstdint>
#include <map>
#include <string>

#include "platform/Icon.h"
#include "platform/Kernel.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeIcon.h"

namespace {

struct IconState {
  std::map<plat::HICON, std::string> icons;
  std::uintptr_t next = 0x5000;
};

IconState& S() {
  static IconState state;
  return state;
}

const bool registered = (fake::RegisterReset([] { S() = IconState{}; }), true);

// Assembles a little-endian value byte by byte, so p needs no alignment: 28 00 00 00 in hex gives
// 40.
std::uint32_t Get32(const plat::BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Get16(const plat::BYTE* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct Header {
  std::int32_t width = 0;
  std::int32_t height = 0;  // of the picture: half the header's, which counts the mask too
  int bits = 0;
  bool valid = false;
};

// The checks the system makes before it reads the bits: a BITMAPINFOHEADER of double height,
// uncompressed, and enough bytes for the colour table, the colour bits and the mask.
Header Check(const plat::BYTE* bits, plat::DWORD size) {
  Header h;
  // The length test comes first because the fields below are read at fixed offsets within these 40
  // bytes.
  if (!bits || size < 40 || Get32(bits) != 40) return h;
  h.width = static_cast<std::int32_t>(Get32(bits + 4));
  std::int32_t doubled = static_cast<std::int32_t>(Get32(bits + 8));
  h.bits = Get16(bits + 14);
  std::uint32_t compression = Get32(bits + 16);
  std::uint32_t used = Get32(bits + 32);
  // An early return leaves valid false but keeps the width and depth read so far, and these still
  // appear in the caller's record, with height 0.
  if (Get16(bits + 12) != 1 || compression != 0 || h.width <= 0 || h.width > 256 || doubled <= 0 ||
      doubled % 2 != 0 || doubled > 512)
    return h;
  if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24 && h.bits != 32) return h;
  h.height = doubled / 2;
  // A count of 0 means a full table, 16 entries at 4 bits; 24 and 32 bits have none.
  std::uint64_t colours = h.bits <= 8 ? (used ? used : 1u << h.bits) : 0;
  if (colours > (1u << h.bits) && h.bits <= 8) return h;
  std::uint64_t colourRow = (static_cast<std::uint64_t>(h.width) * h.bits + 31) / 32 * 4;
  std::uint64_t maskRow = (static_cast<std::uint64_t>(h.width) + 31) / 32 * 4;
  // For 32 x 32 at 4 bits, 16 colours take 64 bytes and each row 16 + 4, so 40 + 64 + 20 * 32 =
  // 744 bytes are needed.
  std::uint64_t needed = 40 + colours * 4 + (colourRow + maskRow) * static_cast<std::uint64_t>(h.height);
  h.valid = needed <= size;
  return h;
}

plat::HICON NewIcon(std::string image) {
  // The counter only goes up, so a destroyed icon's handle is not given out again before a reset.
  plat::HICON icon = reinterpret_cast<plat::HICON>(S().next++);
  S().icons[icon] = std::move(image);
  return icon;
}

std::string Handle(plat::HICON icon) { return S().icons.count(icon) ? "icon" : "bad"; }

}  // namespace

namespace fake {
std::optional<std::string> IconImage(plat::HICON icon) {
  auto it = S().icons.find(icon);
  if (it == S().icons.end()) return std::nullopt;
  return it->second;
}
int LiveIcons() { return static_cast<int>(S().icons.size()); }
}  // namespace fake

namespace plat {

HICON CreateIconFromResourceEx(BYTE* bits, DWORD size, BOOL icon, DWORD version, int cx, int cy, UINT flags) {
  // Parsed ahead of the record, so rejected images are logged with their numbers too.
  Header h = Check(bits, size);
  fake::Record("CreateIconFromResourceEx(" + std::to_string(size) + " bytes, " + std::to_string(h.width) + " x " +
               std::to_string(h.height) + ", " + std::to_string(h.bits) + " bits, " + std::to_string(icon) + ", " +
               std::to_string(version) + ", " + std::to_string(cx) + ", " + std::to_string(cy) + ", " +
               std::to_string(flags) + ")");
  if (fake::ShouldFail("CreateIconFromResourceEx")) return nullptr;
  if (!h.valid || !icon || version != ICON_RESOURCE_VERSION) {
    fake::SetLastErrorCode(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewIcon(std::string(reinterpret_cast<const char*>(bits), size));
}

HICON CopyIcon(HICON icon) {
  fake::Record("CopyIcon(" + Handle(icon) + ")");
  if (fake::ShouldFail("CopyIcon")) return nullptr;
  auto it = S().icons.find(icon);
  if (it == S().icons.end()) {
    fake::SetLastErrorCode(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return NewIcon(it->second);
}

BOOL DestroyIcon(HICON icon) {
  // The record must come before the erase, or a good handle would be logged as "bad".
  fake::Record("DestroyIcon(" + Handle(icon) + ")");
  if (!S().icons.erase(icon)) {
    fake::SetLastErrorCode(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

}  // namespace plat
