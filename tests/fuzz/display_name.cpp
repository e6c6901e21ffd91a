// The display-name rule on any value: it ends, never reads past the value, and what it returns is
// the whole value, nothing, or the text of the leading quoted name with doubled quotes undone.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "boot/BootConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string value(reinterpret_cast<const char*>(data), size);
  const std::string name = DisplayName(value);
  if (value.find('"') == std::string::npos) {
    FUZZ_CHECK(name == value);
    return 0;
  }
  if (value[0] != '"') {
    FUZZ_CHECK(name.empty());
    return 0;
  }
  // Quoting the name again, doubling its quotes, gives back the start of the value.
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  FUZZ_CHECK(value.compare(0, quoted.size(), quoted) == 0);
  FUZZ_CHECK(value.size() == quoted.size() || value[quoted.size()] == '"');
  return 0;
}
