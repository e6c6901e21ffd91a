/*
 * Tests a string whose slices refer to one shared block of bytes. A slice keeps its block alive,
 * can be clipped or shortened without affecting other strings, and can be joined to the slice that
 * directly follows it.
 */
#include <gmock/gmock.h>

#include <string>

#include "classlib/SharedString.h"

namespace {

TEST(SharedString, SlicesShareTheBlockAndOutliveTheirSource) {
  TSharedString tail;
  TSharedString middle;
  {
    const TSharedString text(std::string("one\r\ntwo\n"));
    middle = text.Slice(2, 4);
    tail = text.Slice(5);
  }
  EXPECT_EQ(middle, "e\r\nt");
  EXPECT_EQ(tail, "two\n");
  // The first slice covers bytes 4 and 5 of the original text, and the second starts at byte 6, so
  // they touch even though the source is gone.
  EXPECT_TRUE(middle.Slice(2).IsFollowedBy(tail.Slice(1)));
  EXPECT_FALSE(tail.IsFollowedBy(middle));
}

TEST(SharedString, SliceAndRemovePrefixClipToTheString) {
  const TSharedString text("abc");
  EXPECT_EQ(text.Slice(1, 100), "bc");
  // A start past the end gives an empty string, not an error.
  EXPECT_TRUE(text.Slice(5, 1).empty());
  TSharedString s = text;
  s.RemovePrefix(1);
  EXPECT_EQ(s, "bc");
  EXPECT_EQ(text, "abc");  // the copy's change is its own
  s.RemovePrefix(10);
  EXPECT_TRUE(s.empty());
  // Even after everything is removed, data() points at a readable zero.
  EXPECT_EQ(s.data()[0], '\0');
}

TEST(SharedString, JoiningAdjacentSlicesGivesTheWhole) {
  const TSharedString text("abcdef");
  TSharedString first = text.Slice(0, 2);
  const TSharedString second = text.Slice(2, 3);
  // ExtendTo relies on this adjacency, so it is asserted first. Bytes 0 to 1 and 2 to 4 then
  // become "abcde", without the "f" behind them.
  ASSERT_TRUE(first.IsFollowedBy(second));
  first.ExtendTo(second);
  EXPECT_EQ(first, "abcde");
}

TEST(SharedString, MadeBytesAndComparisons) {
  const TSharedString made = TSharedString::Make(3, [](char* bytes) { bytes[0] = 'x', bytes[1] = 0, bytes[2] = 'y'; });
  // The length is explicit, so the zero in the middle counts as an ordinary byte.
  EXPECT_EQ(made, std::string("x\0y", 3));
  EXPECT_EQ(made.Str().size(), 3u);
  EXPECT_EQ(TSharedString(), "");
  EXPECT_EQ(TSharedString(""), TSharedString());
  EXPECT_FALSE(TSharedString("ab") == "abc");
}

}  // namespace
