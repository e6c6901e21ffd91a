#include "textview/Folding.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace {

bool EndsWithLineBreak(const TSharedString& s) { return !s.empty() && (s.back() == '\n' || s.back() == '\r'); }

}  // namespace

// The rows are slices of their lines' blocks: folding copies no text and allocates nothing but the
// row list. That comes first; from then on nothing can fail, so a failure leaves every line whole,
// and OnChanging, at the bracket's start, sees them whole too.
void FoldingLines(TTvStringList& lines, int width, const TLeadBytes& leadBytes) {
  const std::size_t w = width < 1 ? 0 : static_cast<std::size_t>(width);
  TUpdateScope update(lines);
  auto& items = lines.Strings();
  // Room for the most rows the cuts can make (every row one byte short), so the row list is never
  // copied while it grows.
  std::size_t most = items.size();
  if (w != 0)
    for (const auto& line : items)
      if (line.size() > w) most += w == 1 ? line.size() - 1 : (line.size() - 2) / (w - 1);
  std::vector<TSharedString> rows;
  rows.reserve(most);
  std::size_t longest = 0;
  {
    TSliceMaker maker;
    for (auto& line : items) {
      const char* text = line.data();
      const std::size_t size = line.size();
      // Each edge is judged from the start of the rest of the line, so a long line folds in linear time.
      std::size_t rest = 0;
      while (w != 0 && size - rest > w) {
        // Only a byte of the lead set can be a lead byte: most edges need no look back.
        const auto edge = static_cast<unsigned char>(text[rest + w - 1]);
        std::size_t take = w;
        if (leadBytes.Contains(edge) && ByteTypeAt(text + rest, w - 1, leadBytes) == mbLeadByte) take = w - 1;
        if (take == 0) break;  // width 1 before a double-byte character: the rest stays one row
        rows.push_back(maker.Slice(line, rest, take));
        longest = std::max(longest, take);
        rest += take;
      }
      longest = std::max(longest, size - rest);
      line.RemovePrefix(rest);  // the rest of the line keeps the line's own count
      rows.push_back(std::move(line));
    }
  }
  lines.ReplaceRows(std::move(rows), longest);
}

// The joined lines are made before the list is emptied. Rows that lie one after another in their
// block, as folded rows do, join into one slice of it; others are copied into a block of their own.
void UnFoldingLines(TTvStringList& lines) {
  auto& items = lines.Strings();
  // The end of the line that starts at row i: after its first row that ends in CR or LF.
  auto lineEnd = [&items](std::size_t i) {
    while (i < items.size() && !EndsWithLineBreak(items[i])) ++i;
    return i < items.size() ? i + 1 : i;
  };
  std::vector<TSharedString> joined;
  std::size_t longest = 0;
  if (!items.empty()) {
    // As Clear: OnChanging while the list is whole, OnChange once it is empty.
    TUpdateScope clearing(lines);
    std::size_t count = 0;
    for (std::size_t i = 0; i < items.size(); i = lineEnd(i)) ++count;
    joined.reserve(count);
    for (std::size_t i = 0; i < items.size();) {
      const std::size_t end = lineEnd(i);
      TSharedString line = items[i];
      bool adjacent = true;
      std::size_t size = 0;
      for (std::size_t k = i; k < end; ++k) {
        if (k > i && !items[k - 1].IsFollowedBy(items[k])) adjacent = false;
        size += items[k].size();
      }
      if (adjacent) {
        if (end - i > 1) line.ExtendTo(items[end - 1]);
      } else {
        line = TSharedString::Make(size, [&](char* bytes) {
          for (std::size_t k = i; k < end; ++k) {
            if (!items[k].empty()) std::memcpy(bytes, items[k].data(), items[k].size());
            bytes += items[k].size();
          }
        });
      }
      longest = std::max(longest, line.size());
      joined.push_back(std::move(line));
      i = end;
    }
    std::vector<TSharedString>().swap(items);
    std::vector<TObject*>().swap(lines.Objects());
  }
  TUpdateScope assigning(lines);
  lines.ReplaceRows(std::move(joined), longest);
}
