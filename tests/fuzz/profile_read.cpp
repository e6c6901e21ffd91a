// Reading any file through the fake profile functions, with any buffer size: the result always
// fits the buffer and is terminated, every listed section has a key list, and a key's text is the
// model's value, cut to the buffer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/Platform.h"
#include "platform/fake/Fake.h"
#include "platform/fake/ProfileModel.h"

namespace {

const char* const kFile = "C:\\Boot.Ini";

// Reads into a buffer of exactly `size` bytes, so that a write past it is caught.
std::string Read(const char* section, const char* key, plat::DWORD size) {
  std::vector<char> buffer(size ? size : 1, 'x');
  plat::DWORD n = plat::GetPrivateProfileStringA(section, key, "", size ? buffer.data() : nullptr, size, kFile);
  if (size == 0) {
    FUZZ_CHECK(n == 0);
    return {};
  }
  FUZZ_CHECK(n < size);
  FUZZ_CHECK(buffer[n] == '\0');
  return std::string(buffer.data(), n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const plat::DWORD small = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  fake::Reset();
  fake::PutFile(kFile, bytes);
  const auto doc = fake::profile::Parse(bytes);

  Read(nullptr, nullptr, small);
  const plat::DWORD large = static_cast<plat::DWORD>(bytes.size() * 2 + 16);
  Read(nullptr, nullptr, large);
  // Names holding a 0 byte cannot be asked for. A name is looked up without its outer blanks while
  // a header keeps them, as Wine does: "[ a ]" is listed but cannot be read by name.
  auto askable = [](const std::string& name) {
    const char* blanks = " \t\n\v\f\r\x1A";
    return name.find('\0') == std::string::npos &&
           (name.empty() || (!std::strchr(blanks, name.front()) && !std::strchr(blanks, name.back())));
  };
  int sectionsRead = 0;
  for (const std::string& section : fake::profile::SectionNames(doc)) {
    if (!askable(section)) continue;
    if (++sectionsRead > 8) break;
    const auto keys = fake::profile::KeyNames(doc, section);
    FUZZ_CHECK(keys.has_value());
    Read(section.c_str(), nullptr, small);
    Read(section.c_str(), nullptr, large);
    int keysRead = 0;
    for (const std::string& key : *keys) {
      if (!askable(key)) continue;
      if (++keysRead > 16) break;
      // An earlier line of the same name without "=" hides the key, and the default comes back.
      const std::string value = fake::profile::Value(doc, section, key).value_or("");
      const std::string got = Read(section.c_str(), key.c_str(), small);
      FUZZ_CHECK(got == value.substr(0, small ? small - 1 : 0));
    }
  }
  fake::ClearCalls();
  return 0;
}
