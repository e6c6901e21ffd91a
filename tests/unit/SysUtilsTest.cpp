/*
 * Checks the helpers for formatting, path splitting, located errors and file existence. The path
 * cases share one table that is run through three functions, and they depend on the system code
 * page, because a byte equal to a backslash can be the second half of a Japanese character. They
 * therefore run on the fake platform, as does the file check, while formatting and located errors
 * need no fixture.
 */
#include <gtest/gtest.h>

#include "FakeFixture.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"
#include "platform/fake/FakeNls.h"

namespace {

TEST(SysUtils_Format, FillsTheFormsInOrder) {
  EXPECT_EQ(Format("%s に書き込めません", std::string("C:\\Boot.Ini")), "C:\\Boot.Ini に書き込めません");
  EXPECT_EQ(Format(" - %d.%d.%d.%d", 0, 3, 3, 9), " - 0.3.3.9");
  EXPECT_EQ(Format("%d%%", -5), "-5%");
  // An argument of the wrong type raises, and so does a form left without an argument.
  EXPECT_THROW(Format("%d", std::string("x")), EConvertError);
  EXPECT_THROW(Format("%s %s", std::string("x")), EConvertError);
}

// One path with its expected results. In every row filePath followed by fileName gives path again,
// so no byte is lost or doubled at the split; lnk is the whole path with its extension replaced.
struct PathCase {
  const char* path;
  const char* filePath;
  const char* fileName;
  const char* lnk;
};

using SysUtils_FileNames = FakeTest;

// ソ is 0x83 0x5C and 表 0x95 0x5C in Shift-JIS: their trail byte is the byte of "\".
TEST_F(SysUtils_FileNames, SplitAfterTheLastRealSeparator) {
  // A dot counts as the start of an extension only after the last separator: "D:\v1.2\prog" gains
  // ".lnk" and keeps its folder name.
  const PathCase cases[] = {
      {"D:\\Tools\\Tarnwick.exe", "D:\\Tools\\", "Tarnwick.exe", "D:\\Tools\\Tarnwick.lnk"},
      {"D:\\Tools\\a.b.exe", "D:\\Tools\\", "a.b.exe", "D:\\Tools\\a.b.lnk"},
      {"D:\\Tools\\noext", "D:\\Tools\\", "noext", "D:\\Tools\\noext.lnk"},
      {"D:\\v1.2\\prog", "D:\\v1.2\\", "prog", "D:\\v1.2\\prog.lnk"},
      {"C:Boot.Ini", "C:", "Boot.Ini", "C:Boot.lnk"},
      {"D:/Tools/a.exe", "D:", "/Tools/a.exe", "D:/Tools/a.lnk"},  // "/" is no separator
      {"plain", "", "plain", "plain.lnk"},
      {"C:\\ソフト\\表示.exe", "C:\\ソフト\\", "表示.exe", "C:\\ソフト\\表示.lnk"},
      {"C:\\表\\ソ", "C:\\表\\", "ソ", "C:\\表\\ソ.lnk"},
      {"C:\\x.y\\表", "C:\\x.y\\", "表", "C:\\x.y\\表.lnk"},
      {"C:\\ソ.d\\能十予", "C:\\ソ.d\\", "能十予", "C:\\ソ.d\\能十予.lnk"},
      {"C:\\d\\a.表", "C:\\d\\", "a.表", "C:\\d\\a.lnk"},
      {"表", "", "表", "表.lnk"},
      {"C:ソ", "C:", "ソ", "C:ソ.lnk"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.path), c.filePath) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.fileName) << c.path;
    EXPECT_EQ(ChangeFileExt(c.path, ".lnk"), c.lnk) << c.path;
  }
}

TEST_F(SysUtils_FileNames, SingleByteSystemSplitsAtEveryBackslashByte) {
  // Under Shift-JIS, 0x95 would take the following backslash as its trail byte. With a single-byte
  // code page the same bytes hold a real separator there.
  fake::SetAnsiCodePage(1252);
  fake::SetDbcsEnabled(false);
  EXPECT_EQ(ExtractFileName("C:\\x\x95\\y"), "y");
  EXPECT_EQ(ExtractFilePath("C:\\x\x95\\y"), "C:\\x\x95\\");
}

TEST(SysUtils_Located, NamesTheSourcePathAndLine) {
  try {
    // The expected message computes this line as __LINE__ - 3, so the distance between this call
    // and the comparison must stay at three lines.
    RaiseLocated();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Exception occured at tests/unit/SysUtilsTest.cpp(" + std::to_string(__LINE__ - 3) + ").");
  }
}

using SysUtils_FileExists = FakeTest;

TEST_F(SysUtils_FileExists, FilesButNotFolders) {
  fake::PutFile("D:\\Tools\\Tarnwick.lnk", "x");
  // A folder bearing a shortcut's name must not pass for the shortcut.
  fake::AddDirectory("D:\\Start\\Tarnwick.lnk");
  EXPECT_TRUE(FileExists("D:\\Tools\\Tarnwick.lnk"));
  EXPECT_FALSE(FileExists("D:\\Start\\Tarnwick.lnk"));
  EXPECT_FALSE(FileExists("D:\\nothing"));
}

}  // namespace
