// Folding to any width of 2 or more, then joining back. Every row fits the width and starts on a
// whole character; joining gives back the lines, except that a CR LF cut between its two bytes
// stays cut (the first row already ends a line by its CR).
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "classlib/MbcsUtils.h"
#include "textview/Folding.h"

namespace {

std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

bool EndsWithBreak(const std::string& s) { return !s.empty() && (s.back() == '\r' || s.back() == '\n'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int width = 2 + data[0] % 100;
  const TLeadBytes leadBytes = data[1] % 2 ? TLeadBytes{{0x81, 0x9F}, {0xE0, 0xFC}} : TLeadBytes{};
  std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  text = text.substr(0, text.find('\0'));
  if (!text.empty() && !EndsWithBreak(text)) text += '\n';  // every line ends in a line break

  TTvStringList list;
  list.SetTextStr(text);
  const std::vector<std::string> original = Lines(list);
  const int maxLength = list.MaxLength();

  FoldingLines(list, width, leadBytes);
  const std::vector<std::string> rows = Lines(list);
  std::size_t line = 0;
  std::string pending;
  for (const std::string& row : rows) {
    FUZZ_CHECK(!row.empty());
    FUZZ_CHECK(row.size() <= static_cast<std::size_t>(width));
    pending += row;
    FUZZ_CHECK(line < original.size() && original[line].compare(0, pending.size(), pending) == 0);
    if (pending == original[line]) {
      pending.clear();
      ++line;
    } else {
      // A row that does not end its line holds W bytes, or W - 1 when a double-byte character
      // would straddle the edge: it never ends in a lead byte, judged from its own start.
      FUZZ_CHECK(row.size() + 1 >= static_cast<std::size_t>(width));
      FUZZ_CHECK(ByteTypeAt(row.data(), row.size() - 1, leadBytes) != mbLeadByte);
    }
  }
  FUZZ_CHECK(line == original.size() && pending.empty());
  FUZZ_CHECK(list.MaxLength() == maxLength);

  UnFoldingLines(list);
  std::vector<std::string> joined = Lines(list);
  for (std::size_t i = 0; i + 1 < joined.size(); ++i)
    if (joined[i].back() == '\r' && joined[i + 1] == "\n") {
      joined[i] += '\n';
      joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
  FUZZ_CHECK(joined == original);
  return 0;
}
