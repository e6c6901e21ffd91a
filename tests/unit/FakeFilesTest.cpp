/*
 * Pins down how the fake file system answers the Windows file calls, so that tests relying on it
 * meet realistic results. Files are seeded through the fake interface, changed through plat calls,
 * and then checked by content, last error or recorded call. Failures can be scripted for a chosen
 * call, with or without a partly written target.
 */
#include <gmock/gmock.h>

#include "FakeFixture.h"
#include "common/FileCases.h"
#include "platform/Platform.h"

namespace {

using ::testing::ElementsAre;
using FakeFiles = FakeTest;

TEST_F(FakeFiles, CopyReplacesAndNamesCompareWithoutCase) {
  fake::PutFile("C:\\Boot.Ini", "new");
  fake::PutFile("D:\\Tools\\Boot.Ini.bak", "old");
  // FALSE for the last argument allows an existing target to be overwritten.
  EXPECT_TRUE(plat::CopyFileA("c:\\boot.ini", "D:\\TOOLS\\boot.ini.BAK", plat::FALSE));
  EXPECT_EQ(fake::FileBytes("D:\\Tools\\Boot.Ini.bak"), "new");
  // The record keeps the names as the caller spelled them, not as the files were stored.
  EXPECT_THAT(fake::Calls(), ElementsAre("CopyFileA(c:\\boot.ini, D:\\TOOLS\\boot.ini.BAK, 0)"));
}

TEST_F(FakeFiles, ReadOnlyTargetRefusesCopyAndDelete) {
  fake::PutFile("C:\\Boot.Ini", "ini", plat::FILE_ATTRIBUTE_READONLY);
  fake::PutFile("D:\\x", "x");
  EXPECT_FALSE(plat::CopyFileA("D:\\x", "C:\\Boot.Ini", plat::FALSE));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_ACCESS_DENIED);
  EXPECT_FALSE(plat::DeleteFileA("C:\\Boot.Ini"));
  EXPECT_EQ(fake::FileBytes("C:\\Boot.Ini"), "ini");
}

TEST_F(FakeFiles, HiddenOrSystemTargetTakesOnlyACopyThatKeepsThoseAttributes) {
  constexpr plat::DWORD hiddenSystem = plat::FILE_ATTRIBUTE_HIDDEN | plat::FILE_ATTRIBUTE_SYSTEM;
  struct Case {
    plat::DWORD source;
    // The target is both hidden and system. A source with just the hidden attribute is still
    // refused; it has to carry both.
    bool copied;
  } cases[] = {{0, false}, {plat::FILE_ATTRIBUTE_HIDDEN, false}, {hiddenSystem, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    // Both files are put back in every round, since a successful copy changes the target for the
    // next one.
    fake::PutFile("C:\\Boot.Ini", "ini", hiddenSystem);
    fake::PutFile("D:\\x", "x", c.source);
    EXPECT_EQ(plat::CopyFileA("D:\\x", "C:\\Boot.Ini", plat::FALSE) != plat::FALSE, c.copied);
    EXPECT_EQ(fake::FileBytes("C:\\Boot.Ini"), c.copied ? "x" : "ini");
  }
}

// The rules for changing an existing file, as Windows applies them (the same table runs against Wine).
TEST_F(FakeFiles, ChangesToAnExistingFileFollowWindowsRules) {
  filecases::Files files;
  files.write = [](const std::string& path, const std::string& bytes) { fake::PutFile(path, bytes, 0); };
  // A missing file reads as "(none)", which keeps it distinct from an empty one.
  files.read = [](const std::string& path) { return fake::FileBytes(path).value_or("(none)"); };
  for (const auto& c : filecases::All()) {
    EXPECT_EQ(filecases::Run(c, "C:\\files\\", files), c.windows) << c.name;
  }
}

TEST_F(FakeFiles, MissingSourceFailsWithFileNotFound) {
  EXPECT_FALSE(plat::CopyFileA("C:\\none", "D:\\y", plat::FALSE));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(fake::FileExists("D:\\y"));
}

TEST_F(FakeFiles, InjectedFailureHitsOnlyTheNthCall) {
  fake::PutFile("C:\\a", "a");
  // The count starts here: the copy to b succeeds, the copy to c fails, and the copy to d succeeds
  // again because the failure is used up.
  fake::FailCall("CopyFileA", 2, plat::ERROR_WRITE_FAULT);
  EXPECT_TRUE(plat::CopyFileA("C:\\a", "C:\\b", plat::FALSE));
  EXPECT_FALSE(plat::CopyFileA("C:\\a", "C:\\c", plat::FALSE));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_WRITE_FAULT);
  EXPECT_TRUE(plat::CopyFileA("C:\\a", "C:\\d", plat::FALSE));
  EXPECT_FALSE(fake::FileExists("C:\\c"));
}

TEST_F(FakeFiles, PartialCopyLeavesATruncatedTarget) {
  fake::PutFile("C:\\a", "12345678");
  // A partial failure still reports an error but leaves half the bytes behind: 4 of the 8.
  fake::FailCall("CopyFileA", 1, plat::ERROR_WRITE_FAULT, fake::FailKind::Partial);
  EXPECT_FALSE(plat::CopyFileA("C:\\a", "C:\\b", plat::FALSE));
  EXPECT_EQ(fake::FileBytes("C:\\b"), "1234");
}

TEST_F(FakeFiles, AttributesTellFilesFromFolders) {
  fake::PutFile("C:\\f", "", plat::FILE_ATTRIBUTE_HIDDEN | plat::FILE_ATTRIBUTE_SYSTEM);
  fake::AddDirectory("C:\\dir");
  EXPECT_EQ(plat::GetFileAttributesA("C:\\f"), plat::FILE_ATTRIBUTE_HIDDEN | plat::FILE_ATTRIBUTE_SYSTEM);
  // A trailing backslash is accepted in a folder's name.
  EXPECT_EQ(plat::GetFileAttributesA("C:\\dir\\"), plat::FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(plat::GetFileAttributesA("C:\\none"), plat::INVALID_FILE_ATTRIBUTES);
}

TEST_F(FakeFiles, ModuleFileNameIsScripted) {
  fake::SetModuleFileName("E:\\Prog\\t.exe");
  char name[plat::MAX_PATH];
  // The returned length leaves out the closing zero: 13 characters for this path.
  EXPECT_EQ(plat::GetModuleFileNameA(nullptr, name, plat::MAX_PATH), 13u);
  EXPECT_STREQ(name, "E:\\Prog\\t.exe");
}

}  // namespace
