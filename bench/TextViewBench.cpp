// Splitting and folding large texts, with no system below: each reported beside a memchr scan for
// line feeds over the same bytes in the same run ("x_memchr": throughput as a fraction of the
// scan's), and the heap peak of a split and fold as a multiple of the text's size ("peak_x_size").
// The read of the file, painting and scrolling are the Windows program's (TextViewBenchWin.cpp).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <utility>

#include "BenchTexts.h"
#include "HeapCount.h"
#include "textview/Folding.h"
#include "textview/TvStringList.h"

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

// The text as the file's read leaves it: one block that the lines share.
const TSharedString& Block(Kind kind, std::size_t size) {
  static std::map<std::pair<Kind, std::size_t>, TSharedString> blocks;
  auto key = std::make_pair(kind, size);
  auto it = blocks.find(key);
  if (it == blocks.end()) it = blocks.emplace(key, TSharedString(Text(kind, size))).first;
  return it->second;
}

// Freeing the lines afterwards is not part of it.
double SplitAndFoldSeconds(const TSharedString& block) {
  TTvStringList lines;
  return Timed([&] {
    lines.SetTextStr(block);
    FoldingLines(lines, kWidth, kShiftJis);
  });
}

// The first touch of fresh memory costs page faults that a warm process does not pay again; one
// untimed run takes them before the timed ones.
void WarmUp(const TSharedString& block) { SplitAndFoldSeconds(block); }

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

// What LoadFromFile does after the read: the block split into lines.
void BM_Split(benchmark::State& state, Kind kind, std::size_t size) {
  const TSharedString& block = Block(kind, size);
  WarmUp(block);
  double seconds = 0;
  for (auto _ : state) {
    TTvStringList lines;
    double t = Timed([&] { lines.SetTextStr(block); });
    state.SetIterationTime(t);
    seconds += t;
  }
  Finish(state, Text(kind, size), seconds);
}

void BM_Fold(benchmark::State& state, Kind kind, std::size_t size) {
  const TSharedString& block = Block(kind, size);
  WarmUp(block);
  double seconds = 0;
  for (auto _ : state) {
    TTvStringList lines;
    lines.SetTextStr(block);
    double t = FoldSeconds(lines);
    state.SetIterationTime(t);
    seconds += t;
  }
  Finish(state, Text(kind, size), seconds);
}

// The heap's peak above what it held before (the text's block already made), while the block is
// split and folded.
void BM_SplitAndFold(benchmark::State& state, Kind kind, std::size_t size) {
  const TSharedString& block = Block(kind, size);
  WarmUp(block);
  double seconds = 0;
  double peakRatio = 0;
  for (auto _ : state) {
    std::size_t before = bench::gHeapInUse;
    bench::gHeapPeak = before;
    double t = SplitAndFoldSeconds(block);
    state.SetIterationTime(t);
    seconds += t;
    peakRatio = std::max(peakRatio, static_cast<double>(bench::gHeapPeak - before) / static_cast<double>(size));
  }
  Finish(state, Text(kind, size), seconds);
  state.counters["peak_x_size"] = peakRatio;
  if (kind == OneLine) {  // against the same bytes as 80-byte lines, which end in as many rows
    const TSharedString& lines80 = Block(AsciiLines80, size);
    WarmUp(lines80);
    double best = 1e30;
    for (int round = 0; round < 3; ++round) best = std::min(best, SplitAndFoldSeconds(lines80));
    state.counters["x_lines80"] = seconds / static_cast<double>(state.iterations()) / best;
  }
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
    add(std::string("Split/") + name + mib, BM_Split, kind, size);
    add(std::string("Fold/") + name + mib, BM_Fold, kind, size);
    add(std::string("SplitAndFold/") + name + mib, BM_SplitAndFold, kind, size);
  }
  // Linear in size: a quarter of the text splits and folds at the same rate.
  add("Split/ascii_crlf" + quarter, BM_Split, AsciiCrLf, size / 4);
  add("Fold/ascii_crlf" + quarter, BM_Fold, AsciiCrLf, size / 4);
  add("Fold/one_line" + mib, BM_Fold, OneLine, size);
  add("SplitAndFold/one_line" + mib, BM_SplitAndFold, OneLine, size);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
