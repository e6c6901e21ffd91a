/*
 * Both answers read the device context at the moment of the call, because the font, text colour
 * and brush may be changed or deleted by the time a test looks. What they note goes into one
 * static record, so the lists can still be read after the scope ends, until ClearDrawing or the
 * next WatchDrawing empties them.
 */
#include "Drawing.h"

#include "Seam.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include <windows.h>

namespace seam {
namespace {

struct Drawn {
  std::vector<TextRun> runs;
  std::vector<Fill> fills;
};
Drawn& D() {
  static Drawn drawn;
  return drawn;
}

bool OffScreen(plat::HDC dc) { return GetObjectType(reinterpret_cast<HDC>(dc)) == OBJ_MEMDC; }

}  // namespace

Scope WatchDrawing() {
  ClearDrawing();
  Scope scope = Answer<plat::ExtTextOutA>([](plat::HDC dc, int x, int y, plat::UINT options, const plat::RECT* rect,
                                             plat::LPCSTR text, plat::UINT count, const int* dx) {
    const auto h = reinterpret_cast<HDC>(dc);
    LOGFONTA lf{};
    GetObjectA(GetCurrentObject(h, OBJ_FONT), sizeof lf, &lf);
    // ExtTextOutA takes a length and needs no terminator, so the text is copied by count.
    D().runs.push_back({dc, OffScreen(dc), x, y, std::string(text, count), lf.lfFaceName, static_cast<int>(lf.lfHeight),
                        static_cast<plat::COLORREF>(GetTextColor(h))});
    return plat::real::ExtTextOutA(dc, x, y, options, rect, text, count, dx);
  });
  scope += Answer<plat::FillRect>([](plat::HDC dc, const plat::RECT* rect, plat::HBRUSH brush) {
    LOGBRUSH lb{};
    GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof lb, &lb);
    // The rectangle is copied, since the caller's own may be gone when the list is read.
    D().fills.push_back({OffScreen(dc), *rect, static_cast<plat::COLORREF>(lb.lbColor)});
    return plat::real::FillRect(dc, rect, brush);
  });
  return scope;
}

const std::vector<TextRun>& TextRuns() { return D().runs; }
const std::vector<Fill>& Fills() { return D().fills; }
void ClearDrawing() { D() = {}; }

}  // namespace seam
