#include <gmock/gmock.h>

#include "textview/TvStringList.h"
#include "unit/AllocationFailure.h"
#include "unit/ListText.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Every notification in order, with the list's count at that moment.
struct Recorder {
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

struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
  std::vector<int> maxEvents;
};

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
  EXPECT_EQ(changes, 1);
  for (const auto& line : Items(list)) EXPECT_FALSE(line.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TvStringList_Split, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return info.param.name; });

// A break or the end at every place of a text longer than the scan's sixteen-byte steps.
TEST(TvStringList_SplitAt, EveryPosition) {
  const std::string breaks[] = {"\r", "\n", "\r\n", std::string(1, '\0')};
  for (std::size_t at = 0; at <= 40; ++at)
    for (const std::string& brk : breaks) {
      const std::string head(at, 'a');
      const std::string tail(40 - at, 'b');
      std::vector<std::string> want;
      if (brk[0] == '\0') {
        if (at) want.push_back(head);
      } else {
        want.push_back(head + brk);
        if (!tail.empty()) want.push_back(tail);
      }
      TTvStringList list;
      list.SetTextStr(head + brk + tail);
      EXPECT_THAT(Items(list), ElementsAreArray(want)) << "break " << int(brk.back()) << " at " << at;
    }
}

TEST(TvStringList_Slices, ALineChangedAfterTheSplitLeavesItsNeighbours) {
  TTvStringList list;
  list.SetTextStr("one\r\ntwo\nthree");
  const TSharedString taken = list[1];
  list.Put(1, "TWO!\n");
  list.Insert(2, "new\n");
  EXPECT_THAT(Items(list), ElementsAre("one\r\n", "TWO!\n", "new\n", "three"));
  EXPECT_EQ(taken, "two\n");
  list.Clear();
  EXPECT_EQ(taken, "two\n");  // a line taken out outlives the list
}

// The line list grows while a large text is split; a failure at any allocation on the way, or an
// error of a MaxLength listener, leaves the old lines and closes the bracket once.
TEST(TvStringList_Failure, FailedSplitLeavesTheListAsItWas) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\r\n";
  const TSharedString value(text);
  bool completed = false;
  for (long succeeding = 0; !completed && succeeding < 100; ++succeeding) {
    TTvStringList list;
    list.Add("keep\n");
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    try {
      TAllocationFailure failure(succeeding);
      list.SetTextStr(value);
      completed = true;
    } catch (const std::bad_alloc&) {
      EXPECT_THAT(Items(list), ElementsAre("keep\n")) << "after " << succeeding << " allocations";
    }
    EXPECT_EQ(changes, 1);
    if (completed) {
      ASSERT_EQ(list.Count(), 5000);
      EXPECT_EQ(list[4999], "line 4999\r\n");
    }
  }
  EXPECT_TRUE(completed);
}

TEST(TvStringList_Failure, ListenerErrorLeavesTheListAsItWas) {
  TTvStringList list;
  list.Add("keep\n");
  list.OnMaxLengthChange = [](TObject*, int n) {
    if (n > 5) throw Exception("listener");
  };
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  EXPECT_THROW(list.SetTextStr("ab\nabcdefgh\n"), Exception);
  EXPECT_THAT(Items(list), ElementsAre("keep\n"));
  EXPECT_EQ(changes, 1);
}

TEST(TvStringList_SetText, ReplacesTheContentButKeepsTheMaximum) {
  TTvStringList list;
  list.SetTextStr("0123456789\n");
  Recorder r(list);
  list.SetTextStr("ab\ncd\n");
  EXPECT_THAT(Items(list), ElementsAre("ab\n", "cd\n"));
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
  EXPECT_EQ(list.MaxLength(), 7);
}

TEST(TvStringList_MaxLength, RejectedIndexStillRaisesIt) {
  TTvStringList list;
  Recorder r(list);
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
  EXPECT_THAT(r.events, ElementsAre("changing", "max 5 @0", "change @2"));
  list.AddStrings(source);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.MaxLength(), 5);
}

}  // namespace
