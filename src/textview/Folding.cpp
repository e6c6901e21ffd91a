#include "textview/Folding.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

bool EndsWithLineBreak(const std::string& s) { return !s.empty() && (s.back() == '\n' || s.back() == '\r'); }

}  // namespace

void FoldingLines(TTvStringList& lines, int width, const TLeadBytes& leadBytes) {
  std::vector<std::string> rows;
  rows.reserve(lines.Items().size());
  const std::size_t w = width < 2 ? 0 : static_cast<std::size_t>(width);
  for (auto& item : lines.Items()) {
    std::string& line = item.text;
    if (w == 0 || line.size() <= w) {
      rows.push_back(std::move(line));
      continue;
    }
    // Each edge is judged from the start of the rest of the line, so a long line folds in linear time.
    std::size_t rest = 0;
    while (line.size() - rest > w) {
      std::size_t take = ByteTypeAt(line.data() + rest, w - 1, leadBytes) == mbLeadByte ? w - 1 : w;
      rows.emplace_back(line, rest, take);
      rest += take;
    }
    rows.emplace_back(line, rest);
  }
  lines.AssignRows(std::move(rows));
}

void UnFoldingLines(TTvStringList& lines) {
  std::vector<std::string> joined;
  auto& items = lines.Items();
  std::size_t i = 0;
  while (i < items.size()) {
    std::string line = std::move(items[i++].text);
    while (!EndsWithLineBreak(line) && i < items.size()) line += items[i++].text;
    joined.push_back(std::move(line));
  }
  lines.Clear();
  lines.AssignRows(std::move(joined));
}
