/*
 * Checks string lists saved to and loaded from files, and TIniFile on top of the system's private
 * profile calls. Each test places a real file through the seam, runs the class on it and reads
 * either the bytes or the values back. Failures are provoked with read-only files or planned
 * failures of a platform call, and the tests then check both the exception and what is left in the
 * file or the list.
 */
#include <gmock/gmock.h>

#include "classlib/IniFiles.h"
#include "classlib/StringList.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"
#include "unit/ListText.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using StringList_Files = SeamTest;

TEST_F(StringList_Files, SaveAndLoadThroughThePlatform) {
  TStringList list;
  list.Add("one");
  list.Add("two");
  list.SaveToFile(Path("out.txt"));
  // Each line gets its own CR LF, the last one included.
  EXPECT_EQ(seam::FileBytes(Path("out.txt")), "one\r\ntwo\r\n");
  TStringList back;
  std::vector<std::string> events;
  back.OnChanging = [&](TObject*) { events.push_back("changing"); };
  back.OnChange = [&](TObject*) { events.push_back("change"); };
  back.LoadFromFile(Path("out.txt"));
  EXPECT_THAT(Items(back), ElementsAre("one", "two"));
  // Loading two lines gives one pair of events, so the whole load counts as a single change.
  EXPECT_THAT(events, ElementsAre("changing", "change"));
}

TEST_F(StringList_Files, MissingOrReadOnlyFileRaisesAndKeepsBoth) {
  TStringList list;
  list.Add("keep");
  // The open fails before the list is touched; clearing the list first would lose "keep".
  EXPECT_THROW(list.LoadFromFile(Path("none.txt")), EFOpenError);
  EXPECT_THAT(Items(list), ElementsAre("keep"));
  seam::PutFile(Path("ro.txt"), "x", plat::FILE_ATTRIBUTE_READONLY);
  // Opening for writing is what fails here, so the old content "x" is not truncated.
  EXPECT_THROW(list.SaveToFile(Path("ro.txt")), EFCreateError);
  EXPECT_EQ(seam::FileBytes(Path("ro.txt")), "x");
}

TEST_F(StringList_Files, AWriteCutShortRaises) {
  TStringList list;
  list.Add("one");
  list.Add("two");
  // Makes the platform's write stop before the whole text is out. SaveToFile has to raise then, or
  // a truncated file would pass for a saved one.
  seam::CutShort<plat::WriteFile>();
  EXPECT_THROW(list.SaveToFile(Path("out.txt")), Exception);
}

using IniFile = SeamTest;

TEST_F(IniFile, ReadSectionReplacesTheListWithKeysInFileOrder) {
  seam::PutFile(Path("Boot.Ini"), "[operating systems]\r\nB=\"b\"\r\nA=\"a\"\r\nB=\"c\"\r\n");
  TIniFile ini(Path("Boot.Ini"));
  TStringList keys;
  keys.Add("stale");
  ini.ReadSection("operating systems", &keys);
  // A key that occurs twice is listed twice, unsorted, and the earlier "stale" entry is gone.
  EXPECT_THAT(Items(keys), ElementsAre("B", "A", "B"));
  // A missing section is no error, but it still empties the list, so keys of the previous section
  // do not linger.
  ini.ReadSection("missing", &keys);
  EXPECT_EQ(keys.Count(), 0);
}

TEST_F(IniFile, CreatingItTouchesNothing) {
  // Recording the profile calls and CreateFileA shows that the constructor neither reads nor opens
  // the file, while the later check shows it does not create one.
  seam::Record<plat::GetPrivateProfileStringA, plat::WritePrivateProfileStringA, plat::CreateFileA>();
  TIniFile ini(Path("Boot.Ini"));
  EXPECT_THAT(seam::Calls(), IsEmpty());
  EXPECT_FALSE(seam::FileExists(Path("Boot.Ini")));
}

TEST_F(IniFile, LongValuesAreReadWhole) {
  // 70000 characters exceed 65535, so a 64 KB buffer or a 16-bit length would cut the value. The
  // default "ERROR" sets a missing key apart from a short one.
  const std::string big(70000, 'v');
  seam::PutFile(Path("Boot.Ini"), "[s]\r\nk=" + big + "\r\n");
  EXPECT_EQ(TIniFile(Path("Boot.Ini")).ReadString("s", "k", "ERROR"), big);
}

TEST_F(IniFile, DeletedAndMissingKeys) {
  seam::PutFile(Path("Boot.Ini"), "[boot loader]\r\ntimeout=30\r\nbad=x\r\n");
  TIniFile ini(Path("Boot.Ini"));
  EXPECT_TRUE(ini.ValueExists("boot loader", "timeout"));
  EXPECT_FALSE(ini.ValueExists("boot loader", "default"));
  ini.DeleteKey("boot loader", "bad");
  // Deleting a key that does not exist is silent.
  ini.DeleteKey("boot loader", "never");
  EXPECT_FALSE(ini.ValueExists("boot loader", "bad"));
  EXPECT_EQ(ini.ReadString("boot loader", "timeout", "ERROR"), "30");
}

TEST_F(IniFile, RefusedWriteNamesTheFile) {
  const std::string path = Path("Boot.Ini");
  seam::PutFile(path, "[boot loader]\r\ntimeout=30\r\n", plat::FILE_ATTRIBUTE_READONLY);
  TIniFile ini(path);
  try {
    ini.WriteInteger("boot loader", "timeout", 0);
    // Reached when no exception comes; without it a write that got through would skip the message
    // check unnoticed.
    FAIL() << "the write to a read-only file went through";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), path + " に書き込めません");
  }
  EXPECT_EQ(seam::FileBytes(path), "[boot loader]\r\ntimeout=30\r\n");
  // With the attribute cleared the same TIniFile object writes successfully, so the earlier
  // refusal left no lasting state in it.
  seam::SetAttributes(path, 0);
  ini.WriteInteger("boot loader", "timeout", 0);
  EXPECT_EQ(ini.ReadString("boot loader", "timeout", ""), "0");
}

TEST_F(IniFile, AFailedWriteRaisesAndLeavesTheFile) {
  const std::string path = Path("Boot.Ini");
  seam::PutFile(path, "[boot loader]\r\ntimeout=30\r\n");
  // The first profile write fails with a write fault although the file itself is writable, so the
  // error comes from the call's result and not from the file's attributes.
  seam::Fail<plat::WritePrivateProfileStringA>(1, plat::ERROR_WRITE_FAULT);
  EXPECT_THROW(TIniFile(path).WriteString("boot loader", "timeout", "0"), Exception);
  EXPECT_EQ(seam::FileBytes(path), "[boot loader]\r\ntimeout=30\r\n");
}

}  // namespace
