/*
 * Tests the conversion of ANSI text into a caller's buffer of UTF-16 units. Success returns the
 * buffer, and text that does not fit returns null.
 */
#include <gmock/gmock.h>

#include <string>

#include "platform/Platform.h"
#include "unit/SeamFixture.h"
#include "classlib/WideText.h"

namespace {

using WideText_StringToWideChar = SeamTest;

// Reads up to the terminator, so the buffer must hold a finished string.
std::u16string Units(const plat::WCHAR* text) {
  std::u16string out;
  for (; *text; ++text) out += static_cast<char16_t>(*text);
  return out;
}

TEST_F(WideText_StringToWideChar, ConvertsFromTheAnsiCodePage) {
  plat::WCHAR buffer[16];
  ASSERT_EQ(StringToWideChar("C:\\表\\a.lnk", buffer, 16), buffer);
  EXPECT_EQ(Units(buffer), u"C:\\表\\a.lnk");
  auto page = seam::AnswerAnsiCodePage(1252);
  ASSERT_EQ(StringToWideChar("\xE9t\xE9", buffer, 16), buffer);
  EXPECT_EQ(Units(buffer), u"\u00E9t\u00E9");
  // Empty text still needs one unit, for its terminator.
  ASSERT_EQ(StringToWideChar("", buffer, 1), buffer);
  EXPECT_EQ(Units(buffer), u"");
}

TEST_F(WideText_StringToWideChar, RefusesWhatDoesNotFitInsteadOfCuttingItShort) {
  plat::WCHAR buffer[4] = {'x', 'x', 'x', 'x'};
  // Four characters and the terminator need five units. The old 'x' is overwritten by a zero, so
  // the buffer reads as empty after a refusal.
  EXPECT_EQ(StringToWideChar("abcd", buffer, 4), nullptr);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(StringToWideChar("a", buffer, 1), nullptr);
  // Three double-byte characters are three units: they fit with the terminator.
  ASSERT_EQ(StringToWideChar("表ソ字", buffer, 4), buffer);
  EXPECT_EQ(Units(buffer), u"表ソ字");
}

}  // namespace
