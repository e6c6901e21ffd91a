#include "classlib/StringList.h"

#include <exception>
#include <memory>

#include "classlib/Handles.h"
#include "platform/Platform.h"

const std::string& TStringList::Get(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return FItems[static_cast<std::size_t>(index)].text;
}

TObject* TStringList::GetObject(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return FItems[static_cast<std::size_t>(index)].object;
}

void TStringList::PutObject(int index, TObject* object) {
  if (index < 0 || index >= Count()) IndexError(index);
  Changing();
  FItems[static_cast<std::size_t>(index)].object = object;
  Changed();
}

void TStringList::Put(int index, const std::string& s) {
  if (index < 0 || index >= Count()) IndexError(index);
  Changing();
  FItems[static_cast<std::size_t>(index)].text = s;
  Changed();
}

int TStringList::Add(const std::string& s) {
  int index = Count();
  InsertItem(index, s);
  return index;
}

void TStringList::Insert(int index, const std::string& s) {
  if (index < 0 || index > Count()) IndexError(index);
  InsertItem(index, s);
}

void TStringList::InsertItem(int index, const std::string& s) {
  Changing();
  FItems.insert(FItems.begin() + index, Item{s, nullptr});
  Changed();
}

int TStringList::AddObject(const std::string& s, TObject* object) {
  int index = Add(s);
  PutObject(index, object);
  return index;
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) IndexError(index);
  Changing();
  FItems.erase(FItems.begin() + index);
  Changed();
}

void TStringList::Clear() {
  if (FItems.empty()) return;
  Changing();
  FItems.clear();
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  if (index1 < 0 || index1 >= Count()) IndexError(index1);
  if (index2 < 0 || index2 >= Count()) IndexError(index2);
  Changing();
  std::swap(FItems[static_cast<std::size_t>(index1)], FItems[static_cast<std::size_t>(index2)]);
  Changed();
}

int TStringList::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(FItems[static_cast<std::size_t>(i)].text, s)) return i;
  return -1;
}

void TStringList::SetCapacity(int capacity) {
  if (capacity > Count()) FItems.reserve(static_cast<std::size_t>(capacity));
}

void TStringList::Assign(const TStringList& source) {
  if (&source == this) return;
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
  for (const auto& item : FItems) size += item.text.size() + 2;
  std::string out;
  out.reserve(size);
  for (const auto& item : FItems) {
    out += item.text;
    out += "\r\n";
  }
  return out;
}

void TStringList::SetTextStr(const std::string& value) {
  TUpdateScope update(*this);
  Clear();
  const char* p = value.c_str();
  while (*p) {
    const char* start = p;
    while (*p && *p != '\n' && *p != '\r') ++p;
    Add(std::string(start, p));
    if (*p == '\r') ++p;
    if (*p == '\n') ++p;
  }
}

void TStringList::BeginUpdate() {
  if (FUpdateCount == 0) Changing();
  ++FUpdateCount;
}

void TStringList::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) Changed();
}

TUpdateScope::~TUpdateScope() noexcept(false) {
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

void TStringList::LoadFromFile(const std::string& fileName) {
  const std::string bytes = ReadWholeFile(fileName);
  TUpdateScope update(*this);
  SetTextStr(bytes);
}

void TStringList::SaveToFile(const std::string& fileName) const {
  TFileHandle file(plat::CreateFileA(fileName.c_str(), plat::GENERIC_WRITE, 0, nullptr, plat::CREATE_ALWAYS,
                                     plat::FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) throw EFCreateError(Format("Cannot create file \"%s\"", fileName));
  std::string bytes = GetTextStr();
  plat::DWORD done = 0;
  if (!bytes.empty() &&
      (!plat::WriteFile(file.Get(), bytes.data(), static_cast<plat::DWORD>(bytes.size()), &done, nullptr) ||
       done != bytes.size()))
    throw EWriteError("Stream write error");
}
