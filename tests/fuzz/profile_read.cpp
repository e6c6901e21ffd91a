// Reading any file through the fake profile functions, with any buffer size: the result always
// fits the buffer and is terminated, and a read into a small buffer is the read into a large one,
// cut as the real functions cut (a list to two bytes short, a value to one). What the text should be is
// the shared case table's matter, checked against Wine; this target checks only the buffers.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/Platform.h"
#include "platform/fake/Fake.h"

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

std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> names;
  for (std::size_t pos = 0; pos < list.size();) {
    std::size_t end = list.find('\0', pos);
    if (end == std::string::npos) end = list.size();
    names.push_back(list.substr(pos, end - pos));
    pos = end + 1;
  }
  return names;
}

// The small read of a list is the large one's first bytes; of a value, its first size - 1 bytes.
void CheckCut(const std::string& small, const std::string& large, plat::DWORD size, bool list) {
  if (size == 0) return;
  if (large.size() + 1 <= size) {
    FUZZ_CHECK(small == large);
  } else {
    FUZZ_CHECK(small.size() == (list ? (size >= 2 ? size - 2 : 0u) : size - 1));
    FUZZ_CHECK(large.compare(0, small.size(), small) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const plat::DWORD small = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  fake::Reset();
  fake::PutFile(kFile, bytes);

  const plat::DWORD large = static_cast<plat::DWORD>(bytes.size() * 2 + 16);
  const std::string sections = Read(nullptr, nullptr, large);
  CheckCut(Read(nullptr, nullptr, small), sections, small, true);
  int sectionsRead = 0;
  for (const std::string& section : Names(sections)) {
    if (++sectionsRead > 8) break;
    const std::string keys = Read(section.c_str(), nullptr, large);
    CheckCut(Read(section.c_str(), nullptr, small), keys, small, true);
    int keysRead = 0;
    for (const std::string& key : Names(keys)) {
      if (++keysRead > 16) break;
      const std::string value = Read(section.c_str(), key.c_str(), large);
      CheckCut(Read(section.c_str(), key.c_str(), small), value, small, false);
    }
  }
  fake::ClearCalls();
  return 0;
}
