#pragma once
#include <functional>
#include <string>
#include <vector>

#include "classlib/MbcsUtils.h"
#include "classlib/StringList.h"

using TMaxLengthChangeEvent = std::function<void(TObject* Sender, int MaxLength)>;

// The text view's lines. Splitting a text keeps each line's own line-break bytes (CR, LF or CR LF)
// at its end, and MaxLength is the longest string ever stored: it never falls, and every string
// that reaches it, an equal one included, announces it before the string is stored.
class TTvStringList : public TStringList {
 public:
  TTvStringList() = default;

  void Put(int index, const TSharedString& s) override;
  int Add(const TSharedString& s) override;
  void Insert(int index, const TSharedString& s) override;
  // The lines are slices of the text's one block. A failure on the way (memory, or an error of a
  // MaxLength listener) leaves the list as it was, with its bracket closed.
  void SetTextStr(const TSharedString& value) override;
  // The strings joined as they are: they carry their own line breaks, and folded rows join back
  // into their line, so saving writes back the text that was loaded.
  std::string GetTextStr() const override;

  // Removes the first `count` lines as one change (a line limit drops many lines at once).
  void DeleteFirst(int count);

  int MaxLength() const { return FMaxLength; }
  TMaxLengthChangeEvent OnMaxLengthChange;

 protected:
  // Raises MaxLength for a string of `length` bytes that is about to be stored.
  void UpdateMaxLength(std::size_t length);

 private:
  // Folding rebuilds the whole list from its own strings: the rows are slices of the lines' blocks,
  // and it stores them through ReplaceRows.
  friend void FoldingLines(TTvStringList& lines, int width, const TLeadBytes& leadBytes);
  friend void UnFoldingLines(TTvStringList& lines);
  // Inside the caller's update bracket: the content becomes `rows`, none with an object, and every
  // row goes through the maximum in order, as the Adds of an Assign would; `longest` is the length
  // of the longest row, so rows that cannot reach the maximum are not walked again. It takes no
  // memory: the list holds the new rows whole even when a MaxLength listener fails.
  void ReplaceRows(std::vector<TSharedString>&& rows, std::size_t longest);

  int FMaxLength = 0;
};
