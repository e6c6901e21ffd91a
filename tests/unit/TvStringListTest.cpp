/*
 * Checks a list that keeps each line's break characters and tracks the longest string it has been
 * given. Text and files pass through the splitter, while single additions go straight in, and both
 * report a new or equal maximum through OnMaxLengthChange. Recorder writes that event and the
 * change notifications into one log with the count at the time, which makes their order visible.
 * The base list from the string list tests serves as a source for copying.
 */
#include <gmock/gmock.h>

#include "FakeFixture.h"
#include "platform/fake/Fake.h"
#include "textview/TvStringList.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

std::vector<std::string> Items(const TStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

// Every notification in order, with the list's count at that moment.
struct Recorder {
  // The lambdas capture this alone, so they need this->list: a plain list would mean the
  // constructor's parameter. The object must stay in place while the list can notify.
  explicit Recorder(TTvStringList& list) : list(list) {
    list.OnMaxLengthChange = [this](TObject* sender, int n) {
      EXPECT_EQ(sender, &this->list);
      events.push_back("max " + std::to_string(n) + " @" + std::to_string(this->list.Count()));
    };
    list.OnChanging = [this](TObject*) { events.push_back("changing"); };
    list.OnChange = [this](TObject*) { events.push_back("change @" + std::to_string(this->list.Count())); };
  }
  TTvStringList& list;
  std::vector<std::string> events;
};

// maxEvents holds the lengths announced during the split, in order and with break bytes counted. A
// line shorter than the maximum so far adds no entry.
struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
  std::vector<int> maxEvents;
};

// In "a\r\r\nb" the first CR ends a line by itself and the following CR LF is one break. "a\r" and
// "\r\n" both have length 2, so 2 is announced twice, and "b" is silent.
const SplitCase kSplitCases[] = {
    {"CrLfLines", "ab\r\nabcd\r\n", {"ab\r\n", "abcd\r\n"}, {4, 6}},
    {"NoFinalBreak", "abc", {"abc"}, {3}},
    {"OnlyBreaks", "\r\n\r\n", {"\r\n", "\r\n"}, {2, 2}},
    {"LfThenCrStartsALine", "a\n\rb", {"a\n", "\r", "b"}, {2}},
    {"CrThenCrLf", "a\r\r\nb", {"a\r", "\r\n", "b"}, {2, 2}},
    {"LoneCrAndLf", "x\ry\nz", {"x\r", "y\n", "z"}, {2, 2}},
    {"ZeroByteEndsTheText", std::string("ab\nc\0d\n", 7), {"ab\n", "c"}, {3}},
    {"ZeroByteFirst", std::string("\0ab", 3), {}, {}},
    {"Empty", "", {}, {}},
    {"ShiftJisTrailBytesAreNotBreaks", "表示\r\nソ", {"表示\r\n", "ソ"}, {6}},
};

class TvStringList_Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TvStringList_Split, KeepsLineBreaksAndTracksTheLongest) {
  const SplitCase& c = GetParam();
  TTvStringList list;
  std::vector<int> maxEvents;
  list.OnMaxLengthChange = [&](TObject*, int n) { maxEvents.push_back(n); };
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  list.SetTextStr(c.text);
  EXPECT_THAT(Items(list), ElementsAreArray(c.lines));
  EXPECT_THAT(maxEvents, ElementsAreArray(c.maxEvents));
  // One notification for the whole replacement, even when the text is empty.
  EXPECT_EQ(changes, 1);
  for (const auto& line : Items(list)) EXPECT_FALSE(line.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TvStringList_Split, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return info.param.name; });

TEST(TvStringList_SetText, ReplacesTheContentButKeepsTheMaximum) {
  TTvStringList list;
  list.SetTextStr("0123456789\n");
  Recorder r(list);
  list.SetTextStr("ab\ncd\n");
  EXPECT_THAT(Items(list), ElementsAre("ab\n", "cd\n"));
  // Ten digits and the LF make 11. The maximum belongs to the list's whole life, so neither
  // shorter text nor an empty one lowers it.
  EXPECT_EQ(list.MaxLength(), 11);
  EXPECT_THAT(r.events, ElementsAre("changing", "change @2"));
  list.SetTextStr("");
  EXPECT_THAT(r.events, ElementsAre("changing", "change @2", "changing", "change @0"));
  EXPECT_EQ(list.MaxLength(), 11);
}

TEST(TvStringList_MaxLength, AnnouncedBeforeTheStringIsStoredAndBeforeTheChange) {
  TTvStringList list;
  Recorder r(list);
  list.Add("abc");
  list.Insert(0, "abc");  // equal length announces again
  list.Add("ab");
  list.Put(2, "abcd");
  EXPECT_THAT(Items(list), ElementsAre("abc", "abc", "abcd"));
  EXPECT_EQ(list.MaxLength(), 4);
  // The counts show the order: "abc" is announced at 0, before it is stored. The shorter "ab"
  // announces nothing, and Put announces 4 while the old string is still in place.
  EXPECT_THAT(r.events, ElementsAre("max 3 @0", "changing", "change @1",  //
                                    "max 3 @1", "changing", "change @2",  //
                                    "changing", "change @3",              //
                                    "max 4 @3", "changing", "change @3"));
}

TEST(TvStringList_MaxLength, NeverFallsWhenStringsGo) {
  TTvStringList list;
  list.Add("longest");
  list.Add("x");
  list.Delete(0);
  EXPECT_EQ(list.MaxLength(), 7);
  list.Clear();
  // Not even an emptied list starts again from 0.
  EXPECT_EQ(list.MaxLength(), 7);
}

TEST(TvStringList_MaxLength, RejectedIndexStillRaisesIt) {
  TTvStringList list;
  Recorder r(list);
  // The length is taken before the index is checked, so a refused string still raises the maximum.
  // No change is announced, because the list itself stays as it was.
  EXPECT_THROW(list.Insert(1, "abcdef"), EStringListError);
  EXPECT_THROW(list.Put(0, "abcdefg"), EStringListError);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.MaxLength(), 7);
  EXPECT_THAT(r.events, ElementsAre("max 6 @0", "max 7 @0"));
}

TEST(TvStringList_MaxLength, FollowsAssignAndAddStrings) {
  TStringList source;
  source.Add("12345");
  source.Add("12");
  TTvStringList list;
  Recorder r(list);
  list.Assign(source);
  // Here "changing" comes first, unlike for a single Add, because the copy opens its bracket
  // before it adds. "12" is shorter than 5 and passes silently.
  EXPECT_THAT(r.events, ElementsAre("changing", "max 5 @0", "change @2"));
  list.AddStrings(source);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.MaxLength(), 5);
}

using TvStringList_Files = FakeTest;

TEST_F(TvStringList_Files, LoadSplitsInsideOneBracketAndSaveWritesTheLinesAsTheyAre) {
  const std::string text = "one\r\ntwo\nthree";
  fake::PutFile("D:\\in.txt", text);
  TTvStringList list;
  Recorder r(list);
  list.LoadFromFile("D:\\in.txt");
  EXPECT_THAT(Items(list), ElementsAre("one\r\n", "two\n", "three"));
  // "one\r\n" gives 5 and "two\n" with 4 is silent. "three" equals the maximum and is announced
  // again, with two lines already stored.
  EXPECT_THAT(r.events, ElementsAre("changing", "max 5 @0", "max 5 @2", "change @3"));
  list.SaveToFile("D:\\out.txt");
  // Since the lines hold their own breaks, saving adds none: mixed breaks and a last line without
  // one come back byte for byte.
  EXPECT_EQ(fake::FileBytes("D:\\out.txt"), text);
  EXPECT_EQ(list.Text(), text);
}

TEST_F(TvStringList_Files, FailedLoadLeavesTheList) {
  TTvStringList list;
  list.Add("keep");
  // The failure comes before the old content is cleared.
  EXPECT_THROW(list.LoadFromFile("D:\\missing.txt"), EFOpenError);
  EXPECT_THAT(Items(list), ElementsAre("keep"));
}

}  // namespace
