#pragma once
#include <algorithm>
#include <cstring>
#include <string>

// A 0 byte ends a text; the bytes after it are not part of it.
inline const char* TextEnd(const std::string& text) {
  const void* zero = std::memchr(text.data(), 0, text.size());
  return zero ? static_cast<const char*>(zero) : text.data() + text.size();
}

// Finds where each line of a text ends: just past the CR, LF or CR LF that closes it, or at the end
// of the text. Keeps the next CR and the next LF found, so a file without CR costs one scan for it.
class LineBreakScanner {
 public:
  LineBreakScanner(const char* begin, const char* end)
      : FEnd(end), FNextCr(Find(begin, '\r')), FNextLf(Find(begin, '\n')) {}

  // `start` is the beginning of a line: the text's start or the end of the previous line.
  const char* LineEnd(const char* start) {
    if (FNextCr < start) FNextCr = Find(start, '\r');
    if (FNextLf < start) FNextLf = Find(start, '\n');
    const char* brk = std::min(FNextCr, FNextLf);
    if (brk == FEnd) return FEnd;
    if (*brk == '\r' && brk + 1 < FEnd && brk[1] == '\n') return brk + 2;
    return brk + 1;
  }

 private:
  const char* Find(const char* from, char c) const {
    const void* hit = std::memchr(from, c, static_cast<std::size_t>(FEnd - from));
    return hit ? static_cast<const char*>(hit) : FEnd;
  }
  const char* FEnd;
  const char* FNextCr;
  const char* FNextLf;
};
