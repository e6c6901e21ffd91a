#include "textview/Folding.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

bool EndsWithLineBreak(const std::string& s) { return !s.empty() && (s.back() == '\n' || s.back() == '\r'); }

}  // namespace

// Every row is made before a line's own buffer moves: a failure on the way (memory for a copy)
// leaves each line whole, and OnChanging, at the bracket's start, sees them whole too.
void FoldingLines(TTvStringList& lines, int width, const TLeadBytes& leadBytes) {
  const std::size_t w = width < 1 ? 0 : static_cast<std::size_t>(width);
  TUpdateScope update(lines);
  auto& items = lines.Items();
  // Room for the most rows the cuts can make (every row one byte short), so a large text is not
  // copied again while the row list grows.
  std::size_t most = items.size();
  if (w != 0)
    for (const auto& item : items)
      if (item.text.size() > w) most += w == 1 ? item.text.size() - 1 : (item.text.size() - 2) / (w - 1);
  std::vector<TTvStringList::Item> rows;
  rows.reserve(most);
  for (const auto& item : items) {
    const std::string& line = item.text;
    // Each edge is judged from the start of the rest of the line, so a long line folds in linear time.
    std::size_t rest = 0;
    while (w != 0 && line.size() - rest > w) {
      std::size_t take = ByteTypeAt(line.data() + rest, w - 1, leadBytes) == mbLeadByte ? w - 1 : w;
      if (take == 0) break;  // width 1 before a double-byte character: the rest stays one row
      rows.push_back(TTvStringList::Item{line.substr(rest, take), nullptr});
      rest += take;
    }
    rows.emplace_back();  // the rest of the line, in the line's own buffer below
  }

  // Nothing is allocated from here on. Cut rows are never empty; the empty one ends each line.
  std::size_t row = 0;
  for (auto& item : items) {
    std::size_t rest = 0;
    while (!rows[row].text.empty()) rest += rows[row++].text.size();
    std::string& last = rows[row++].text;
    last = std::move(item.text);
    last.erase(0, rest);
  }
  lines.ReplaceRows(std::move(rows));
}

// The joined lines are made before the list is emptied; a line of one row keeps its own buffer.
void UnFoldingLines(TTvStringList& lines) {
  auto& items = lines.Items();
  // The end of the line that starts at row i: after its first row that ends in CR or LF.
  auto lineEnd = [&items](std::size_t i) {
    while (i < items.size() && !EndsWithLineBreak(items[i].text)) ++i;
    return i < items.size() ? i + 1 : i;
  };
  std::vector<TTvStringList::Item> joined;
  if (!items.empty()) {
    // As Clear: OnChanging while the list is whole, OnChange once it is empty.
    TUpdateScope clearing(lines);
    std::size_t count = 0;
    for (std::size_t i = 0; i < items.size(); i = lineEnd(i)) ++count;
    joined.reserve(count);
    for (std::size_t i = 0; i < items.size();) {
      const std::size_t end = lineEnd(i);
      std::string& line = joined.emplace_back().text;
      if (end - i > 1) {  // a line of one row is moved in below
        std::size_t size = 0;
        for (std::size_t k = i; k < end; ++k) size += items[k].text.size();
        line.reserve(size);
        for (std::size_t k = i; k < end; ++k) line += items[k].text;
      }
      i = end;
    }
    // Nothing is allocated from here on.
    for (std::size_t i = 0, next = 0; i < items.size(); ++next) {
      const std::size_t end = lineEnd(i);
      if (end - i == 1) joined[next].text = std::move(items[i].text);
      i = end;
    }
    std::vector<TTvStringList::Item>().swap(items);
  }
  TUpdateScope assigning(lines);
  lines.ReplaceRows(std::move(joined));
}
