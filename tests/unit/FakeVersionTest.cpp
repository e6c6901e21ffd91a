/*
 * Checks the fake version resources through the usual three steps: ask for the size, read the
 * block into the caller's buffer, then query values inside it. Two helpers wrap these steps, and
 * the tests seed a file's version data beforehand. The cases cover fixed numbers, strings by
 * language, missing data, scripted failures and the file names of loaded modules.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "FakeFixture.h"
#include "platform/Platform.h"
#include "platform/fake/FakeVersion.h"

namespace {

using ::testing::ElementsAre;
using FakeVersion = FakeTest;

// The handle starts at 7 to prove that the size call sets it to zero. A file without version data
// gives an empty block, and the read is then skipped.
std::vector<char> ReadBlock(const char* file) {
  plat::DWORD handle = 7;
  plat::DWORD size = plat::GetFileVersionInfoSizeA(file, &handle);
  EXPECT_EQ(handle, 0u);
  std::vector<char> block(size);
  if (size) {
    EXPECT_TRUE(plat::GetFileVersionInfoA(file, 0, size, block.data()));
  }
  return block;
}

// "(none)" means the value was not found, which keeps it apart from a value that exists but is
// empty, such as Comments below.
std::string QueryString(const std::vector<char>& block, const char* path) {
  plat::LPVOID value = nullptr;
  plat::UINT length = 0;
  if (!plat::VerQueryValueA(block.data(), path, &value, &length)) return "(none)";
  return std::string(static_cast<const char*>(value));
}

TEST_F(FakeVersion, ServesFixedInfoStringsAndTranslationFromTheCallersBuffer) {
  fake::VersionInfo info = fake::FixedVersion(0, 3, 3, 9);
  // The table's name is the language 0411 followed by the code page 03A4, in hexadecimal. The
  // translation value holds the same pair with the language in the low word, hence 0x03A40411.
  info.stringTables = {{"041103A4", {{"FileVersion", "0.3.3.9"}, {"ProductVersion", "1.0.0.0"}, {"Comments", ""}}}};
  info.translations = {0x03A40411};
  fake::PutVersionInfo("D:\\Tools\\Tarnwick.exe", info);

  std::vector<char> block = ReadBlock("d:\\tools\\TARNWICK.EXE");
  ASSERT_FALSE(block.empty());
  plat::LPVOID value = nullptr;
  plat::UINT length = 0;
  ASSERT_TRUE(plat::VerQueryValueA(block.data(), "\\", &value, &length));
  ASSERT_EQ(length, sizeof(plat::VS_FIXEDFILEINFO));
  const char* p = static_cast<const char*>(value);
  // The result points into the caller's own block, so it is valid only as long as that block
  // lives.
  EXPECT_TRUE(p > block.data() && p + length <= block.data() + block.size());
  plat::VS_FIXEDFILEINFO fixed;
  // Copied out because a pointer into a char buffer need not be aligned for the structure.
  std::memcpy(&fixed, p, sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, plat::VS_FFI_SIGNATURE);
  // Each half packs two parts of the version: 0 and 3 give 0x00000003, 3 and 9 give 0x00030009.
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00000003u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0x00030009u);

  EXPECT_EQ(QueryString(block, "\\StringFileInfo\\041103A4\\FileVersion"), "0.3.3.9");
  EXPECT_EQ(QueryString(block, "\\stringfileinfo\\041103a4\\ProductVersion"), "1.0.0.0");
  EXPECT_EQ(QueryString(block, "\\StringFileInfo\\041103A4\\Comments"), "");
  EXPECT_EQ(QueryString(block, "\\StringFileInfo\\041103A4\\CompanyName"), "(none)");
  // A table for another language is not replaced by the one that exists.
  EXPECT_EQ(QueryString(block, "\\StringFileInfo\\040904B0\\FileVersion"), "(none)");
  ASSERT_TRUE(plat::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  plat::DWORD translation;
  std::memcpy(&translation, value, 4);
  EXPECT_EQ(translation, 0x03A40411u);

  EXPECT_THAT(fake::CallsTo("GetFileVersionInfoSizeA"), ElementsAre("GetFileVersionInfoSizeA(d:\\tools\\TARNWICK.EXE)"));
  EXPECT_EQ(fake::CallsTo("GetFileVersionInfoA").at(0),
            "GetFileVersionInfoA(d:\\tools\\TARNWICK.EXE, 0, " + std::to_string(block.size()) + ")");
}

TEST_F(FakeVersion, FileWithoutBlockHasSizeZeroAndSaysWhy) {
  fake::PutFile("C:\\plain.exe", "MZ");
  plat::DWORD handle = 0;
  // The size is zero both for a file without version data and for a missing file; the last error
  // tells them apart.
  EXPECT_EQ(plat::GetFileVersionInfoSizeA("C:\\plain.exe", &handle), 0u);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_RESOURCE_TYPE_NOT_FOUND);
  EXPECT_EQ(plat::GetFileVersionInfoSizeA("C:\\none.exe", &handle), 0u);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
  char buffer[8];
  EXPECT_FALSE(plat::GetFileVersionInfoA("C:\\plain.exe", 0, sizeof buffer, buffer));

  fake::PutVersionInfo("C:\\plain.exe", fake::FixedVersion(1, 2, 3, 4));
  fake::RemoveVersionInfo("C:\\PLAIN.exe");
  EXPECT_EQ(plat::GetFileVersionInfoSizeA("C:\\plain.exe", &handle), 0u);
}

TEST_F(FakeVersion, RootWithoutFixedInfoIsFoundWithLengthZero) {
  fake::PutVersionInfo("C:\\a.dll", fake::VersionInfo{});
  std::vector<char> block = ReadBlock("C:\\a.dll");
  plat::LPVOID value = nullptr;
  // Starts at 99 so that the zero below must have been written by the call.
  plat::UINT length = 99;
  EXPECT_TRUE(plat::VerQueryValueA(block.data(), "\\", &value, &length));
  EXPECT_EQ(length, 0u);
}

TEST_F(FakeVersion, InjectedFailuresHitEachCall) {
  fake::PutVersionInfo("C:\\a.dll", fake::FixedVersion(1, 2, 3, 4));
  std::vector<char> block = ReadBlock("C:\\a.dll");
  fake::FailCall("GetFileVersionInfoSizeA");
  fake::FailCall("GetFileVersionInfoA");
  fake::FailCall("VerQueryValueA");
  EXPECT_EQ(plat::GetFileVersionInfoSizeA("C:\\a.dll", nullptr), 0u);
  EXPECT_FALSE(plat::GetFileVersionInfoA("C:\\a.dll", 0, static_cast<plat::DWORD>(block.size()), block.data()));
  plat::LPVOID value = nullptr;
  plat::UINT length = 0;
  EXPECT_FALSE(plat::VerQueryValueA(block.data(), "\\", &value, &length));
  // The failure is used up, and the failed read before it has left the block fit for queries.
  EXPECT_TRUE(plat::VerQueryValueA(block.data(), "\\", &value, &length));
}

TEST_F(FakeVersion, ModuleHandlesNameTheirFiles) {
  auto* module = reinterpret_cast<plat::HMODULE>(0x10000000);
  fake::AddModule(module, "C:\\Windows\\x.dll");
  char name[plat::MAX_PATH];
  EXPECT_EQ(plat::GetModuleFileNameA(module, name, plat::MAX_PATH), 16u);
  EXPECT_STREQ(name, "C:\\Windows\\x.dll");
  // A handle that was never added gives length zero and an error.
  EXPECT_EQ(plat::GetModuleFileNameA(reinterpret_cast<plat::HMODULE>(0x20000000), name, plat::MAX_PATH), 0u);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_INVALID_HANDLE);
}

}  // namespace
