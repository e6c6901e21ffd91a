#include "textview/TvStringList.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "textview/LineBreaks.h"

namespace {

// Room for the lines of a text of `total` bytes, `consumed` of them split into `count` lines so far:
// the lines still to come, judged from those, and an eighth more. A text has no more lines than
// bytes, so a small one is sized once; a large one from its first 4096 lines, and again only when
// its lines grow shorter.
std::size_t LineCapacity(std::size_t count, std::size_t consumed, std::size_t total) {
  const std::size_t most = count + (total - consumed);
  if (count == 0) return std::min<std::size_t>(most, 4096);
  const double rate = static_cast<double>(count) / static_cast<double>(consumed);
  const auto judged = static_cast<std::size_t>(rate * static_cast<double>(total) * 1.125) + 16;
  return std::min(most, std::max(judged, count + count / 2 + 16));
}

}  // namespace

void TTvStringList::UpdateMaxLength(std::size_t length) {
  int n = length > INT_MAX ? INT_MAX : static_cast<int>(length);
  if (n < FMaxLength) return;
  FMaxLength = n;
  if (OnMaxLengthChange) OnMaxLengthChange(this, n);
}

void TTvStringList::Put(int index, const TSharedString& s) {
  UpdateMaxLength(s.size());
  TStringList::Put(index, s);
}

int TTvStringList::Add(const TSharedString& s) {
  UpdateMaxLength(s.size());
  return TStringList::Add(s);
}

void TTvStringList::Insert(int index, const TSharedString& s) {
  UpdateMaxLength(s.size());
  TStringList::Insert(index, s);
}

// Appends straight to the storage, as the Adds would inside the bracket (each line reaches the
// maximum before it is stored), while the old content waits aside to come back on a failure.
void TTvStringList::SetTextStr(const TSharedString& value) {
  TUpdateScope update(*this);
  auto& strings = Strings();
  std::vector<TSharedString> old;
  std::vector<TObject*> oldObjects;
  old.swap(strings);  // the Clear: inside the bracket it notifies nothing
  oldObjects.swap(Objects());
  try {
    TSliceMaker maker;
    const char* begin = value.data();
    const std::size_t total = value.size();
    const char* end = begin + total;
    const char* p = begin;
    while (p < end) {
      const char* brk = FindLineBreakOrZero(p, end);
      const char* next = brk;
      if (brk != end && *brk != 0) {
        next = brk + 1;
        if (*brk == '\r' && next < end && *next == '\n') ++next;
      }
      const auto offset = static_cast<std::size_t>(p - begin);
      const auto length = static_cast<std::size_t>(next - p);
      if (length == 0) break;  // the text's 0 byte
      if (length >= static_cast<std::size_t>(FMaxLength)) {
        maker.Flush();  // the listener may drop lines
        UpdateMaxLength(length);
      }
      if (strings.size() == strings.capacity()) {
        maker.Flush();
        strings.reserve(LineCapacity(strings.size(), offset, total));
      }
      strings.push_back(maker.Slice(value, offset, length));
      if (next == brk) break;  // the text ended without a line break
      p = next;
    }
  } catch (...) {
    strings.swap(old);
    Objects().swap(oldObjects);
    throw;
  }
}

std::string TTvStringList::GetTextStr() const {
  std::size_t size = 0;
  for (int i = 0; i < Count(); ++i) size += Get(i).size();
  std::string out;
  out.reserve(size);
  for (int i = 0; i < Count(); ++i) out += Get(i).View();
  return out;
}

void TTvStringList::ReplaceRows(std::vector<TSharedString>&& rows, std::size_t longest) {
  std::vector<TSharedString>(std::move(rows)).swap(Strings());  // the old storage goes at once
  std::vector<TObject*>().swap(Objects());
  if (longest < static_cast<std::size_t>(FMaxLength)) return;  // no row reaches the maximum
  for (std::size_t i = 0; i < Strings().size(); ++i) UpdateMaxLength(Strings()[i].size());
}

void TTvStringList::DeleteFirst(int count) {
  if (count <= 0) return;
  if (count > Count()) IndexError(count - 1);
  Changing();
  Strings().erase(Strings().begin(), Strings().begin() + count);
  auto& objects = Objects();
  objects.erase(objects.begin(),
                objects.begin() + std::min<std::size_t>(objects.size(), static_cast<std::size_t>(count)));
  Changed();
}
