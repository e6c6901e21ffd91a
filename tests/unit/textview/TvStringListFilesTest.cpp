// A text view list's files on the real file calls: loaded in one bracket, saved as they are.
#include <gmock/gmock.h>

#include "classlib/SysUtils.h"
#include "platform/Files.h"
#include "textview/TvStringList.h"
#include "unit/ListText.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;

using TvStringList_Files = SeamTest;

TEST_F(TvStringList_Files, LoadSplitsInsideOneBracketAndSaveWritesTheLinesAsTheyAre) {
  const std::string text = "one\r\ntwo\nthree";
  seam::PutFile(Path("in.txt"), text);
  TTvStringList list;
  std::vector<std::string> events;
  list.OnMaxLengthChange = [&](TObject*, int n) {
    events.push_back("max " + std::to_string(n) + " @" + std::to_string(list.Count()));
  };
  list.OnChanging = [&](TObject*) { events.push_back("changing"); };
  list.OnChange = [&](TObject*) { events.push_back("change @" + std::to_string(list.Count())); };
  list.LoadFromFile(Path("in.txt"));
  EXPECT_THAT(Items(list), ElementsAre("one\r\n", "two\n", "three"));
  EXPECT_THAT(events, ElementsAre("changing", "max 5 @0", "max 5 @2", "change @3"));
  list.SaveToFile(Path("out.txt"));
  EXPECT_EQ(seam::FileBytes(Path("out.txt")), text);
  EXPECT_EQ(list.Text(), text);
}

TEST_F(TvStringList_Files, FailedLoadLeavesTheList) {
  TTvStringList list;
  list.Add("keep");
  EXPECT_THROW(list.LoadFromFile(Path("missing.txt")), EFOpenError);
  EXPECT_THAT(Items(list), ElementsAre("keep"));
}

}  // namespace
