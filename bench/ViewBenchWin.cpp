// Painting and scrolling a text view of 80 x 25 cells holding many lines, on the system's own
// drawing: for 1,000,000 lines shown from the middle, one WM_PAINT of the whole view, and a scroll
// to the end and back with the repaint each asks for. Each is the median of many steps, beside the
// same on a view of 100 lines measured first ("x_100lines"): the cost should follow the visible
// rows, not the list. Needs a display (bench/run-wine.sh --display).
//   view_bench.exe [STEPS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "textview/TextView.h"

// The seam's window headers and <windows.h> do not mix: the clock is declared here.
extern "C" __declspec(dllimport) int __stdcall QueryPerformanceCounter(long long* count);
extern "C" __declspec(dllimport) int __stdcall QueryPerformanceFrequency(long long* frequency);

namespace {

double Now() {
  static const long long frequency = [] {
    long long f = 0;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  long long t = 0;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t) / static_cast<double>(frequency);
}

// The median: a shared machine's other programs lengthen some steps, not most.
template <class F>
double MedianSeconds(int steps, F&& step) {
  std::vector<double> times;
  for (int i = 0; i < steps; ++i) {
    const double start = Now();
    step();
    times.push_back(Now() - start);
  }
  std::nth_element(times.begin(), times.begin() + steps / 2, times.end());
  return times[static_cast<std::size_t>(steps / 2)];
}

std::unique_ptr<TTextView> MakeView(int count) {
  auto view = std::make_unique<TTextView>(nullptr);
  view->Font().SetSize(12);
  view->HandleNeeded();
  // 80 x 25 cells of the font's "X", with the client edge's two pixels a side.
  plat::HDC dc = plat::GetDC(view->Handle());
  plat::HFONT font = plat::CreateFontA(-16, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "MS Sans Serif");
  plat::HGDIOBJ old = plat::SelectObject(dc, font);
  plat::SIZE cell{};
  plat::GetTextExtentPoint32A(dc, "X", 1, &cell);
  plat::SelectObject(dc, old);
  plat::DeleteObject(font);
  plat::ReleaseDC(view->Handle(), dc);
  view->SetBounds(0, 0, 80 * cell.cx + 4, 25 * cell.cy + 4);
  plat::ShowWindow(view->Handle(), plat::SW_SHOWNOACTIVATE);
  view->Lines().BeginUpdate();
  for (int i = 0; i < count; ++i) view->Lines().Add(std::string(60, static_cast<char>('a' + i % 26)) + "\r\n");
  view->Lines().EndUpdate();
  view->SetTopLine(count / 2);
  plat::UpdateWindow(view->Handle());
  return view;
}

void Paint(TTextView& view) {
  plat::InvalidateRect(view.Handle(), nullptr, plat::FALSE);
  plat::UpdateWindow(view.Handle());
}

void ScrollToEndAndBack(TTextView& view) {
  view.SetTopLine(view.Lines().Count());
  plat::UpdateWindow(view.Handle());
  view.SetTopLine(0);
  plat::UpdateWindow(view.Handle());
}

void Measure(const char* name, void (*step)(TTextView&), int steps) {
  double small = 0;
  {
    auto view = MakeView(100);
    small = MedianSeconds(steps, [&] { step(*view); });
  }
  auto view = MakeView(1000000);
  const double large = MedianSeconds(steps, [&] { step(*view); });
  std::printf("%-34s %10.1f %10.1f %10.2f\n", name, small * 1e6, large * 1e6, large / small);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 201;
  std::printf("median of %d steps, microseconds (wall clock)\n", steps);
  std::printf("%-34s %10s %10s %10s\n", "step", "100lines", "1000000", "x_100lines");
  Measure("Paint/1000000lines", Paint, steps);
  Measure("ScrollToEndAndBack/1000000lines", ScrollToEndAndBack, steps);
  return 0;
}
