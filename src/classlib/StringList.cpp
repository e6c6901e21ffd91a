/*
 * Stores strings and their objects in two parallel vectors and reports changes to listeners. The
 * object vector may be shorter than the string vector, and a missing entry counts as null, so each
 * method that shifts or swaps entries has to treat both. Changes are made between Changing and
 * Changed, which stay silent while FUpdateCount is above zero; BeginUpdate and EndUpdate move that
 * count, and TUpdateScope pairs them even when an error ends the scope.
 */
#include "classlib/StringList.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>

const TSharedString& TStringList::Get(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return FStrings[static_cast<std::size_t>(index)];
}

TObject* TStringList::GetObject(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  const auto i = static_cast<std::size_t>(index);
  return i < FObjects.size() ? FObjects[i] : nullptr;
}

void TStringList::PutObject(int index, TObject* object) {
  if (index < 0 || index >= Count()) IndexError(index);
  const auto i = static_cast<std::size_t>(index);
  // Only a real object makes the vector grow; null past its end is already what GetObject answers.
  // Growing comes before Changing, so a failed allocation leaves no change announced.
  if (i >= FObjects.size() && object) FObjects.resize(i + 1);
  Changing();
  if (i < FObjects.size()) FObjects[i] = object;
  Changed();
}

void TStringList::Put(int index, const TSharedString& s) {
  if (index < 0 || index >= Count()) IndexError(index);
  Changing();
  FStrings[static_cast<std::size_t>(index)] = s;
  Changed();
}

int TStringList::Add(const TSharedString& s) {
  int index = Count();
  InsertItem(index, s);
  return index;
}

void TStringList::Insert(int index, const TSharedString& s) {
  if (index < 0 || index > Count()) IndexError(index);
  InsertItem(index, s);
}

void TStringList::InsertItem(int index, const TSharedString& s) {
  const auto i = static_cast<std::size_t>(index);
  if (i < FObjects.size()) FObjects.reserve(FObjects.size() + 1);  // nothing can fail once the string is in
  Changing();
  FStrings.insert(FStrings.begin() + index, s);
  // Objects from this index on move up with their strings. An index at or past the end needs no
  // entry.
  if (i < FObjects.size()) FObjects.insert(FObjects.begin() + index, nullptr);
  Changed();
}

int TStringList::AddObject(const TSharedString& s, TObject* object) {
  // Outside an update bracket the listeners hear of two changes, one for the string and one for
  // the object.
  int index = Add(s);
  PutObject(index, object);
  return index;
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) IndexError(index);
  Changing();
  FStrings.erase(FStrings.begin() + index);
  if (static_cast<std::size_t>(index) < FObjects.size()) FObjects.erase(FObjects.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list notifies nobody.
  if (FStrings.empty()) return;
  Changing();
  FStrings.clear();
  FObjects.clear();
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  if (index1 < 0 || index1 >= Count()) IndexError(index1);
  if (index2 < 0 || index2 >= Count()) IndexError(index2);
  const auto i1 = static_cast<std::size_t>(index1);
  const auto i2 = static_cast<std::size_t>(index2);
  const std::size_t last = std::max(i1, i2);
  // Grows only when the lower index holds an object that has to move past the end: with 2 objects,
  // swapping 0 and 5 makes room for 6. If the lower one is null too, there is nothing to swap.
  if (last >= FObjects.size() && GetObject(std::min(index1, index2))) FObjects.resize(last + 1);
  Changing();
  std::swap(FStrings[i1], FStrings[i2]);
  if (last < FObjects.size()) std::swap(FObjects[i1], FObjects[i2]);
  Changed();
}

int TStringList::IndexOf(std::string_view s) const {
  auto same = [s](std::string_view t) {
    return t.size() == s.size() && std::equal(t.begin(), t.end(), s.begin(), [](char a, char b) {
             // The casts matter: tolower is undefined for negative values, which bytes above 127
             // are where char is signed.
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  for (int i = 0; i < Count(); ++i)
    if (same(FStrings[static_cast<std::size_t>(i)].View())) return i;
  return -1;
}

void TStringList::Assign(const TStringList& source) {
  if (&source == this) return;
  // Clear and AddStrings, which opens a bracket of its own, run inside this one, so listeners get
  // one OnChanging and one OnChange.
  TUpdateScope update(*this);
  Clear();
  AddStrings(source);
}

void TStringList::AddStrings(const TStringList& source) {
  TUpdateScope update(*this);
  for (int i = 0; i < source.Count(); ++i) AddObject(source.Get(i), source.GetObject(i));
}

std::string TStringList::GetTextStr() const {
  std::size_t size = 0;
  // The 2 is for the CR LF that follows each string, the last one included.
  for (const auto& s : FStrings) size += s.size() + 2;
  std::string out;
  out.reserve(size);
  for (const auto& s : FStrings) {
    out += s.View();
    out += "\r\n";
  }
  return out;
}

// Each line through Add, as a slice of the text's block.
void TStringList::SetTextStr(const TSharedString& value) {
  TUpdateScope update(*this);
  Clear();
  const char* begin = value.data();
  const char* p = begin;
  const char* end = p + value.size();
  // A zero byte ends the text even if more bytes follow.
  while (p < end && *p) {
    const char* start = p;
    while (p < end && *p && *p != '\n' && *p != '\r') ++p;
    Add(value.Slice(static_cast<std::size_t>(start - begin), static_cast<std::size_t>(p - start)));
    // CR LF, a lone CR and a lone LF each end one line: "a\r\n\r\nb" gives "a", an empty line and
    // "b". A line end at the very end of the text adds no empty line.
    if (p < end && *p == '\r') ++p;
    if (p < end && *p == '\n') ++p;
  }
}

void TStringList::BeginUpdate() {
  // Has to come before the count goes up, since Changing is silent inside a bracket. If OnChanging
  // raises, the bracket was never opened.
  if (FUpdateCount == 0) Changing();
  ++FUpdateCount;
}

void TStringList::EndUpdate() {
  if (FUpdateCount == 0) return;
  // The count drops first, so that Changed finds it at zero and fires for the outermost bracket. A
  // call without an open bracket is ignored above.
  if (--FUpdateCount == 0) Changed();
}

TUpdateScope::~TUpdateScope() noexcept(false) {
  // Compares with the number at opening rather than with zero, so a scope opened while another
  // error is already unwinding still passes on an error from its own OnChange.
  if (std::uncaught_exceptions() > FErrors) {
    try {
      FList.EndUpdate();
    } catch (...) {
      // The error already on its way out is the one the caller hears of.
    }
    return;
  }
  FList.EndUpdate();
}

void TStringList::Changed() {
  if (FUpdateCount == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (FUpdateCount == 0 && OnChanging) OnChanging(this);
}

void TStringList::IndexError(int index) const {
  throw EStringListError(Format("List index out of bounds (%d)", index));
}

