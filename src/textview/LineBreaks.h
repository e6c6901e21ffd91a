#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first byte at or after `p` that is CR, LF or 0 (a 0 byte ends a text), or `end`, two machine
// words at a time: the x86 program's processor may lack SSE. A byte below 14 sets its high bit in
// `low`, and so may a byte above one that does (the borrow runs upwards), so each flagged byte is
// looked at; bytes of 0x80 and up (Shift-JIS) never flag.
inline const char* FindLineBreakOrZeroByWords(const char* p, const char* end) {
  using Word = std::uintptr_t;
  constexpr Word ones = ~Word(0) / 0xFF;
  constexpr Word highs = ones * 0x80;
  auto low = [](const char* at) {
    Word v;
    std::memcpy(&v, at, sizeof v);
    return (v - ones * 14) & ~v & highs;
  };
  auto first = [](const char* at, Word flags) -> const char* {
    for (; flags; flags &= flags - 1) {
      const int bit = sizeof(Word) == 8 ? __builtin_ctzll(flags) : __builtin_ctz(static_cast<unsigned>(flags));
      const char* hit = at + bit / 8;  // the words are little-endian
      if (*hit == '\r' || *hit == '\n' || *hit == 0) return hit;
    }
    return nullptr;
  };
  for (std::size_t left = static_cast<std::size_t>(end - p); left >= 2 * sizeof(Word); left -= 2 * sizeof(Word)) {
    const Word a = low(p);
    const Word b = low(p + sizeof(Word));
    if (a | b) {
      if (const char* hit = first(p, a)) return hit;
      if (const char* hit = first(p + sizeof(Word), b)) return hit;
    }
    p += 2 * sizeof(Word);
  }
  while (p < end && *p != '\r' && *p != '\n' && *p != 0) ++p;
  return p;
}

// The same, sixteen bytes at a time where the processor has SSE2: one pass finds the line breaks
// and the end together, where two calls of memchr per line would read every byte twice and pay
// their calls besides.
inline const char* FindLineBreakOrZero(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, zero));
    if (const int mask = _mm_movemask_epi8(hits)) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
  while (p < end && *p != '\r' && *p != '\n' && *p != 0) ++p;
  return p;
#else
  return FindLineBreakOrZeroByWords(p, end);
#endif
}
