// The text view's loading and folding in the Windows build, as a program that links the component
// sees them: for each text, the best of a few runs of a memchr scan for line feeds over the text in
// memory, reading the file into a fresh block (ReadWholeFile), LoadFromFile, FoldingLines at width
// 80, and both together, with the heap's peak above the start while loading and folding. Two ratios
// per text: (read + memchr) / (load + fold), the least a load can do over what it does, and
// memchr / (load + fold) as the native benchmark's x_memchr.
//   textview_bench.exe [ROUNDS]      TARNWICK_BENCH_MIB sets the text size (64 MiB unless told)
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "BenchTexts.h"
#include "HeapCount.h"
#include "classlib/SysUtils.h"
#include "textview/Folding.h"
#include "textview/TvStringList.h"

namespace {

const char* const kFile = "textview_bench.txt";

// Wall-clock seconds: the figures include the page faults of fresh memory, which are the point here.
double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <class F>
double Best(int rounds, F&& f) {
  double best = 1e30;
  for (int round = 0; round < rounds; ++round) best = std::min(best, f());
  return best;
}

template <class F>
double Timed(F&& f) {
  double start = Now();
  f();
  return Now() - start;
}

void WriteFileBytes(const std::string& text) {
  HANDLE file = CreateFileA(kFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD done = 0;
  bool ok = file != INVALID_HANDLE_VALUE &&
            WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) && done == text.size();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!ok) {
    std::fprintf(stderr, "cannot write %s\n", kFile);
    std::exit(1);
  }
}

volatile std::size_t gSink;

void Measure(const char* name, bench::Kind kind, std::size_t size, int rounds) {
  const std::string text = bench::MakeText(kind, size);
  WriteFileBytes(text);
  const double memchrTime = Best(rounds, [&] { return Timed([&] { gSink = bench::CountLineFeeds(text); }); });
  const double read = Best(rounds, [&] { return Timed([&] { gSink = ReadWholeFile(kFile).size(); }); });
  const double load = Best(rounds, [&] {
    TTvStringList lines;
    return Timed([&] { lines.LoadFromFile(kFile); });
  });
  const double fold = Best(rounds, [&] {
    TTvStringList lines;
    lines.LoadFromFile(kFile);
    return Timed([&] { FoldingLines(lines, bench::kWidth, bench::kShiftJis); });
  });
  double peak = 0;
  const double both = Best(rounds, [&] {
    TTvStringList lines;
    const std::size_t before = bench::gHeapInUse;
    bench::gHeapPeak = before;
    double t = Timed([&] {
      lines.LoadFromFile(kFile);
      FoldingLines(lines, bench::kWidth, bench::kShiftJis);
    });
    peak = std::max(peak, static_cast<double>(bench::gHeapPeak - before) / static_cast<double>(text.size()));
    return t;
  });
  std::printf("%-12s %5zu KiB %8.1f %8.1f %8.1f %8.1f %10.1f %8.2f %14.2f %10.3f\n", name, size >> 10, memchrTime * 1e3,
              read * 1e3, load * 1e3, fold * 1e3, both * 1e3, peak, (read + memchrTime) / both, memchrTime / both);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::size_t size = bench::TextSize();
  std::printf("best of %d, milliseconds (wall clock)\n", rounds);
  std::printf("%-12s %9s %8s %8s %8s %8s %10s %8s %14s %10s\n", "text", "size", "memchr", "read", "load", "fold",
              "load+fold", "peak_x", "(read+memchr)/", "x_memchr");
  std::printf("%-12s %9s %8s %8s %8s %8s %10s %8s %14s %10s\n", "", "", "", "", "", "", "", "size", "(load+fold)", "");
  Measure("ascii_crlf", bench::AsciiCrLf, size, rounds);
  Measure("ascii_lf", bench::AsciiLf, size, rounds);
  Measure("sjis_crlf", bench::ShiftJisCrLf, size, rounds);
  Measure("ascii_crlf", bench::AsciiCrLf, size / 4, rounds);  // linear: the same rates
  DeleteFileA(kFile);
  return 0;
}
