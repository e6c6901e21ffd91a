// File names split by the system's lead bytes, and files told from folders, on the real calls.
#include <direct.h>
#include <gtest/gtest.h>

#include "classlib/SysUtils.h"
#include "platform/Platform.h"
#include "unit/SeamFixture.h"

namespace {

// One path with its expected parts: filePath and fileName joined give the path again, and lnk is
// the path with its extension replaced.
struct PathCase {
  const char* path;
  const char* filePath;
  const char* fileName;
  const char* lnk;
};

using SysUtils_FileNames = SeamTest;

// ソ is 0x83 0x5C and 表 0x95 0x5C in Shift-JIS: their trail byte is the byte of "\".
TEST_F(SysUtils_FileNames, SplitAfterTheLastRealSeparator) {
  // The cases cover several dots in a name, a dot in a folder but none in the name, and a drive
  // colon, which also ends the folder part. In the Japanese rows a 0x5C trail byte taken for a
  // separator would split a character in half, or hide the dot in "a.表" from the search for the
  // extension.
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
    // A name without an extension gets the new one appended.
    EXPECT_EQ(ChangeFileExt(c.path, ".lnk"), c.lnk) << c.path;
  }
}

// On page 1252 the byte 0x95 is a character of its own, so the 0x5C after it is a real separator.
// Under Shift-JIS the same two bytes would be one character and the name would be everything after
// "C:\".
TEST_F(SysUtils_FileNames, SingleByteSystemSplitsAtEveryBackslashByte) {
  auto page = seam::AnswerAnsiCodePage(1252);
  auto metrics = seam::Answer<plat::GetSystemMetrics>(
      [](int index) { return index == plat::SM_DBCSENABLED ? 0 : plat::real::GetSystemMetrics(index); });
  EXPECT_EQ(ExtractFileName("C:\\x\x95\\y"), "y");
  EXPECT_EQ(ExtractFilePath("C:\\x\x95\\y"), "C:\\x\x95\\");
}

using SysUtils_FileExists = SeamTest;

TEST_F(SysUtils_FileExists, FilesButNotFolders) {
  seam::PutFile(Path("Tarnwick.lnk"), "x");
  ASSERT_EQ(_mkdir(Path("Start").c_str()), 0);
  // A folder that bears a file's name must not count as a file. Its parent is made first, because
  // _mkdir creates one level at a time.
  ASSERT_EQ(_mkdir(Path("Start\\Tarnwick.lnk").c_str()), 0);
  EXPECT_TRUE(FileExists(Path("Tarnwick.lnk")));
  EXPECT_FALSE(FileExists(Path("Start\\Tarnwick.lnk")));
  EXPECT_FALSE(FileExists(Path("nothing")));
}

}  // namespace
