// The system's lead bytes, asked of the real code page functions; other systems' pages are the
// test's answer to GetACP, their ranges the system's own.
#include <gmock/gmock.h>

#include "classlib/MbcsUtils.h"
#include "platform/Platform.h"
#include "unit/ListText.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;

// Answers just the SM_DBCSENABLED query with 0 and passes other metrics to the real function. The
// caller keeps the returned scope in a variable for as long as it needs the answer.
seam::Scope DbcsDisabled() {
  return seam::Answer<plat::GetSystemMetrics>(
      [](int index) { return index == plat::SM_DBCSENABLED ? 0 : plat::real::GetSystemMetrics(index); });
}

using LeadBytes_OfSystem = SeamTest;

// The test does not answer GetACP itself, so it needs an ANSI code page of 932 underneath. The
// recorded order matters: double-byte support is asked first, then the page, then its ranges.
TEST_F(LeadBytes_OfSystem, JapaneseSystemDeclaresTheShiftJisRanges) {
  seam::Record<plat::GetSystemMetrics, plat::GetACP, plat::GetCPInfo>();
  TLeadBytes lead = TLeadBytes::OfSystem();
  EXPECT_THAT(seam::Calls(), ElementsAre("GetSystemMetrics(42)", "GetACP()", "GetCPInfo(932, ptr)"));
  // These are the four ends of the two ranges, 81 to 9F and E0 to FC.
  for (int b : {0x81, 0x9F, 0xE0, 0xFC}) EXPECT_TRUE(lead.Contains(b)) << b;
  // Neighbours just outside the ranges, plus 0x5C, which can be a trail byte but does not lead,
  // and 0xB1, a single-byte katakana.
  for (int b : {0x00, 0x5C, 0x80, 0xA0, 0xB1, 0xDF, 0xFD, 0xFF}) EXPECT_FALSE(lead.Contains(b)) << b;
}

TEST_F(LeadBytes_OfSystem, NoDoubleByteSupportMakesEveryByteSingle) {
  auto disabled = DbcsDisabled();
  seam::Record<plat::GetSystemMetrics, plat::GetACP, plat::GetCPInfo>();
  TLeadBytes lead = TLeadBytes::OfSystem();
  EXPECT_TRUE(lead.Empty());
  // After the first answer of 0, neither the code page nor its ranges are requested.
  EXPECT_THAT(seam::Calls(), ElementsAre("GetSystemMetrics(42)"));
  // The two characters are four bytes in Shift-JIS, and each counts as a single byte once there
  // are no lead bytes.
  EXPECT_EQ(Types("表示", lead), "SSSS");
}

TEST_F(LeadBytes_OfSystem, OtherPagesGiveTheirOwnRanges) {
  auto page = seam::AnswerAnsiCodePage(936);
  TLeadBytes chinese = TLeadBytes::OfSystem();
  // Page 936 leads from 81 to FE without a gap, so A0 belongs here although it does not on page
  // 932.
  EXPECT_TRUE(chinese.Contains(0xA0));
  EXPECT_TRUE(chinese.Contains(0xFE));
  page = seam::AnswerAnsiCodePage(1252);
  EXPECT_TRUE(TLeadBytes::OfSystem().Empty());
}

// When the system gives no usable ranges, the result has to come from the page number alone: 932
// and 949 keep their known ranges, and 1252 stays empty. Both ways of failing run through the same
// checks.
TEST_F(LeadBytes_OfSystem, KnownRangesWhenThePageCannotBeAskedOrDeclaresNone) {
  const struct {
    const char* how;
    seam::Scope (*arrange)();
  } cases[] = {
      {"GetCPInfo fails",
       [] {
         // This failure is not tied to a scope, so an empty one is returned to fit the common
         // signature.
         seam::FailAlways<plat::GetCPInfo>(plat::ERROR_INVALID_PARAMETER);
         return seam::Scope();
       }},
      {"no ranges declared",
       [] {
         return seam::Answer<plat::GetCPInfo>([](plat::UINT page, plat::CPINFO* info) {
           // The real call still fills in the structure and reports success; only the lead byte
           // table is wiped, as if the page had declared none.
           const plat::BOOL ok = plat::real::GetCPInfo(page, info);
           for (auto& b : info->LeadByte) b = 0;
           return ok;
         });
       }},
  };
  for (const auto& [how, arrange] : cases) {
    seam::Reset();
    auto page = seam::AnswerAnsiCodePage(932);
    auto arranged = arrange();
    TLeadBytes japanese = TLeadBytes::OfSystem();
    EXPECT_TRUE(japanese.Contains(0x81)) << how;
    EXPECT_TRUE(japanese.Contains(0xFC)) << how;
    EXPECT_FALSE(japanese.Contains(0xA0)) << how;
    EXPECT_FALSE(japanese.Contains(0xFD)) << how;
    page = seam::AnswerAnsiCodePage(949);
    EXPECT_TRUE(TLeadBytes::OfSystem().Contains(0xFE)) << how;
    page = seam::AnswerAnsiCodePage(1252);
    EXPECT_TRUE(TLeadBytes::OfSystem().Empty()) << how;
  }
}

using ByteType_System = SeamTest;

TEST_F(ByteType_System, UsesTheSystemsLeadBytes) {
  EXPECT_EQ(ByteType("表", 1), mbTrailByte);
  auto disabled = DbcsDisabled();
  // Position 1 counts from zero, the second byte. The same call now answers differently, so the
  // lead bytes are not fixed by the first use.
  EXPECT_EQ(ByteType("表", 1), mbSingleByte);
}

}  // namespace
