#include "textview/Folding.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

bool EndsWithLineBreak(const std::string& s) { return !s.empty() && (s.back() == '\n' || s.back() == '\r'); }

}  // namespace

void FoldingLines(TTvStringList& lines, int width, const TLeadBytes& leadBytes) {
  const std::size_t w = width < 2 ? 0 : static_cast<std::size_t>(width);
  // Room for the most rows the cuts can make (every row one byte short), so a large text is not
  // copied again while the row list grows.
  std::size_t most = lines.Items().size();
  if (w != 0)
    for (const auto& item : lines.Items())
      if (item.text.size() > w) most += (item.text.size() - 2) / (w - 1);
  std::vector<std::string> rows;
  rows.reserve(most);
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
    line.erase(0, rest);  // the last row keeps the line's own buffer
    rows.push_back(std::move(line));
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
