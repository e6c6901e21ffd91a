#pragma once
#include <exception>
#include <string>
#include <vector>

#include "classlib/Component.h"
#include "classlib/SharedString.h"
#include "classlib/SysUtils.h"

class EStringListError : public Exception {
  using Exception::Exception;
};

// Unsorted list of counted, shared 8-bit strings with objects. OnChanging/OnChange fire around every
// change made outside an update bracket, and OnChange once when the outermost bracket closes. A text
// split into lines keeps one block: the lines are slices of it.
class TStringList : public TObject {
 public:
  TStringList() = default;
  ~TStringList() override = default;
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;

  int Count() const { return static_cast<int>(FStrings.size()); }
  const TSharedString& Get(int index) const;
  const TSharedString& operator[](int index) const { return Get(index); }
  TObject* GetObject(int index) const;
  void PutObject(int index, TObject* object);

  virtual void Put(int index, const TSharedString& s);
  virtual int Add(const TSharedString& s);
  virtual void Insert(int index, const TSharedString& s);
  virtual void SetTextStr(const TSharedString& value);
  int AddObject(const TSharedString& s, TObject* object);
  void Delete(int index);
  void Clear();
  void Exchange(int index1, int index2);
  int IndexOf(std::string_view s) const;  // without regard to letter case

  void Assign(const TStringList& source);
  void AddStrings(const TStringList& source);

  virtual std::string GetTextStr() const;  // every string followed by CR LF
  std::string Text() const { return GetTextStr(); }

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  void LoadFromFile(const std::string& fileName);      // raises EFOpenError
  void SaveToFile(const std::string& fileName) const;  // raises EFCreateError / EWriteError

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  void Changed();
  void Changing();
  [[noreturn]] void IndexError(int index) const;

  // For subclasses that build or rebuild many strings at once: the storage itself, changed without
  // notification, so the caller brackets the change. The objects are as many as the strings at
  // most: those past the end of Objects() are null, so appending strings needs nothing there.
  std::vector<TSharedString>& Strings() { return FStrings; }
  std::vector<TObject*>& Objects() { return FObjects; }

 private:
  void InsertItem(int index, const TSharedString& s);
  std::vector<TSharedString> FStrings;
  std::vector<TObject*> FObjects;  // apart, so that a list of lines alone spends nothing on them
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
