// Splitting a text into lines, after a first string that sets a maximum: the lines are the text up
// to its first 0 byte, each ends at its own line break and holds no other, none is empty, and
// MaxLength is the longest string stored, announced in rising order.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "textview/TvStringList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t first = data[0] % 64;  // length of a string added before the text
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string before = bytes.substr(0, std::min(first, bytes.size()));
  const std::string text = bytes.substr(before.size());

  TTvStringList list;
  std::vector<int> announced;
  list.OnMaxLengthChange = [&](TObject* sender, int n) {
    FUZZ_CHECK(sender == &list);
    FUZZ_CHECK(announced.empty() || n >= announced.back());
    announced.push_back(n);
  };
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  list.Add(before);
  changes = 0;
  list.SetTextStr(text);
  FUZZ_CHECK(changes == 1);

  std::string joined;
  std::size_t longest = before.size();
  for (int i = 0; i < list.Count(); ++i) {
    const std::string& line = list[i];
    FUZZ_CHECK(!line.empty());
    std::size_t body = line.find_first_of("\r\n");
    if (body == std::string::npos) {
      FUZZ_CHECK(i == list.Count() - 1);  // only the last line may lack a break
    } else {
      const std::string brk = line.substr(body);
      FUZZ_CHECK(brk == "\r" || brk == "\n" || brk == "\r\n");
    }
    if (i > 0 && list[i - 1].back() == '\r') FUZZ_CHECK(line[0] != '\n');
    joined += line;
    longest = std::max(longest, line.size());
  }
  FUZZ_CHECK(joined == text.substr(0, text.find('\0')));
  FUZZ_CHECK(list.MaxLength() == static_cast<int>(longest));
  FUZZ_CHECK(!announced.empty() && announced.back() == list.MaxLength());
  return 0;
}
