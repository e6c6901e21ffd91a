/*
 * Keeps a list of BitBlt calls while the system still does the copying. WatchBlits empties the
 * shared list and answers BitBlt; each call then adds an entry and goes on to plat::real. Blits
 * reads the list, which outlives the scope.
 */
#include "Blits.h"

#include "Seam.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include <windows.h>

namespace seam {
namespace {

std::vector<Blit>& B() {
  static std::vector<Blit> blits;
  return blits;
}

bool OffScreen(plat::HDC dc) { return GetObjectType(reinterpret_cast<HDC>(dc)) == OBJ_MEMDC; }

}  // namespace

Scope WatchBlits() {
  B().clear();
  Scope scope = Answer<plat::BitBlt>([](plat::HDC dc, int x, int y, int cx, int cy, plat::HDC source, int x1, int y1,
                                        plat::DWORD rop) {
    const plat::HWND window = OffScreen(dc) ? nullptr : reinterpret_cast<plat::HWND>(WindowFromDC(reinterpret_cast<HDC>(dc)));
    B().push_back({window, OffScreen(source), x, y, cx, cy, x1, y1, rop});
    // Calling plat::BitBlt here would come back to this answer without end.
    return plat::real::BitBlt(dc, x, y, cx, cy, source, x1, y1, rop);
  });
  return scope;
}

const std::vector<Blit>& Blits() { return B(); }

}  // namespace seam
