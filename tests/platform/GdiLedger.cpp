/*
 * Keeps sets of live handles that the answered calls fill and empty. Answers that create pass the
 * real result through Note, those that free pass it through Free, and both hand it back unchanged,
 * so the program sees the system's own answer. The counts are the sizes of the sets; a handle made
 * before WatchGdi is in none of them, and freeing it changes nothing.
 */
#include "GdiLedger.h"

#include <set>

#include "Seam.h"

namespace seam {
namespace {

using namespace plat;

struct Ledger {
  std::set<void*> objects, dcs, icons;
};
Ledger& L() {
  static Ledger ledger;
  return ledger;
}

// A null handle means the call failed and left nothing to free. A handle already in the set is
// counted once.
template <class H>
H Note(std::set<void*>& into, H handle) {
  if (handle) into.insert(handle);
  return handle;
}
// The handle leaves the set after a successful call alone, so one whose release failed still
// counts as live.
template <class R>
R Free(std::set<void*>& from, void* handle, R result) {
  if (result) from.erase(handle);
  return result;
}

}  // namespace

Scope WatchGdi() {
  // This assigns into the static ledger rather than replacing it, so the references captured by
  // the answers below stay valid.
  L() = {};
  auto& o = L().objects;
  auto& d = L().dcs;
  auto& i = L().icons;
  Scope scope = Answer<CreateFontIndirectA>([&o](const LOGFONTA* f) { return Note(o, real::CreateFontIndirectA(f)); });
  scope += Answer<CreateSolidBrush>([&o](COLORREF c) { return Note(o, real::CreateSolidBrush(c)); });
  scope += Answer<CreateCompatibleBitmap>(
      [&o](HDC dc, int cx, int cy) { return Note(o, real::CreateCompatibleBitmap(dc, cx, cy)); });
  scope += Answer<CreateFontA>([&o](int h, int w, int e, int orient, int weight, DWORD it, DWORD u, DWORD s, DWORD cs,
                                    DWORD op, DWORD cp, DWORD q, DWORD pf, LPCSTR face) {
    return Note(o, real::CreateFontA(h, w, e, orient, weight, it, u, s, cs, op, cp, q, pf, face));
  });
  scope += Answer<CreateDIBSection>(
      [&o](HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
        return Note(o, real::CreateDIBSection(dc, info, usage, bits, section, offset));
      });
  scope += Answer<DeleteObject>([&o](HGDIOBJ h) { return Free(o, h, real::DeleteObject(h)); });
  scope += Answer<CreateCompatibleDC>([&d](HDC dc) { return Note(d, real::CreateCompatibleDC(dc)); });
  scope += Answer<DeleteDC>([&d](HDC dc) { return Free(d, dc, real::DeleteDC(dc)); });
  // Window DCs share a set with memory DCs, though ReleaseDC gives back the first and DeleteDC the
  // second.
  scope += Answer<GetDC>([&d](HWND w) { return Note(d, real::GetDC(w)); });
  scope += Answer<ReleaseDC>([&d](HWND w, HDC dc) { return Free(d, dc, real::ReleaseDC(w, dc)); });
  scope += Answer<CreateIconFromResourceEx>(
      [&i](BYTE* bits, DWORD size, BOOL icon, DWORD version, int cx, int cy, UINT flags) {
        return Note(i, real::CreateIconFromResourceEx(bits, size, icon, version, cx, cy, flags));
      });
  // A copied icon is a new handle that needs its own DestroyIcon.
  scope += Answer<CopyIcon>([&i](HICON h) { return Note(i, real::CopyIcon(h)); });
  scope += Answer<DestroyIcon>([&i](HICON h) { return Free(i, h, real::DestroyIcon(h)); });
  return scope;
}

int LiveGdiObjects() { return static_cast<int>(L().objects.size()); }
int OpenDCs() { return static_cast<int>(L().dcs.size()); }
int LiveIcons() { return static_cast<int>(L().icons.size()); }

}  // namespace seam
