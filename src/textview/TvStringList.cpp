#include "textview/TvStringList.h"

#include <climits>
#include <cstring>
#include <utility>

#include "textview/LineBreaks.h"

void TTvStringList::UpdateMaxLength(std::size_t length) {
  int n = length > INT_MAX ? INT_MAX : static_cast<int>(length);
  if (n < FMaxLength) return;
  FMaxLength = n;
  if (OnMaxLengthChange) OnMaxLengthChange(this, n);
}

void TTvStringList::Put(int index, const std::string& s) {
  UpdateMaxLength(s.size());
  TStringList::Put(index, s);
}

int TTvStringList::Add(const std::string& s) {
  UpdateMaxLength(s.size());
  return TStringList::Add(s);
}

void TTvStringList::Insert(int index, const std::string& s) {
  UpdateMaxLength(s.size());
  TStringList::Insert(index, s);
}

// Appends straight to the storage: inside the bracket an Add would notify nothing either, and a
// large file must not pay for a second copy of every line.
void TTvStringList::SetTextStr(const std::string& value) {
  TUpdateScope update(*this);
  Clear();
  const char* p = value.data();
  const char* end = TextEnd(value);
  LineBreakScanner scanner(p, end);
  while (p < end) {
    const char* next = scanner.LineEnd(p);
    UpdateMaxLength(static_cast<std::size_t>(next - p));
    Items().push_back(Item{std::string(p, next), nullptr});
    p = next;
  }
}

std::string TTvStringList::GetTextStr() const {
  std::size_t size = 0;
  for (int i = 0; i < Count(); ++i) size += Get(i).size();
  std::string out;
  out.reserve(size);
  for (int i = 0; i < Count(); ++i) out += Get(i);
  return out;
}

void TTvStringList::ReplaceRows(std::vector<Item>&& rows) {
  std::vector<Item>(std::move(rows)).swap(Items());  // the old storage goes at once
  for (const Item& row : Items()) UpdateMaxLength(row.text.size());
}

void TTvStringList::DeleteFirst(int count) {
  if (count <= 0) return;
  if (count > Count()) IndexError(count - 1);
  Changing();
  Items().erase(Items().begin(), Items().begin() + count);
  Changed();
}
