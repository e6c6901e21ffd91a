/*
 * Builds repeatable texts in memory: the size comes from the environment and the bytes from a
 * fixed seed, so runs with the same kind and size measure identical input. CountLineFeeds is the
 * plain memchr scan to compare against.
 */
#pragma once
// The benchmarks' texts, the same in the native and the Windows benchmark.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "classlib/MbcsUtils.h"

namespace bench {

inline const TLeadBytes kShiftJis{{0x81, 0x9F}, {0xE0, 0xFC}};
constexpr int kWidth = 80;

enum Kind { AsciiCrLf, AsciiLf, ShiftJisCrLf, OneLine, AsciiLines80 };

// TARNWICK_BENCH_MIB, 64 unless told.
inline std::size_t TextSize() {
  const char* mib = std::getenv("TARNWICK_BENCH_MIB");
  long n = mib ? std::strtol(mib, nullptr, 10) : 64;
  // The shift turns MiB into bytes, 64 giving 67,108,864; zero, a negative number or text without
  // digits counts as 1.
  return static_cast<std::size_t>(n < 1 ? 1 : n) << 20;
}

// Lines of 1 to 159 bytes (80 on average), so about half of them fold at width 80.
inline std::string MakeText(Kind kind, std::size_t size) {
  std::string text;
  text.reserve(size + 256);
  unsigned seed = 12345;
  const char* sjis = "表示漢字テキスト折り返し";
  const std::size_t sjisLength = std::strlen(sjis);
  while (text.size() < size) {
    seed = seed * 1103515245u + 12345u;
    std::size_t length = kind == AsciiLines80 ? 79 : 1 + (seed >> 16) % 159;
    if (kind == OneLine) length = size;
    for (std::size_t i = 0; i < length && text.size() < size; ++i) {
      // Counted in bytes, each group of six is one double-byte character twice, then two letters.
      // The lookup needs a literal of two bytes per character; its even index keeps it off trail
      // bytes.
      if (kind == ShiftJisCrLf && i % 6 < 4) {
        text += sjis[(i / 6 * 2) % sjisLength];
        text += sjis[(i / 6 * 2) % sjisLength + 1];
        ++i;
      } else {
        text += static_cast<char>('a' + (i + length) % 26);
      }
    }
    if (kind == AsciiCrLf || kind == ShiftJisCrLf) text += "\r\n";
    if (kind == AsciiLf || kind == AsciiLines80) text += "\n";
  }
  return text;
}

inline std::size_t CountLineFeeds(const std::string& text) {
  std::size_t lines = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while (const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
    ++lines;
    // After a final line feed the remaining length is zero, so memchr finds nothing and the loop
    // ends.
    p = static_cast<const char*>(hit) + 1;
  }
  return lines;
}

}  // namespace bench
