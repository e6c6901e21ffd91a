/*
 * Checks how ByteType sorts the bytes of Shift-JIS text into single, lead and trail bytes, with
 * the lead ranges passed in so that the system's code page plays no part.
 */
#include <gmock/gmock.h>

#include "classlib/MbcsUtils.h"
#include "unit/ListText.h"

namespace {

using ::testing::ElementsAre;

struct ByteTypeCase {
  std::string text;
  std::string types;  // S single, L lead, T trail, per byte
};

class ByteType_ShiftJis : public ::testing::TestWithParam<ByteTypeCase> {};

// In 亜亜 (88 9F 88 9F) the 9F could itself be a lead. One lead-range byte stands before byte 1, so
// it is a trail; two stand before byte 2, so it starts a character.
TEST_P(ByteType_ShiftJis, CountsLeadBytesBackToTheStart) {
  const TLeadBytes sjis{{0x81, 0x9F}, {0xE0, 0xFC}};
  EXPECT_EQ(Types(GetParam().text, sjis), GetParam().types) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ByteType_ShiftJis,
                         ::testing::Values(ByteTypeCase{"a表\\b", "SLTSS"},        // 表 = 95 5C
                                           ByteTypeCase{"ソ\\", "LTS"},            // ソ = 83 5C
                                           ByteTypeCase{"亜亜", "LTLT"},           // 亜 = 88 9F: trail in lead range
                                           ByteTypeCase{"ｱ亜", "SLT"},             // half-width kana single
                                           ByteTypeCase{std::string("\x81\0\x81", 3), "LSL"},
                                           ByteTypeCase{"\x81", "L"}));

TEST(ByteType_Range, OutsideTheStringIsSingle) {
  const TLeadBytes sjis{{0x81, 0x9F}, {0xE0, 0xFC}};
  // 表 has bytes 0 and 1, so index 2 is just past the end.
  EXPECT_EQ(ByteType("表", 2, sjis), mbSingleByte);
}

}  // namespace
