/*
 * Checks folding, which cuts long lines of a string list into rows of a given width, and
 * unfolding, which joins rows until one ends in a line break. The table runs both in turn on the
 * same list, so unfolding gets the rows that folding produced. The other tests look at the list's
 * events and maximum length, at allocations failing midway, and at rows that are edited, folded
 * twice or very many.
 */
#include <gmock/gmock.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "textview/Folding.h"
#include "unit/AllocationFailure.h"
#include "unit/ListText.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Each pair is an inclusive range of lead bytes. The empty set below makes every byte a character
// of its own, so a cut may fall anywhere.
const TLeadBytes kShiftJis{{0x81, 0x9F}, {0xE0, 0xFC}};
const TLeadBytes kSingleByte{};

void Fill(TTvStringList& list, const std::vector<std::string>& lines) {
  for (const auto& line : lines) list.Add(line);
}

struct FoldCase {
  const char* name;
  std::vector<std::string> lines;
  // Counted in bytes, line break included: at width 10 "01234567\r\n" fits exactly, while one more
  // digit pushes "\n" into a row of its own.
  int width;
  const TLeadBytes* leadBytes;
  // A lead byte that would end a row moves to the next one. At width 9 "表示表示表示" gives a first row
  // of 8 bytes, because the ninth byte starts the third 表.
  std::vector<std::string> folded;
  // Differs from lines where a line without a break takes in the next one, or where "\r" was cut
  // from "\n": a row ending in "\r" already counts as a finished line.
  std::vector<std::string> unfolded;  // after unfolding the folded rows
};

// "表" is 0x95 0x5C and "示" is 0x8E 0xA6 in Shift-JIS: both bytes of each are lead bytes by range.
const FoldCase kFoldCases[] = {
    {"FullWidthThenCrLfRow", {"0123456789\r\n"}, 10, &kShiftJis, {"0123456789", "\r\n"}, {"0123456789\r\n"}},
    {"CrAndLfSplitAtTheEdge", {"012345678\r\n"}, 10, &kShiftJis, {"012345678\r", "\n"}, {"012345678\r", "\n"}},
    {"FittingLineUnchanged", {"01234567\r\n"}, 10, &kShiftJis, {"01234567\r\n"}, {"01234567\r\n"}},
    {"LongLineInThreeRows",
     {"abcdefghijklmnopqrstuvwxy\r\n"},
     10,
     &kShiftJis,
     {"abcdefghij", "klmnopqrst", "uvwxy\r\n"},
     {"abcdefghijklmnopqrstuvwxy\r\n"}},
    {"LeadByteAtTheEdgeMovesWhole", {"012345678表\r\n"}, 10, &kShiftJis, {"012345678", "表\r\n"}, {"012345678表\r\n"}},
    {"TrailByteAtTheEdgeStays", {"01234567表\r\n"}, 10, &kShiftJis, {"01234567表", "\r\n"}, {"01234567表\r\n"}},
    {"SingleByteSystemCutsAnywhere",
     {"012345678表\r\n"},
     10,
     &kSingleByte,
     {"012345678\x95", "\x5C\r\n"},
     {"012345678表\r\n"}},
    {"LeadBytesAsTrailBytes", {"表示表示表示\r\n"}, 9, &kShiftJis, {"表示表示", "表示\r\n"}, {"表示表示表示\r\n"}},
    {"LfOnly", {"0123456789abc\n", "x\n"}, 10, &kShiftJis, {"0123456789", "abc\n", "x\n"}, {"0123456789abc\n", "x\n"}},
    {"LineWithoutBreakJoinsTheNextLine",
     {"abcdefghijklmno", "xy\r\n", "z"},
     10,
     &kShiftJis,
     {"abcdefghij", "klmno", "xy\r\n", "z"},
     {"abcdefghijklmnoxy\r\n", "z"}},
    {"WidthTwoStillAdvances", {"a表示\n"}, 2, &kShiftJis, {"a", "表", "示", "\n"}, {"a表示\n"}},
    {"WidthOneMakesARowOfEveryByte", {"abc\r\n"}, 1, &kShiftJis, {"a", "b", "c", "\r", "\n"}, {"abc\r", "\n"}},
    {"WidthOneKeepsTheRestFromADoubleByteCharacter", {"a表示\r\n"}, 1, &kShiftJis, {"a", "表示\r\n"}, {"a表示\r\n"}},
    {"WidthZeroFoldsNothing", {"abc\r\n", "de"}, 0, &kShiftJis, {"abc\r\n", "de"}, {"abc\r\n", "de"}},
    {"NegativeWidthFoldsNothing", {"abc\r\n"}, -3, &kShiftJis, {"abc\r\n"}, {"abc\r\n"}},
    {"EmptyStringJoinsOn", {"", "ab\n"}, 10, &kShiftJis, {"", "ab\n"}, {"ab\n"}},
};

class Folding_Table : public ::testing::TestWithParam<FoldCase> {};

TEST_P(Folding_Table, FoldsAndJoinsBack) {
  const FoldCase& c = GetParam();
  TTvStringList list;
  Fill(list, c.lines);
  FoldingLines(list, c.width, *c.leadBytes);
  EXPECT_THAT(Items(list), ElementsAreArray(c.folded));
  UnFoldingLines(list);
  EXPECT_THAT(Items(list), ElementsAreArray(c.unfolded));
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Folding_Table, ::testing::ValuesIn(kFoldCases),
                         [](const auto& info) { return info.param.name; });

struct Notifications {
  // The handlers keep this and a reference to the list, so the object must stay in place while the
  // list changes. The tests create it after Fill, so that adding the lines is not counted.
  explicit Notifications(TTvStringList& list) {
    list.OnChange = [this, &list](TObject*) { changes.push_back(list.Count()); };
    list.OnMaxLengthChange = [this](TObject*, int n) { maxima.push_back(n); };
  }
  std::vector<int> changes;  // the count at each OnChange
  std::vector<int> maxima;
};

TEST(Folding_Notifications, OneChangePerRebuildAndTheMaximumNeverFalls) {
  TTvStringList list;
  Fill(list, {"abcdefghijklmnopqrstuvwxy\r\n", "ab\r\n"});
  Notifications n(list);
  FoldingLines(list, 10, kShiftJis);
  // The 27-byte line gives rows of 10, 10 and 7 bytes and "ab\r\n" stays, so the single event sees
  // 4 rows. The maximum remains 27 although no row is longer than 10.
  EXPECT_THAT(n.changes, ElementsAre(4));
  EXPECT_EQ(list.MaxLength(), 27);
  UnFoldingLines(list);
  EXPECT_THAT(n.changes, ElementsAre(4, 0, 2));
  EXPECT_EQ(list.MaxLength(), 27);
  EXPECT_THAT(n.maxima, ElementsAre(27));  // the rejoined line re-reaches the maximum
}

TEST(Folding_Notifications, EmptyListNotifiesOncePerOperation) {
  TTvStringList list;
  Notifications n(list);
  FoldingLines(list, 10, kShiftJis);
  EXPECT_THAT(n.changes, ElementsAre(0));
  UnFoldingLines(list);
  EXPECT_THAT(n.changes, ElementsAre(0, 0));
  EXPECT_TRUE(n.maxima.empty());
}

TEST(Folding_Notifications, OnChangingSeesTheListStillWhole) {
  TTvStringList list;
  Fill(list, {"abcdefghijklmnopqrstuvwxy\r\n", "ab\r\n"});
  std::vector<std::vector<std::string>> seen;
  list.OnChanging = [&](TObject*) { seen.push_back(Items(list)); };
  FoldingLines(list, 10, kShiftJis);
  UnFoldingLines(list);
  const std::vector<std::string> lines{"abcdefghijklmnopqrstuvwxy\r\n", "ab\r\n"};
  const std::vector<std::string> rows{"abcdefghij", "klmnopqrst", "uvwxy\r\n", "ab\r\n"};
  EXPECT_THAT(seen, ElementsAre(lines, rows, IsEmpty()));  // fold; unfold's Clear, then its Assign
}

// An allocation that fails at any point leaves every line as it was; the sweep ends at the first
// number of allocations that lets the operation through.
TEST(Folding_Failure, FailedAllocationLeavesTheListAsItWas) {
  // "z" has no line break and must stand last: anywhere else unfolding would join it to the next
  // line, and rows would no longer lead back to lines.
  const std::vector<std::string> lines{"abcdefghijklmnopqrstuvwxy\r\n", "ab\r\n", "012345678表示\n", "z"};
  const std::vector<std::string> rows{"abcdefghij", "klmnopqrst", "uvwxy\r\n", "ab\r\n", "012345678", "表示\n", "z"};
  const struct {
    const char* name;
    std::function<void(TTvStringList&)> operation;
    const std::vector<std::string>& before;
    const std::vector<std::string>& after;
  } operations[] = {
      {"fold", [](TTvStringList& list) { FoldingLines(list, 10, kShiftJis); }, lines, rows},
      {"unfold", [](TTvStringList& list) { UnFoldingLines(list); }, rows, lines},
  };
  for (const auto& op : operations) {
    bool completed = false;
    for (long succeeding = 0; !completed && succeeding < 100; ++succeeding) {
      TTvStringList list;
      Fill(list, op.before);
      try {
        // Lives inside the try block, so it is gone before the catch body or the final check runs,
        // and Items can allocate again.
        TAllocationFailure failure(succeeding);
        op.operation(list);
        completed = true;
      } catch (const std::bad_alloc&) {
        EXPECT_THAT(Items(list), ElementsAreArray(op.before)) << op.name << " after " << succeeding << " allocations";
      }
      if (completed) {
        EXPECT_THAT(Items(list), ElementsAreArray(op.after)) << op.name;
      }
    }
    EXPECT_TRUE(completed) << op.name;
  }
}

// Rows are slices of their line: changing one changes no other, and joining copes with it.
TEST(Folding_Rows, ARowChangedAfterFoldingLeavesTheOthers) {
  TTvStringList list;
  list.SetTextStr("abcdefghijklmnopqrstuvwxy\r\nab\r\n");
  FoldingLines(list, 10, kShiftJis);
  list.Put(1, "KLMNOPQRST");
  EXPECT_THAT(Items(list), ElementsAre("abcdefghij", "KLMNOPQRST", "uvwxy\r\n", "ab\r\n"));
  UnFoldingLines(list);
  EXPECT_THAT(Items(list), ElementsAre("abcdefghijKLMNOPQRSTuvwxy\r\n", "ab\r\n"));
}

TEST(Folding_Rows, WiderFoldDoesNotRejoin) {
  TTvStringList list;
  Fill(list, {"abcdefghijkl\n"});
  FoldingLines(list, 5, kShiftJis);
  // Each row is folded on its own and none exceeds 10 bytes, so nothing changes. Going to a wider
  // width needs UnFoldingLines first.
  FoldingLines(list, 10, kShiftJis);
  EXPECT_THAT(Items(list), ElementsAre("abcde", "fghij", "kl\n"));
}

// A long line without any break folds into full rows and a short last one, and joins back whole.
TEST(Folding_Rows, LongLineWithoutBreak) {
  std::string line;
  // 80 is no multiple of 26, so neighbouring rows start with different letters and swapping them
  // would show. With "xyz" the line has 100003 bytes: 1250 rows of 80 and one of 3.
  for (int i = 0; line.size() < 100000; ++i) line += static_cast<char>('a' + i % 26);
  line += "xyz";
  TTvStringList list;
  list.Add(line);
  FoldingLines(list, 80, kShiftJis);
  ASSERT_EQ(list.Count(), 1251);
  for (int i = 0; i < 1250; ++i) ASSERT_EQ(list[i], line.substr(static_cast<std::size_t>(i) * 80, 80));
  EXPECT_EQ(list[1250], line.substr(100000));
  UnFoldingLines(list);
  EXPECT_THAT(Items(list), ElementsAre(line));
}

}  // namespace
