/*
 * Reads windows, fonts, bitmaps and icons straight from Win32 and GDI and hands them back as plain
 * values that a test can compare. Handles arrive as plat types and are cast to the system's own
 * inside each function. A device context obtained here is given back before the function returns,
 * after whatever was selected into it has been put back. HoldShift is the one that changes
 * something, and WindowsMade works only on the text of the recorded calls.
 */
#include "Readback.h"
#include "Seam.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include <windows.h>

namespace seam {

WindowState Window(plat::HWND window) {
  const auto h = reinterpret_cast<HWND>(window);
  WindowState state{};
  // GetParent gives the owner for a popup, so it is asked only for a WS_CHILD window; an owned
  // dialog thus reports no parent.
  const HWND parent = (GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr;
  state.parent = reinterpret_cast<plat::HWND>(parent);
  char buffer[256] = {};
  GetClassNameA(h, buffer, sizeof buffer);
  state.className = buffer;
  // Emptied so that the class name cannot pass for the window's text if the next call writes
  // nothing.
  buffer[0] = 0;
  GetWindowTextA(h, buffer, sizeof buffer);
  state.text = buffer;
  state.style = static_cast<plat::DWORD>(GetWindowLongPtrA(h, GWL_STYLE));
  state.exStyle = static_cast<plat::DWORD>(GetWindowLongPtrA(h, GWL_EXSTYLE));
  state.enabled = IsWindowEnabled(h) != 0;
  RECT r{};
  GetWindowRect(h, &r);
  // The RECT's two corners are converted as two POINTs: a left top of (110, 70) in a parent whose
  // client area starts at (100, 50) becomes (10, 20).
  if (parent) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  state.rect = {r.left, r.top, r.right, r.bottom};
  return state;
}

plat::HWND Focus() { return reinterpret_cast<plat::HWND>(GetFocus()); }
plat::HWND Foreground() { return reinterpret_cast<plat::HWND>(GetForegroundWindow()); }

bool Queued(plat::HWND window, plat::UINT first, plat::UINT last) {
  MSG msg;
  return PeekMessageA(&msg, reinterpret_cast<HWND>(window), first, last, PM_NOREMOVE) != 0;
}

void HoldShift(bool held) {
  BYTE keys[256];
  GetKeyboardState(keys);
  // The high bit means "down". The whole table was read first, so the other keys keep their state
  // when it is written back.
  keys[VK_SHIFT] = keys[VK_LSHIFT] = held ? 0x80 : 0;
  SetKeyboardState(keys);
}

FontState Font(plat::HFONT handle) {
  const auto font = reinterpret_cast<HFONT>(handle);
  LOGFONTA lf{};
  // A null handle, one that names no font and a failed read all give an empty face with zeros.
  if (!font || GetObjectType(font) != OBJ_FONT || !GetObjectA(font, sizeof lf, &lf)) return {};
  return {lf.lfFaceName, static_cast<int>(lf.lfHeight), lf.lfCharSet};
}

FontState FontOf(plat::HWND window) {
  // A control that was given no font answers null here, which Font turns into the empty state.
  return Font(reinterpret_cast<plat::HFONT>(SendMessageA(reinterpret_cast<HWND>(window), WM_GETFONT, 0, 0)));
}

plat::SIZE TextExtent(const std::string& face, int height, const std::string& text) {
  HDC dc = GetDC(nullptr);
  HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  // The font has to leave the device context first, as GDI does not delete a selected object.
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return {size.cx, size.cy};
}

plat::HBITMAP ImageOf(plat::HWND window) {
  return reinterpret_cast<plat::HBITMAP>(SendMessageA(reinterpret_cast<HWND>(window), STM_GETIMAGE, IMAGE_BITMAP, 0));
}

bool ReadDib(plat::HBITMAP handle, DibState& out) {
  const auto bitmap = reinterpret_cast<HBITMAP>(handle);
  DIBSECTION dib{};
  // GetObjectA fills a whole DIBSECTION only for a DIB section; for another bitmap it returns a
  // smaller size. `out` is untouched on this path.
  if (GetObjectA(bitmap, sizeof dib, &dib) != sizeof dib || !dib.dsBm.bmBits) return false;
  out.width = dib.dsBmih.biWidth;
  out.height = dib.dsBmih.biHeight;
  out.bitCount = dib.dsBmih.biBitCount;
  const auto* bits = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
  // The row width includes the padding: 3 pixels at 24 bits take 9 bytes, stored as 12, so two
  // rows copy 24.
  out.bits.assign(bits, bits + static_cast<std::size_t>(dib.dsBm.bmWidthBytes) * dib.dsBm.bmHeight);
  out.colors.clear();
  // Only these depths have a colour table, and it can be read only while the bitmap is selected
  // into a device context. At 4 bits, 16 entries are asked for.
  if (out.bitCount <= 8) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RGBQUAD table[256];
    const UINT count = GetDIBColorTable(dc, 0, 1u << out.bitCount, table);
    SelectObject(dc, old);
    DeleteDC(dc);
    for (UINT i = 0; i < count; ++i)
      out.colors.push_back({table[i].rgbBlue, table[i].rgbGreen, table[i].rgbRed, table[i].rgbReserved});
  }
  return true;
}

namespace {
// A bitmap's pixels as 32-bit top-down rows.
std::vector<DWORD> Pixels32(HBITMAP bitmap, int width, int height) {
  std::vector<DWORD> out(static_cast<std::size_t>(width) * height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height asks for rows from the top, so pixel (x, y) is at y * width + x.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, bitmap, 0, height, out.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  return out;
}
}  // namespace

IconPicture PictureOf(plat::HICON handle) {
  ICONINFO info{};
  if (!handle || !GetIconInfo(reinterpret_cast<HICON>(handle), &info)) return {};
  BITMAP bm{};
  GetObjectA(info.hbmColor, sizeof bm, &bm);
  IconPicture picture{bm.bmWidth, bm.bmHeight, {}};
  const auto colour = Pixels32(info.hbmColor, bm.bmWidth, bm.bmHeight);
  const auto mask = Pixels32(info.hbmMask, bm.bmWidth, bm.bmHeight);
  for (std::size_t i = 0; i < colour.size(); ++i) {
    const DWORD c = colour[i];  // blue, green, red as bytes
    // A set mask bit expands to white, hence the test of the three colour bytes. Otherwise red and
    // blue change places: 0x00112233 becomes 0x00332211.
    picture.pixels.push_back((mask[i] & 0xFFFFFF) ? -1L : static_cast<long>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)));
  }
  // GetIconInfo made both bitmaps for the caller, who has to delete them.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return picture;
}

bool IsGdiObject(void* handle) { return GetObjectType(static_cast<HGDIOBJ>(handle)) != 0; }

std::vector<std::string> WindowsMade() {
  std::vector<std::string> made;
  for (const std::string& call : CallsTo("CreateWindowExA")) {
    std::vector<std::string> fields;
    // Splits at each ", ", counting on a class and caption that contain none. The last argument
    // has no comma after it and is left out, which does no harm as field 8 is the highest used.
    std::string::size_type from = call.find('(') + 1;
    for (std::string::size_type comma; (comma = call.find(", ", from)) != std::string::npos; from = comma + 2)
      fields.push_back(call.substr(from, comma - from));
    made.push_back(fields.at(1) + ", " + fields.at(2) + ", " + fields.at(8));
  }
  return made;
}

}  // namespace seam
