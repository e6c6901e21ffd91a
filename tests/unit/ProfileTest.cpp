#include "FakeFixture.h"
#include "common/ProfileCases.h"
#include "platform/Platform.h"

namespace {

class ProfileAgreement : public FakeTest, public ::testing::WithParamInterface<profilecases::Case> {};

TEST_P(ProfileAgreement, FakeAnswersAsTheRealFunctions) {
  const auto& c = GetParam();
  const std::string path = "C:\\Boot.Ini";
  std::string result = profilecases::Run(
      c, path, [&](const std::string& bytes) { fake::PutFile(path, bytes); }, [&] { fake::RemoveFile(path); });
  EXPECT_EQ(result, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileAgreement, ::testing::ValuesIn(profilecases::All()));

using FakeProfile = FakeTest;

TEST_F(FakeProfile, WriteOfAnUnchangedValueLeavesTheBytes) {
  const std::string bytes = "[boot loader]\r\n\r\ntimeout = 0\r\n";
  fake::PutFile("C:\\Boot.Ini", bytes);
  EXPECT_TRUE(plat::WritePrivateProfileStringA("boot loader", "timeout", "0", "C:\\Boot.Ini"));
  EXPECT_EQ(fake::FileBytes("C:\\Boot.Ini"), bytes);
}

TEST_F(FakeProfile, ReadOnlyFileRefusesAChange) {
  const std::string bytes = "[boot loader]\r\ntimeout=30\r\n";
  fake::PutFile("C:\\Boot.Ini", bytes, plat::FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(plat::WritePrivateProfileStringA("boot loader", "timeout", "0", "C:\\Boot.Ini"));
  EXPECT_EQ(fake::FileBytes("C:\\Boot.Ini"), bytes);
}

// Bytes the real functions leave, as measured on the boot-file corpus.
TEST_F(FakeProfile, NulEndsAValueWhenReadAndWhenWrittenBack) {
  fake::PutFile("C:\\Boot.Ini", std::string("[boot loader]\r\ntimeout=30\r\n[operating systems]\r\nA=\"XP\0Pro\" /fast\r\n", 66));
  char buffer[64];
  plat::DWORD n = plat::GetPrivateProfileStringA("operating systems", "A", "ERROR", buffer, sizeof buffer, "C:\\Boot.Ini");
  EXPECT_EQ(std::string(buffer, n), "\"XP");
  EXPECT_TRUE(plat::WritePrivateProfileStringA("boot loader", "timeout", "0", "C:\\Boot.Ini"));
  EXPECT_EQ(fake::FileBytes("C:\\Boot.Ini"), "[boot loader]\r\ntimeout=0\r\n[operating systems]\r\nA=\"XP\r\n");
}

TEST_F(FakeProfile, WriteKeepsTheUtf8ByteOrderMark) {
  fake::PutFile("C:\\Boot.Ini", "\xEF\xBB\xBF[boot loader]\ntimeout=30\n");
  EXPECT_TRUE(plat::WritePrivateProfileStringA("boot loader", "timeout", "0", "C:\\Boot.Ini"));
  EXPECT_EQ(fake::FileBytes("C:\\Boot.Ini"), "\xEF\xBB\xBF[boot loader]\r\ntimeout=0\r\n");
}

TEST_F(FakeProfile, Utf16FileReadsInTheAnsiCodePageAndIsWrittenBackAsUtf16) {
  auto utf16 = [](const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
  };
  fake::PutFile("C:\\Boot.Ini", utf16("[boot loader]\r\ntimeout=30\r\n[operating systems]\r\nA=\"XP\" /fast\r\n"));
  char buffer[64];
  plat::DWORD n = plat::GetPrivateProfileStringA("operating systems", "A", "ERROR", buffer, sizeof buffer, "C:\\Boot.Ini");
  EXPECT_EQ(std::string(buffer, n), "\"XP\" /fast");
  EXPECT_TRUE(plat::WritePrivateProfileStringA("boot loader", "default", "A", "C:\\Boot.Ini"));
  EXPECT_EQ(fake::FileBytes("C:\\Boot.Ini"),
            utf16("[boot loader]\r\ntimeout=30\r\ndefault=A\r\n[operating systems]\r\nA=\"XP\" /fast\r\n"));
}

TEST_F(FakeProfile, ShortBufferCutsTheKeyListWithTwoZeros) {
  fake::PutFile("C:\\a.ini", "[s]\r\nabc=1\r\ndef=2\r\n");
  char buffer[6];
  plat::DWORD n = plat::GetPrivateProfileStringA("s", nullptr, "", buffer, sizeof buffer, "C:\\a.ini");
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::string(buffer, 6), std::string("abc\0\0\0", 6));
}

}  // namespace
