/*
 * Runs the shared profile cases against the faked profile functions and compares each result with
 * the expected one of its case. The cases reach the file through three hooks, so they do not
 * depend on where it is kept. A separate test covers a buffer that is too small.
 */
#include "FakeFixture.h"
#include "common/ProfileCases.h"
#include "platform/Platform.h"

namespace profilecases {
// Failures name the case, not the bytes of the row.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
}  // namespace profilecases

namespace {

class ProfileAgreement : public FakeTest, public ::testing::WithParamInterface<profilecases::Case> {};

TEST_P(ProfileAgreement, FakeAnswersAsTheRealFunctions) {
  const auto& c = GetParam();
  const std::string path = "C:\\Boot.Ini";
  profilecases::Files files;
  files.write = [&](const std::string& bytes) { fake::PutFile(path, bytes); };
  files.remove = [&] { fake::RemoveFile(path); };
  files.read = [&] { return fake::FileBytes(path).value_or(""); };
  std::string result = profilecases::Run(c, path, files);
  EXPECT_EQ(profilecases::Printable(result), profilecases::Printable(c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileAgreement, ::testing::ValuesIn(profilecases::All()));

using FakeProfile = FakeTest;

// The full list would be abc, zero, def, zero, zero. Of six bytes the last two are kept for the
// closing zeros, so four are returned: "abc" and its own zero.
TEST_F(FakeProfile, ShortBufferCutsTheKeyListWithTwoZeros) {
  fake::PutFile("C:\\a.ini", "[s]\r\nabc=1\r\ndef=2\r\n");
  char buffer[6];
  plat::DWORD n = plat::GetPrivateProfileStringA("s", nullptr, "", buffer, sizeof buffer, "C:\\a.ini");
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::string(buffer, 6), std::string("abc\0\0\0", 6));
}

}  // namespace
