// Loading and folding large texts, each reported beside a memchr scan for line feeds over the same
// bytes in the same run ("x_memchr": throughput as a fraction of the scan's), and the heap peak of
// a load and fold as a multiple of the text's size ("peak_x_size"). Painting and scrolling a view
// of many lines, beside the same on a view of 100 lines ("x_100lines").
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "BenchTexts.h"
#include "HeapCount.h"
#include "platform/Platform.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeGdi.h"
#include "textview/Folding.h"
#include "textview/TextView.h"

namespace {

using bench::AsciiCrLf;
using bench::AsciiLf;
using bench::AsciiLines80;
using bench::CountLineFeeds;
using bench::Kind;
using bench::kShiftJis;
using bench::kWidth;
using bench::MakeText;
using bench::OneLine;
using bench::ShiftJisCrLf;
using bench::TextSize;
const char* const kFile = "C:\\bench.txt";

const std::string& Text(Kind kind, std::size_t size) {
  static std::map<std::pair<Kind, std::size_t>, std::string> texts;
  auto key = std::make_pair(kind, size);
  auto it = texts.find(key);
  if (it == texts.end()) it = texts.emplace(key, MakeText(kind, size)).first;
  return it->second;
}

// The process's processor time: on a shared machine the wall clock counts other programs' turns.
// (<chrono> does not build with the narrow execution character set of this project.)
double Now() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class F>
double Timed(F&& f) {
  double start = Now();
  f();
  return Now() - start;
}

// Best of a few scans for line feeds, in bytes per second.
double MemchrRate(const std::string& text) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round)
    best = std::min(best, Timed([&] { benchmark::DoNotOptimize(CountLineFeeds(text)); }));
  return static_cast<double>(text.size()) / best;
}

double FoldSeconds(TTvStringList& lines) {
  return Timed([&] { FoldingLines(lines, kWidth, kShiftJis); });
}

// Freeing the lines afterwards is not part of it.
double LoadAndFoldSeconds() {
  TTvStringList lines;
  return Timed([&] {
    lines.LoadFromFile(kFile);
    FoldingLines(lines, kWidth, kShiftJis);
  });
}

// The first touch of fresh memory costs page faults that a warm process does not pay again; one
// untimed run takes them before the timed ones.
void WarmUp(const std::string& text) {
  fake::Reset();
  fake::PutFile(kFile, text);
  LoadAndFoldSeconds();
}

void Finish(benchmark::State& state, const std::string& text, double seconds) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  double rate = static_cast<double>(state.iterations() * text.size()) / seconds;
  state.counters["x_memchr"] = rate / MemchrRate(text);
}

void BM_Memchr(benchmark::State& state, Kind kind, std::size_t size) {
  const std::string& text = Text(kind, size);
  for (auto _ : state) state.SetIterationTime(Timed([&] { benchmark::DoNotOptimize(CountLineFeeds(text)); }));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// LoadFromFile: reading the file whole and splitting it into lines.
void BM_Load(benchmark::State& state, Kind kind, std::size_t size) {
  const std::string& text = Text(kind, size);
  WarmUp(text);
  double seconds = 0;
  for (auto _ : state) {
    TTvStringList lines;
    double t = Timed([&] { lines.LoadFromFile(kFile); });
    state.SetIterationTime(t);
    seconds += t;
  }
  Finish(state, text, seconds);
  fake::Reset();
}

void BM_Fold(benchmark::State& state, Kind kind, std::size_t size) {
  const std::string& text = Text(kind, size);
  WarmUp(text);
  double seconds = 0;
  for (auto _ : state) {
    TTvStringList lines;
    lines.SetTextStr(text);
    double t = FoldSeconds(lines);
    state.SetIterationTime(t);
    seconds += t;
  }
  Finish(state, text, seconds);
}

// The heap's peak above what it held before, while a file is loaded and folded.
void BM_LoadAndFold(benchmark::State& state, Kind kind, std::size_t size) {
  const std::string& text = Text(kind, size);
  WarmUp(text);
  double seconds = 0;
  double peakRatio = 0;
  for (auto _ : state) {
    std::size_t before = bench::gHeapInUse;
    bench::gHeapPeak = before;
    double t = LoadAndFoldSeconds();
    state.SetIterationTime(t);
    seconds += t;
    peakRatio = std::max(peakRatio, static_cast<double>(bench::gHeapPeak - before) / static_cast<double>(text.size()));
  }
  Finish(state, text, seconds);
  state.counters["peak_x_size"] = peakRatio;
  if (kind == OneLine) {  // against the same bytes as 80-byte lines, which end in as many rows
    WarmUp(Text(AsciiLines80, size));
    double best = 1e30;
    for (int round = 0; round < 3; ++round) best = std::min(best, LoadAndFoldSeconds());
    state.counters["x_lines80"] = seconds / static_cast<double>(state.iterations()) / best;
  }
  fake::Reset();
}

// A view of 80 x 25 cells of the fake's grid holding `count` lines of 60 letters and CR LF, shown
// from its middle line.
std::unique_ptr<TTextView> MakeView(int count) {
  auto view = std::make_unique<TTextView>(nullptr);
  view->Font().SetSize(12);  // cells of 8 x 16 pixels on the fake
  view->SetBounds(0, 0, 80 * 8 + 4, 25 * 16 + 4);
  view->HandleNeeded();
  view->Lines().BeginUpdate();
  for (int i = 0; i < count; ++i) view->Lines().Add(std::string(60, static_cast<char>('a' + i % 26)) + "\r\n");
  view->Lines().EndUpdate();
  view->SetTopLine(count / 2);
  return view;
}

// The fake keeps every call and text run; dropping them is not part of the step.
template <class Step>
double StepSeconds(Step&& step) {
  fake::ClearCalls();
  fake::ClearTextRuns();
  return Timed(step);
}

void PaintView(TTextView& view) { plat::SendMessageA(view.Handle(), plat::WM_PAINT, 0, 0); }

// To the last line and back to the first, each followed by the repaint it asked for.
void ScrollToEndAndBack(TTextView& view) {
  view.SetTopLine(view.Lines().Count());
  PaintView(view);
  view.SetTopLine(0);
  PaintView(view);
}

// Per step, the time with `count` lines over the best of 200 with 100 lines, measured first.
void BM_View(benchmark::State& state, int count, void (*step)(TTextView&)) {
  fake::Reset();
  double best = 1e30;
  {
    auto small = MakeView(100);
    for (int round = 0; round < 200; ++round) best = std::min(best, StepSeconds([&] { step(*small); }));
  }
  auto view = MakeView(count);
  step(*view);
  double seconds = 0;
  for (auto _ : state) {
    double t = StepSeconds([&] { step(*view); });
    state.SetIterationTime(t);
    seconds += t;
  }
  state.counters["x_100lines"] = seconds / static_cast<double>(state.iterations()) / best;
  view.reset();
  fake::Reset();
}

}  // namespace

int main(int argc, char** argv) {
  // Freed memory stays with the process, so the warm-up's pages serve the timed runs: the figures
  // are of the code, not of the page faults of a virtual machine.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  const std::size_t size = TextSize();
  const std::pair<const char*, Kind> kinds[] = {
      {"ascii_crlf", AsciiCrLf}, {"ascii_lf", AsciiLf}, {"sjis_crlf", ShiftJisCrLf}};
  auto add = [](std::string name, void (*fn)(benchmark::State&, Kind, std::size_t), Kind kind, std::size_t size) {
    benchmark::RegisterBenchmark(name.c_str(), fn, kind, size)->UseManualTime()->Unit(benchmark::kMillisecond);
  };
  const std::string mib = "/" + std::to_string(size >> 20) + "MiB";
  const std::string quarter = "/" + std::to_string(size >> 12) + "KiB";
  for (const auto& [name, kind] : kinds) {
    add(std::string("Memchr/") + name + mib, BM_Memchr, kind, size);
    add(std::string("Load/") + name + mib, BM_Load, kind, size);
    add(std::string("Fold/") + name + mib, BM_Fold, kind, size);
    add(std::string("LoadAndFold/") + name + mib, BM_LoadAndFold, kind, size);
  }
  // Linear in size: a quarter of the text loads and folds at the same rate.
  add("Load/ascii_crlf" + quarter, BM_Load, AsciiCrLf, size / 4);
  add("Fold/ascii_crlf" + quarter, BM_Fold, AsciiCrLf, size / 4);
  add("Fold/one_line" + mib, BM_Fold, OneLine, size);
  add("LoadAndFold/one_line" + mib, BM_LoadAndFold, OneLine, size);
  benchmark::RegisterBenchmark("Paint/1000000lines", BM_View, 1000000, PaintView)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ScrollToEndAndBack/1000000lines", BM_View, 1000000, ScrollToEndAndBack)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
