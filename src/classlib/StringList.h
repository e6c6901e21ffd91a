#pragma once
#include <exception>
#include <string>
#include <vector>

#include "classlib/Component.h"
#include "classlib/SysUtils.h"

class EStringListError : public Exception {
  using Exception::Exception;
};

// Unsorted list of 8-bit strings with objects. OnChanging/OnChange fire around every change made
// outside an update bracket, and OnChange once when the outermost bracket closes.
class TStringList : public TObject {
 public:
  TStringList() = default;
  ~TStringList() override = default;
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  const std::string& Get(int index) const;
  const std::string& operator[](int index) const { return Get(index); }
  TObject* GetObject(int index) const;
  void PutObject(int index, TObject* object);

  virtual void Put(int index, const std::string& s);
  virtual int Add(const std::string& s);
  virtual void Insert(int index, const std::string& s);
  virtual void SetTextStr(const std::string& value);
  int AddObject(const std::string& s, TObject* object);
  void Delete(int index);
  void Clear();
  void Exchange(int index1, int index2);
  int IndexOf(const std::string& s) const;  // without regard to letter case

  int Capacity() const { return static_cast<int>(FItems.capacity()); }
  void SetCapacity(int capacity);
  void Assign(const TStringList& source);
  void AddStrings(const TStringList& source);

  virtual std::string GetTextStr() const;  // every string followed by CR LF
  std::string Text() const { return GetTextStr(); }
  void SetText(const std::string& value) { SetTextStr(value); }

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  void LoadFromFile(const std::string& fileName);  // raises EFOpenError
  void SaveToFile(const std::string& fileName) const;  // raises EFCreateError / EWriteError

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  void Changed();
  void Changing();
  [[noreturn]] void IndexError(int index) const;

  struct Item {
    std::string text;
    TObject* object = nullptr;
  };
  // For subclasses that build or rebuild many strings at once: the storage itself, changed without
  // notification, so the caller brackets the change.
  std::vector<Item>& Items() { return FItems; }

 private:
  void InsertItem(int index, const std::string& s);
  std::vector<Item> FItems;
  int FUpdateCount = 0;
};

// An update bracket for as long as it lives: BeginUpdate now, EndUpdate when the scope ends. The
// notification at the end reaches the caller as any error would; when the scope ends by an error,
// the bracket still closes and that error is the one that goes on.
class TUpdateScope {
 public:
  explicit TUpdateScope(TStringList& list) : FList(list), FErrors(std::uncaught_exceptions()) { list.BeginUpdate(); }
  ~TUpdateScope() noexcept(false);
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  TStringList& FList;
  int FErrors;  // errors already on their way out when the bracket opened
};
