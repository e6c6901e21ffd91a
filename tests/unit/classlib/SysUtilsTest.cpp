/*
 * Tests Format's placeholders and the source position in the message of RaiseLocated.
 */
#include <gtest/gtest.h>

#include "classlib/SysUtils.h"

namespace {

TEST(SysUtils_Format, FillsTheFormsInOrder) {
  EXPECT_EQ(Format("%s に書き込めません", std::string("C:\\Boot.Ini")), "C:\\Boot.Ini に書き込めません");
  EXPECT_EQ(Format(" - %d.%d.%d.%d", 0, 3, 3, 9), " - 0.3.3.9");
  EXPECT_EQ(Format("%d%%", -5), "-5%");
  // An argument of the wrong type raises, and so does a missing one.
  EXPECT_THROW(Format("%d", std::string("x")), EConvertError);
  EXPECT_THROW(Format("%s %s", std::string("x")), EConvertError);
}

TEST(SysUtils_Located, NamesTheSourcePathAndLine) {
  try {
    RaiseLocated();
    FAIL();
  } catch (const Exception& e) {
    // RaiseLocated stands three lines above, so keep that distance when editing here.
    EXPECT_EQ(e.Message(), "Exception occured at tests/unit/classlib/SysUtilsTest.cpp(" + std::to_string(__LINE__ - 3) + ").");
  }
}

}  // namespace
