/*
 * Tests TStringList in memory: change events, assignment, attached objects, index checks and
 * splitting text into lines. A change made alone fires "changing" and then "change"; BeginUpdate
 * and EndUpdate bracket several changes into one such pair. Recorded collects these events in
 * order for the tests to compare.
 */
#include <gmock/gmock.h>

#include "classlib/StringList.h"
#include "unit/ListText.h"

namespace {

using ::testing::ElementsAre;

// The handlers capture this object's address, so it must not be copied or moved and has to live as
// long as the list is being changed.
struct Recorded {
  explicit Recorded(TStringList& list) {
    list.OnChanging = [this](TObject*) { events.push_back("changing"); };
    list.OnChange = [this](TObject*) { events.push_back("change"); };
  }
  std::vector<std::string> events;
};

TEST(StringList_Notify, EachChangeOutsideABracketNotifies) {
  TStringList list;
  Recorded r(list);
  list.Add("a");
  list.Insert(0, "b");
  list.Put(1, "c");
  list.Delete(0);
  EXPECT_THAT(Items(list), ElementsAre("c"));
  // Four calls with two events each. The list goes from a to b a, then b c, then c.
  EXPECT_EQ(r.events.size(), 8u);
}

TEST(StringList_Notify, BracketNotifiesOnceWhenOutermostCloses) {
  TStringList list;
  Recorded r(list);
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add("a");
  list.EndUpdate();
  // Closing the inner bracket reports nothing, as the outer one is still open.
  EXPECT_THAT(r.events, ElementsAre("changing"));
  list.EndUpdate();
  EXPECT_THAT(r.events, ElementsAre("changing", "change"));
  list.BeginUpdate();
  list.EndUpdate();
  // An empty bracket still notifies, even though no string changed.
  EXPECT_THAT(r.events, ElementsAre("changing", "change", "changing", "change"));
}

TEST(StringList_Notify, ClearOfAnEmptyListIsSilent) {
  TStringList list;
  Recorded r(list);
  list.Clear();
  EXPECT_TRUE(r.events.empty());
}

// Counts calls through the virtual Add, to show that Assign does not bypass an override in a
// derived list.
struct CountingAdds : TStringList {
  int adds = 0;
  int Add(const TSharedString& s) override {
    ++adds;
    return TStringList::Add(s);
  }
};

TEST(StringList_Assign, GoesThroughAddInsideOneBracket) {
  TStringList source;
  source.Add("x");
  source.Add("y");
  CountingAdds target;
  target.Add("old");
  Recorded r(target);
  target.Assign(source);
  // One Add for "old" and two from Assign. Recording began after "old", so its events are not in
  // the log.
  EXPECT_EQ(target.adds, 3);
  EXPECT_THAT(Items(target), ElementsAre("x", "y"));
  EXPECT_THAT(r.events, ElementsAre("changing", "change"));
}

TEST(StringList_Objects, FollowTheirStrings) {
  TStringList list;
  TObject a;
  TObject b;
  list.Add("x");
  list.AddObject("y", &a);
  list.Insert(0, "w");
  // w, x, y becomes y, x, w, and &a moves with "y". After "z" is added, deleting index 1 removes
  // "x", and the last exchange turns y, w, z into y, z, w.
  list.Exchange(0, 2);
  list.AddObject("z", &b);
  list.Delete(1);
  list.Exchange(1, 2);
  list.Add("last");
  EXPECT_THAT(Items(list), ElementsAre("y", "z", "w", "last"));
  EXPECT_THAT((std::vector<TObject*>{list.GetObject(0), list.GetObject(1), list.GetObject(2), list.GetObject(3)}),
              ElementsAre(&a, &b, nullptr, nullptr));
}

TEST(StringList_Index, OutOfRangeRaisesTheListIndexError) {
  TStringList list;
  list.Add("a");
  EXPECT_THROW(list.Put(1, "x"), EStringListError);
  // Inserting accepts one position more than the other calls: 1 would append here, and 2 is out of
  // range.
  EXPECT_THROW(list.Insert(2, "x"), EStringListError);
  EXPECT_THROW(list.Delete(-1), EStringListError);
  EXPECT_THROW(list.Get(1), EStringListError);
  // The search ignores case; a string that is not found gives -1.
  EXPECT_EQ(list.IndexOf("A"), 0);
  EXPECT_EQ(list.IndexOf("b"), -1);
}

TEST(StringList_Text, BaseSplittingDropsLineBreaksAndStopsAtZero) {
  TStringList list;
  // The explicit length carries the zero and the "e" after it into the call. CR LF, LF and CR
  // alone each count as one line break.
  list.SetTextStr(std::string("a\r\nb\nc\rd\0e", 11));
  EXPECT_THAT(Items(list), ElementsAre("a", "b", "c", "d"));
  // Whatever the original breaks were, they come back as CR LF, with one after the last line too.
  EXPECT_EQ(list.GetTextStr(), "a\r\nb\r\nc\r\nd\r\n");
}

}  // namespace
