/*
 * Checks a string list's contract on contents and notifications, then files and ini sections built
 * on the same list type. Recorded hooks the two change events of a list and logs them in order,
 * while Items copies the strings out for comparison. The file and ini cases run on a fake
 * platform, where a test plants files, runs the code and reads the bytes or calls back.
 */
#include <gmock/gmock.h>

#include "FakeFixture.h"
#include "classlib/IniFiles.h"
#include "classlib/StringList.h"
#include "platform/Platform.h"

namespace {

using ::testing::ElementsAre;

// The handlers keep the address of this object, so it must stay where it was built for as long as
// the list can notify. Attach it after any set-up changes that should not be logged.
struct Recorded {
  explicit Recorded(TStringList& list) {
    list.OnChanging = [this](TObject*) { events.push_back("changing"); };
    list.OnChange = [this](TObject*) { events.push_back("change"); };
  }
  std::vector<std::string> events;
};

std::vector<std::string> Items(const TStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

TEST(StringList_Notify, EachChangeOutsideABracketNotifies) {
  TStringList list;
  Recorded r(list);
  list.Add("a");
  list.Insert(0, "b");
  list.Put(1, "c");
  // The list goes "a", then "b","a", then "b","c", and this leaves "c". Four changes with a
  // "changing" and a "change" apiece make the 8 events.
  list.Delete(0);
  EXPECT_THAT(Items(list), ElementsAre("c"));
  EXPECT_EQ(r.events.size(), 8u);
}

TEST(StringList_Notify, BracketNotifiesOnceWhenOutermostCloses) {
  TStringList list;
  Recorded r(list);
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add("a");
  // Brackets nest: closing the inner one is silent, and "change" waits for the outer one.
  list.EndUpdate();
  EXPECT_THAT(r.events, ElementsAre("changing"));
  list.EndUpdate();
  EXPECT_THAT(r.events, ElementsAre("changing", "change"));
  // A bracket with nothing in it still sends the pair, so opening one is itself a notification.
  list.BeginUpdate();
  list.EndUpdate();
  EXPECT_THAT(r.events, ElementsAre("changing", "change", "changing", "change"));
}

TEST(StringList_Notify, ClearOfAnEmptyListIsSilent) {
  TStringList list;
  Recorded r(list);
  list.Clear();
  EXPECT_TRUE(r.events.empty());
}

// Overriding Add shows whether the base class's Assign goes through the virtual call, which
// derived lists rely on to see each string.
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
  // One direct Add of "old" plus two made by Assign. The recorder was attached after "old", so its
  // events are not in the log.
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
  // The list is now y(a), x, w. Adding z(b), deleting x and exchanging the last two gives y(a),
  // z(b), w, so an object must move with its string in every step.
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
  EXPECT_THROW(list.Insert(2, "x"), EStringListError);
  EXPECT_THROW(list.Delete(-1), EStringListError);
  EXPECT_THROW(list.Get(1), EStringListError);
  // The search ignores case: "A" finds "a".
  EXPECT_EQ(list.IndexOf("A"), 0);
  EXPECT_EQ(list.IndexOf("b"), -1);
}

TEST(StringList_Text, BaseSplittingDropsLineBreaksAndStopsAtZero) {
  TStringList list;
  // The explicit length carries the zero byte into the string; built from the bare literal, it
  // would end at "d" and the stop at zero would go untested.
  list.SetTextStr(std::string("a\r\nb\nc\rd\0e", 11));
  EXPECT_THAT(Items(list), ElementsAre("a", "b", "c", "d"));
  // Reading back puts CR LF after every line, even after "d", which had no break.
  EXPECT_EQ(list.GetTextStr(), "a\r\nb\r\nc\r\nd\r\n");
}

using StringList_Files = FakeTest;

TEST_F(StringList_Files, SaveAndLoadThroughThePlatform) {
  TStringList list;
  list.Add("one");
  list.Add("two");
  list.SaveToFile("D:\\out.txt");
  EXPECT_EQ(fake::FileBytes("D:\\out.txt"), "one\r\ntwo\r\n");
  TStringList back;
  Recorded r(back);
  back.LoadFromFile("D:\\out.txt");
  EXPECT_THAT(Items(back), ElementsAre("one", "two"));
  EXPECT_THAT(r.events, ElementsAre("changing", "change"));
}

TEST_F(StringList_Files, MissingFileRaisesAndKeepsTheList) {
  TStringList list;
  list.Add("keep");
  // The file is opened before the old content is given up, so a failed load costs nothing.
  EXPECT_THROW(list.LoadFromFile("D:\\none.txt"), EFOpenError);
  EXPECT_THAT(Items(list), ElementsAre("keep"));
  fake::PutFile("D:\\ro.txt", "x", plat::FILE_ATTRIBUTE_READONLY);
  EXPECT_THROW(list.SaveToFile("D:\\ro.txt"), EFCreateError);
  EXPECT_EQ(fake::FileBytes("D:\\ro.txt"), "x");
}

using IniFile = FakeTest;

TEST_F(IniFile, ReadSectionReplacesTheListWithKeysInFileOrder) {
  fake::PutFile("C:\\Boot.Ini", "[operating systems]\r\nB=\"b\"\r\nA=\"a\"\r\nB=\"c\"\r\n");
  TIniFile ini("C:\\Boot.Ini");
  TStringList keys;
  keys.Add("stale");
  ini.ReadSection("operating systems", &keys);
  EXPECT_THAT(Items(keys), ElementsAre("B", "A", "B"));
  // A section that is not there empties the list instead of leaving the earlier keys.
  ini.ReadSection("missing", &keys);
  EXPECT_EQ(keys.Count(), 0);
}

TEST_F(IniFile, CreatingItTouchesNothing) {
  TIniFile ini("C:\\Boot.Ini");
  EXPECT_TRUE(fake::Calls().empty());
  EXPECT_FALSE(fake::FileExists("C:\\Boot.Ini"));
}

TEST_F(IniFile, LongValuesAreReadWhole) {
  // More than 65,535 bytes, so a reader with a 16-bit length or a fixed buffer of that size would
  // cut it.
  std::string big(70000, 'v');
  fake::PutFile("C:\\Boot.Ini", "[s]\r\nk=" + big + "\r\n");
  EXPECT_EQ(TIniFile("C:\\Boot.Ini").ReadString("s", "k", "ERROR"), big);
}

TEST_F(IniFile, RefusedWriteNamesTheFile) {
  fake::PutFile("C:\\Boot.Ini", "[boot loader]\r\ntimeout=30\r\n", plat::FILE_ATTRIBUTE_READONLY);
  TIniFile ini("C:\\Boot.Ini");
  try {
    ini.WriteInteger("boot loader", "timeout", 0);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "C:\\Boot.Ini に書き込めません");
  }
  // The same object writes once the attribute is gone: a refused write leaves no lasting state in
  // it.
  fake::SetAttributes("C:\\Boot.Ini", 0);
  ini.WriteInteger("boot loader", "timeout", 0);
  EXPECT_EQ(ini.ReadString("boot loader", "timeout", ""), "0");
}

}  // namespace
