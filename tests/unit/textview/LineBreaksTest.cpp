#include <gtest/gtest.h>

#include <string>

#include "textview/LineBreaks.h"

namespace {

const char* ByteByByte(const char* p, const char* end) {
  while (p < end && *p != '\r' && *p != '\n' && *p != 0) ++p;
  return p;
}

using Finder = const char* (*)(const char*, const char*);

// Line breaks, the end byte, their near neighbours (a tab, bytes just above and below 14, bytes
// that differ from CR or LF only in the high bit) and Shift-JIS bytes, two at a time at every pair
// of places, from every start within a word: each finder agrees with a byte-by-byte scan. Two
// bytes catch a flag that only a borrow from the byte below raised.
void ExpectAgreesWithBytes(Finder find) {
  const char specials[] = {'\r', '\n', 0, '\t', 1, 0x0B, 0x0C, 0x0E, '\x8A', '\x8D', '\x80', '\xFF', '\x5C', '\x95'};
  const std::size_t size = 24;
  for (char first : specials) {
    for (char second : specials) {
      for (std::size_t i = 0; i < size; ++i) {
        for (std::size_t j = i; j < size; ++j) {
          std::string text(size, 'a');
          text[i] = first;
          text[j] = second;
          for (std::size_t start = 0; start < 8; ++start) {
            for (std::size_t stop : {size, size - 3}) {
              const char* begin = text.data() + start;
              const char* end = text.data() + stop;
              ASSERT_EQ(find(begin, end) - text.data(), ByteByByte(begin, end) - text.data())
                  << "bytes " << int(static_cast<unsigned char>(first)) << " at " << i << " and "
                  << int(static_cast<unsigned char>(second)) << " at " << j << ", from " << start << " to " << stop;
            }
          }
        }
      }
    }
  }
}

TEST(LineBreaks_FindLineBreakOrZero, AgreesWithAByteByByteScan) { ExpectAgreesWithBytes(FindLineBreakOrZero); }

// The x86 program's path: the native build has SSE2, so it is called by name here.
TEST(LineBreaks_FindLineBreakOrZeroByWords, AgreesWithAByteByByteScan) {
  ExpectAgreesWithBytes(FindLineBreakOrZeroByWords);
}

TEST(LineBreaks_FindLineBreakOrZeroByWords, EmptyAndShortRangesEndAtTheirEnd) {
  const std::string text = "abc";
  EXPECT_EQ(FindLineBreakOrZeroByWords(text.data(), text.data()), text.data());
  EXPECT_EQ(FindLineBreakOrZeroByWords(text.data(), text.data() + 3), text.data() + 3);
}

}  // namespace
