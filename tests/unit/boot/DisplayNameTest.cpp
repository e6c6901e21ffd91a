/*
 * Runs DisplayName over a table of boot entry values and compares the name it gives: the leading
 * quoted part without its quotes, or the entire text when it holds no quote.
 */
#include <gtest/gtest.h>

#include "boot/BootConfig.h"

namespace {

struct Case {
  const char* value;
  const char* name;
};

// A doubled quote inside the name stands for one quote, so the row ending in a pair is an
// unterminated name whose last character is a quote.
TEST(BootConfig_DisplayName, FollowsTheValueForms) {
  const Case cases[] = {
      {"\"Microsoft Windows XP Professional\" /noexecute=optin /fastdetect", "Microsoft Windows XP Professional"},
      {"\"Windows 2000\"", "Windows 2000"},
      {"Microsoft Windows /fastdetect", "Microsoft Windows /fastdetect"},
      {"Windows \"2000\"", ""},
      {"\"Say \"\"hi\"\" twice\" /sos", "Say \"hi\" twice"},
      {"\"\" /fastdetect", ""},
      {"\"\"", ""},
      {"\"unterminated name /x", "unterminated name /x"},
      {"\"", ""},
      {"\"ends in a pair\"\"", "ends in a pair\""},
      {"", ""},
      {"\"日本語のWindows\" /fastdetect", "日本語のWindows"},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayName(c.value), c.name) << c.value;
}

}  // namespace
