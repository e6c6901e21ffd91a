#pragma once
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first byte at or after `p` that is CR, LF or 0 (a 0 byte ends a text), or `end`. Sixteen bytes
// at a time where the processor has SSE2: one pass finds the line breaks and the end together,
// where two calls of memchr per line would read every byte twice and pay their calls besides.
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
#endif
  while (p < end && *p != '\r' && *p != '\n' && *p != 0) ++p;
  return p;
}
