/*
 * Checks how bytes of a string are told apart as single, lead or trail bytes, given the lead byte
 * ranges of the system's code page. The first group asks for those ranges under several pages and
 * failures. The second classifies strings with fixed Shift_JIS ranges, so it does not depend on
 * the system. The last joins the two by letting ByteType ask the system itself.
 */
#include <gmock/gmock.h>

#include "FakeFixture.h"
#include "classlib/MbcsUtils.h"
#include "platform/fake/FakeNls.h"

namespace {

using ::testing::ElementsAre;

// The result indexes "SLT", so this relies on the values 0 for single, 1 for lead and 2 for trail.
std::string Types(const std::string& text, const TLeadBytes& lead) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) out += "SLT"[ByteType(text, i, lead)];
  return out;
}

using LeadBytes_OfSystem = FakeTest;

TEST_F(LeadBytes_OfSystem, JapaneseSystemDeclaresTheShiftJisRanges) {
  TLeadBytes lead = TLeadBytes::OfSystem();
  EXPECT_THAT(fake::Calls(), ElementsAre("GetSystemMetrics(42)", "GetACP()", "GetCPInfo(932)"));
  // These are the two ends of both ranges; the next line takes their outer neighbours, and 0xB1, a
  // half-width kana.
  for (int b : {0x81, 0x9F, 0xE0, 0xFC}) EXPECT_TRUE(lead.Contains(b)) << b;
  for (int b : {0x00, 0x5C, 0x80, 0xA0, 0xB1, 0xDF, 0xFD, 0xFF}) EXPECT_FALSE(lead.Contains(b)) << b;
}

// Without double-byte support the code page is not even asked for, and both bytes of a kanji count
// as single.
TEST_F(LeadBytes_OfSystem, NoDoubleByteSupportMakesEveryByteSingle) {
  fake::SetDbcsEnabled(false);
  TLeadBytes lead = TLeadBytes::OfSystem();
  EXPECT_TRUE(lead.Empty());
  EXPECT_THAT(fake::Calls(), ElementsAre("GetSystemMetrics(42)"));
  EXPECT_EQ(Types("表示", lead), "SSSS");
}

TEST_F(LeadBytes_OfSystem, OtherPagesGiveTheirOwnRanges) {
  fake::SetAnsiCodePage(936);
  TLeadBytes chinese = TLeadBytes::OfSystem();
  // 0xA0 is single on page 932 but a lead byte here, so the ranges cannot be fixed ones.
  EXPECT_TRUE(chinese.Contains(0xA0));
  EXPECT_TRUE(chinese.Contains(0xFE));
  fake::SetAnsiCodePage(1252);
  EXPECT_TRUE(TLeadBytes::OfSystem().Empty());
}

TEST_F(LeadBytes_OfSystem, KnownRangesWhenThePageCannotBeAskedOrDeclaresNone) {
  const struct {
    const char* how;
    void (*arrange)();
  } cases[] = {
      {"GetCPInfo fails", [] { fake::FailAlways("GetCPInfo", 87); }},
      {"no ranges declared", [] { fake::SetLeadBytesDeclared(false); }},
  };
  for (const auto& [how, arrange] : cases) {
    // A lasting failure from the row before would otherwise hide what this row arranges.
    fake::ClearFailures();
    fake::SetAnsiCodePage(932);
    arrange();
    TLeadBytes japanese = TLeadBytes::OfSystem();
    EXPECT_TRUE(japanese.Contains(0x81)) << how;
    EXPECT_TRUE(japanese.Contains(0xFC)) << how;
    EXPECT_FALSE(japanese.Contains(0xA0)) << how;
    EXPECT_FALSE(japanese.Contains(0xFD)) << how;
    fake::SetAnsiCodePage(949);
    EXPECT_TRUE(TLeadBytes::OfSystem().Contains(0xFE)) << how;
    fake::SetAnsiCodePage(1252);
    EXPECT_TRUE(TLeadBytes::OfSystem().Empty()) << how;
  }
}

struct ByteTypeCase {
  std::string text;
  std::string types;  // S single, L lead, T trail, per byte
};

class ByteType_ShiftJis : public ::testing::TestWithParam<ByteTypeCase> {};

// A byte in the lead range may itself be a trail byte, so the run before it decides. In 88 9F 88
// 9F the last byte follows three such bytes, an odd number, and is a trail; the third follows two
// and is a lead.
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

// Index 2 is just past the two bytes of the text.
TEST(ByteType_Range, OutsideTheStringIsSingle) {
  const TLeadBytes sjis{{0x81, 0x9F}, {0xE0, 0xFC}};
  EXPECT_EQ(ByteType("表", 2, sjis), mbSingleByte);
}

using ByteType_System = FakeTest;

TEST_F(ByteType_System, UsesTheSystemsLeadBytes) {
  EXPECT_EQ(ByteType("表", 1), mbTrailByte);
  // The change takes effect at the next call, so the ranges must not be kept from the first one.
  fake::SetDbcsEnabled(false);
  EXPECT_EQ(ByteType("表", 1), mbSingleByte);
}

}  // namespace
