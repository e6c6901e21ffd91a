// The Startup shortcut on the real link object: the object CoCreateInstance makes is watched
// through a proxy (platform/ShellLink.h), and the link saved is a real file, read back.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "classlib/SysUtils.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/ShellLink.h"
#include "shellint/StartupShortcut.h"
#include "unit/Located.h"
#include "unit/SeamFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::IsEmpty;

const std::string kExe = "D:\\Tools\\Tarnwick.exe";
const std::string kTitle = "Tarnwick 2000";

// The COM and shell calls, in order.
std::vector<std::string> ShellCalls() {
  // rfind at position 0 matches a prefix only at the start of the call text. No text can start
  // with two of the four prefixes, so no call is added twice.
  std::vector<std::string> out;
  for (const auto& c : seam::Calls())
    for (const char* prefix : {"SH", "Co", "IShellLinkA::", "IPersistFile::"})
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

// The texts of the message boxes shown, each checked for the plain notice's caption and button.
std::vector<std::string> Notices() {
  std::vector<std::string> texts;
  for (const auto& box : seam::MessageBoxes()) {
    EXPECT_EQ(box.caption, kTitle);
    EXPECT_EQ(box.type, plat::MB_OK);
    texts.push_back(box.text);
  }
  return texts;
}

// The Startup folder is one of the test's own: the shell's path of the special folder is answered.
class StartupShortcut : public SeamAppTest {
 protected:
  void SetUp() override {
    SeamAppTest::SetUp();
    MainWindow = Application->Handle();
    Watch();
    SetStartupFolder(Path("Startup"));
  }
  void Watch() {
    Application->SetTitle(kTitle);
    FLinks = seam::WatchShellLinks();
    seam::Record<plat::SHGetSpecialFolderLocation, plat::SHGetPathFromIDListA, plat::CoTaskMemFree,
                 plat::CoInitialize, plat::CoUninitialize, plat::CoCreateInstance>();
  }
  // The seam as the system has it and a fresh Startup folder for the next row of a table.
  void FreshRow() {
    // The reset comes first, because the watching, recording and folder answer set up after it
    // have to last through the row. The counter is raised before use, giving Startup1, Startup2
    // and so on, so a link saved by one row cannot make the next look registered.
    seam::Reset();
    Watch();
    SetStartupFolder(Path("Startup" + std::to_string(++FRow)));
  }
  void SetStartupFolder(const std::string& folder) {
    FStartup = folder;
    seam::EmptyFolder(folder + "\\");
    // The answer is called after this function has returned, so it holds its own copy of the
    // folder.
    FFolderAnswer = seam::Answer<plat::SHGetPathFromIDListA>([folder](const plat::ITEMIDLIST* list, plat::LPSTR path) {
      if (!plat::real::SHGetPathFromIDListA(list, path)) return plat::FALSE;  // the list must still be one
      // string::copy writes no terminator, so the next line adds it. With MAX_PATH at 260, at most
      // 259 bytes are copied and the zero lands at index 259 at the latest.
      folder.copy(path, plat::MAX_PATH - 1);
      path[std::min<std::size_t>(folder.size(), plat::MAX_PATH - 1)] = 0;
      return plat::TRUE;
    });
  }
  std::string StartupLink(const std::string& name = "Tarnwick.lnk") const { return FStartup + "\\" + name; }
  // The located error's message, or "" when nothing was raised.
  std::string RegisterError(const std::string& exe = kExe, const std::string& title = kTitle) {
    return ErrorOf([&] { RegisterStartupShortcut(MainWindow, exe, title); });
  }
  // Must hold after failures as well as successes. A test that initialises COM itself has to undo
  // that first, or the depth is not 0.
  void ExpectEverythingReleased() {
    EXPECT_EQ(seam::LiveLinkReferences(), 0);
    EXPECT_EQ(seam::LiveItemIdLists(), 0);
    EXPECT_EQ(seam::ComInitDepth(), 0);
  }

  plat::HWND MainWindow = nullptr;
  std::string FStartup;
  int FRow = 0;
  seam::Scope FLinks, FFolderAnswer;
};

TEST(StartupShortcut_LinkName, ReplacesOnlyTheLastExtensionOfTheFileName) {
  const struct {
    const char* exe;
    const char* link;
  } cases[] = {
      {"D:\\Tools\\Tarnwick.exe", "Tarnwick.lnk"},
      {"D:\\Tools\\a.b.exe", "a.b.lnk"},
      {"D:\\Tools\\Tarnwick", "Tarnwick.lnk"},
      {"D:\\v1.2\\Tarnwick", "Tarnwick.lnk"},
      {"D:Tarnwick.exe", "Tarnwick.lnk"},
      {"C:\\ソフト\\表示.exe", "表示.lnk"},  // trail bytes 0x5C in ソ and 表
      {"C:\\表\\ソ", "ソ.lnk"},
  };
  // The dot in "D:\v1.2\Tarnwick" belongs to a folder and is left alone. The search for the file
  // name has to step over double-byte characters: taken byte by byte, the last 0x5C in "C:\表\ソ" is
  // the trail byte of ソ, and the name would come out empty.
  for (const auto& c : cases) EXPECT_EQ(StartupLinkName(c.exe), c.link) << c.exe;
}

TEST_F(StartupShortcut, SavesTheLinkWithTheThreeFieldsAndReleasesEverything) {
  SetStartupFolder(Path("スタートアップ"));
  RegisterStartupShortcut(MainWindow, kExe, kTitle);
  EXPECT_THAT(Notices(), ElementsAre("スタートアップに登録しました。"));

  const std::string link = Path("スタートアップ\\Tarnwick.lnk");
  // The item id list is freed as soon as the path has been read, before COM is started. The
  // interfaces are released in the reverse of the order they were obtained, and CoUninitialize
  // comes last because no interface pointer may be used after it.
  EXPECT_THAT(ShellCalls(),
              ElementsAre("SHGetSpecialFolderLocation(h1, 7, ptr)", "SHGetPathFromIDListA(ptr, buffer)",
                          "CoTaskMemFree(ptr)", "CoInitialize(null)", "CoCreateInstance(value, null, 1, value, ptr)",
                          "IShellLinkA::QueryInterface(IID_IPersistFile)",
                          "IShellLinkA::SetPath(D:\\Tools\\Tarnwick.exe)", "IShellLinkA::SetDescription(Tarnwick 2000)",
                          "IShellLinkA::SetWorkingDirectory(D:\\Tools\\)", "IPersistFile::Save(" + link + ", 1)",
                          "IPersistFile::Release()", "IShellLinkA::Release()", "CoUninitialize()"));
  ASSERT_EQ(seam::ShellLinks().size(), 1u) << "a shell link object, asked for its IShellLinkA";
  EXPECT_THAT(seam::ShellLinks()[0].savedAs, ElementsAre(link));
  const seam::ReadBack back = seam::ReadLink(link);
  ASSERT_TRUE(back.loaded);
  EXPECT_EQ(back.path, kExe);
  EXPECT_EQ(back.description, kTitle);
  EXPECT_EQ(back.workingDirectory, "D:\\Tools\\");
  ExpectEverythingReleased();
}

// ソ and 表 end in 0x5C, the byte of "\\": the link is still named after the whole file name and
// works in the program's own folder.
TEST_F(StartupShortcut, JapaneseProgramPathKeepsItsFileNameAndFolder) {
  RegisterStartupShortcut(MainWindow, "C:\\ソフト\\表示.exe", kTitle);
  EXPECT_THAT(Notices(), ElementsAre("スタートアップに登録しました。"));
  const seam::ReadBack back = seam::ReadLink(StartupLink("表示.lnk"));
  ASSERT_TRUE(back.loaded);
  EXPECT_EQ(back.path, "C:\\ソフト\\表示.exe");
  // Cutting at the last 0x5C byte would stop at the trail byte of 表 and give "C:\ソフト\表" as the
  // folder.
  EXPECT_EQ(back.workingDirectory, "C:\\ソフト\\");
}

// An empty directory skips SetWorkingDirectory, while an empty target or description is still
// passed to the link object.
TEST_F(StartupShortcut, SetsOnlyTheGivenFieldsInOrder) {
  const struct {
    const char* target;
    const char* description;
    const char* directory;
    std::vector<std::string> fieldsSet;
  } cases[] = {
      {"D:\\Tools\\Tarnwick.exe", "Tarnwick 2000", "D:\\Tools\\", {"SetPath", "SetDescription", "SetWorkingDirectory"}},
      {"Tarnwick.exe", "Tarnwick 2000", "", {"SetPath", "SetDescription"}},
      {"", "", "", {"SetPath", "SetDescription"}},
  };
  for (const auto& c : cases) {
    FreshRow();
    // CreateShortcut is called directly and needs COM ready, which RegisterStartupShortcut
    // otherwise sees to, so the row supplies the matching pair of calls.
    plat::CoInitialize(nullptr);
    EXPECT_TRUE(CreateShortcut(c.target, StartupLink(), c.description, c.directory)) << c.target;
    plat::CoUninitialize();
    ASSERT_EQ(seam::ShellLinks().size(), 1u);
    EXPECT_EQ(seam::ShellLinks()[0].fieldsSet, c.fieldsSet) << c.target;
    const seam::ReadBack back = seam::ReadLink(StartupLink());
    ASSERT_TRUE(back.loaded) << c.target;
    EXPECT_THAT(back.path, EndsWith(c.target)) << "a relative target is made whole by the link object";
    EXPECT_EQ(back.description, c.description);
    EXPECT_EQ(back.workingDirectory, c.directory);
    EXPECT_EQ(seam::LiveLinkReferences(), 0);
  }
}

TEST_F(StartupShortcut, AnyFileOfTheLinksNameCountsAsRegisteredAndStaysUntouched) {
  // The first content is no link and the second names another program, so the check rests on the
  // file's existence and not on what it holds.
  for (const std::string existing : {"not a shortcut at all", "[ShellLink]\r\nPath=C:\\Other\\other.exe\r\n"}) {
    FreshRow();
    seam::PutFile(StartupLink(), existing);
    RegisterStartupShortcut(MainWindow, kExe, kTitle);
    EXPECT_THAT(Notices(), ElementsAre("すでにスタートアップに登録されています。"));
    EXPECT_EQ(seam::FileBytes(StartupLink()), existing);
    EXPECT_THAT(seam::CallsTo("CoInitialize"), IsEmpty());
    EXPECT_THAT(seam::ShellLinks(), IsEmpty());
    ExpectEverythingReleased();
  }
}

TEST_F(StartupShortcut, SecondUseOnlySaysItIsRegistered) {
  RegisterStartupShortcut(MainWindow, kExe, kTitle);
  const auto firstLink = seam::FileBytes(StartupLink());
  ASSERT_TRUE(firstLink);
  // No FreshRow stands between the two calls, since the second must meet the link the first one
  // saved.
  RegisterStartupShortcut(MainWindow, kExe, kTitle);
  EXPECT_THAT(Notices(), ElementsAre("スタートアップに登録しました。", "すでにスタートアップに登録されています。"));
  EXPECT_EQ(seam::ShellLinks().size(), 1u);
  EXPECT_EQ(seam::FileBytes(StartupLink()), firstLink);
}

TEST_F(StartupShortcut, AFolderOfTheLinksNameIsNoRegistration) {
  // Creates a directory called Tarnwick.lnk where the link would go. A check for the mere
  // existence of the name would take it for a registration.
  seam::EmptyFolder(StartupLink() + "\\");
  // The command goes on; the link object cannot save over a folder, so the error follows.
  EXPECT_THAT(RegisterError(), LocatedIn("src/shellint/StartupShortcut.cpp"));
  ASSERT_EQ(seam::ShellLinks().size(), 1u);
  EXPECT_THAT(seam::CallsTo("IPersistFile::Save"), ElementsAre("IPersistFile::Save(" + StartupLink() + ", 1)"));
  ExpectEverythingReleased();
}

TEST_F(StartupShortcut, EachFailingStepReleasesWhatItHoldsAndSavesNothing) {
  // The rows follow the order in which the steps run, and what must be released grows with it:
  // nothing when CoCreateInstance fails, the IShellLinkA alone when QueryInterface fails, and both
  // interfaces from SetPath on.
  const struct {
    const char* op;
    std::vector<std::string> fieldsSet;  // before the failing step
    std::vector<std::string> releases;
  } cases[] = {
      {"CoCreateInstance", {}, {}},
      {"IShellLinkA::QueryInterface", {}, {"IShellLinkA::Release()"}},
      {"IShellLinkA::SetPath", {}, {"IPersistFile::Release()", "IShellLinkA::Release()"}},
      {"IShellLinkA::SetDescription", {"SetPath"}, {"IPersistFile::Release()", "IShellLinkA::Release()"}},
      {"IShellLinkA::SetWorkingDirectory",
       {"SetPath", "SetDescription"},
       {"IPersistFile::Release()", "IShellLinkA::Release()"}},
      {"IPersistFile::Save",
       {"SetPath", "SetDescription", "SetWorkingDirectory"},
       {"IPersistFile::Release()", "IShellLinkA::Release()"}},
  };
  for (const auto& c : cases) {
    FreshRow();
    const std::string op = c.op;
    // A name with "::" is a method of the watched link object and is failed there; the others are
    // plain functions.
    if (op.find("::") != std::string::npos)
      seam::FailLinkCall(op);
    else
      seam::Fail(op);
    EXPECT_THAT(RegisterError(), LocatedIn("src/shellint/StartupShortcut.cpp")) << c.op;
    EXPECT_THAT(Notices(), IsEmpty()) << c.op;
    // A failure still pending would mean that the step was never reached and the row had proved
    // nothing.
    EXPECT_EQ(seam::PendingFailures(), 0) << c.op;
    if (!seam::ShellLinks().empty()) {
      EXPECT_EQ(seam::ShellLinks()[0].fieldsSet, c.fieldsSet) << c.op;
    }
    // The calls are gathered per interface, so this compares which releases happened and how
    // often, not their order between the two interfaces.
    std::vector<std::string> releases = seam::CallsTo("IPersistFile::Release");
    for (const auto& r : seam::CallsTo("IShellLinkA::Release")) releases.push_back(r);
    EXPECT_EQ(releases, c.releases) << c.op;
    EXPECT_FALSE(seam::FileExists(StartupLink())) << c.op;
    EXPECT_THAT(seam::CallsTo("CoUninitialize"), ElementsAre("CoUninitialize()")) << c.op;
    ExpectEverythingReleased();
  }
}

TEST_F(StartupShortcut, LeavesComAsItFoundIt) {
  // Already initialised by the thread: S_FALSE, which must still be matched.
  ASSERT_EQ(plat::CoInitialize(nullptr), plat::S_OK);
  RegisterStartupShortcut(MainWindow, kExe, kTitle);
  EXPECT_TRUE(seam::FileExists(StartupLink()));
  // The test's own CoInitialize made the depth 1, and the command raises it to 2 and must bring it
  // back. A depth of 0 would mean that the thread's initialisation had been taken away, and 2 that
  // a CoUninitialize was missing.
  EXPECT_EQ(seam::ComInitDepth(), 1);
  plat::CoUninitialize();

  // Not initialised at all: nothing to undo, and the link cannot be made.
  FreshRow();
  seam::Fail<plat::CoInitialize>(1, plat::ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_THAT(RegisterError(), LocatedIn("src/shellint/StartupShortcut.cpp"));
  // Matching a failed CoInitialize would take away an initialisation that belongs to someone else.
  EXPECT_THAT(seam::CallsTo("CoUninitialize"), IsEmpty());
  EXPECT_FALSE(seam::FileExists(StartupLink()));
  ExpectEverythingReleased();
}

TEST_F(StartupShortcut, NoStartupFolderIsALocatedErrorBeforeComIsTouched) {
  std::set<std::string> messages;
  // When the second function fails the item id list already exists, so the release check in this
  // loop also covers freeing it on the error path.
  for (const char* op : {"SHGetSpecialFolderLocation", "SHGetPathFromIDListA"}) {
    FreshRow();
    seam::Fail(op);
    const std::string message = RegisterError();
    EXPECT_THAT(message, LocatedIn("src/shellint/StartupShortcut.cpp")) << op;
    messages.insert(message);
    EXPECT_THAT(seam::CallsTo("CoInitialize"), IsEmpty()) << op;
    ExpectEverythingReleased();
  }
  EXPECT_EQ(messages.size(), 2u) << "each check names its own line";
}

TEST_F(StartupShortcut, TextsBeyondThePathBuffersAreRefusedNotCutShort) {
  const std::string folder = Path("Startup");
  // A link path's length is the folder's, a backslash and "Tarnwick.lnk" (8 + n + 13).
  const std::string base = "C:\\unit\\";
  // The limit is MAX_PATH, 260 with the terminator, so 259 fits. The longest target allowed is 3 +
  // 250 + 6 = 259 bytes, the longest link path 8 + 238 + 13 = 259 units. In the last row ス takes
  // two bytes but one UTF-16 unit: 8 + 237 + 2 + 13 = 260 bytes are only 259 units, and the link
  // path is measured in units.
  const struct {
    const char* what;
    std::string startup;
    std::string exe;
    std::string title;
    bool fits;
  } cases[] = {
      {"target of 259 bytes", folder, "D:\\" + std::string(250, 'd') + "\\T.exe", kTitle, true},
      {"target of 260 bytes", folder, "D:\\" + std::string(251, 'd') + "\\T.exe", kTitle, false},
      {"description of 259 bytes", folder, kExe, std::string(259, 'd'), true},
      {"description of 260 bytes", folder, kExe, std::string(260, 'd'), false},
      {"link path of 259 units", base + std::string(238, 's'), kExe, kTitle, true},
      {"link path of 260 units", base + std::string(239, 's'), kExe, kTitle, false},
      {"link path of 260 bytes in 259 units", base + std::string(237, 's') + "ス", kExe, kTitle, true},
  };
  for (const auto& c : cases) {
    FreshRow();
    SetStartupFolder(c.startup);
    // The name depends on the row: the long targets end in T.exe and give T.lnk, not the default
    // name of StartupLink.
    const std::string link = c.startup + "\\" + StartupLinkName(c.exe);
    const std::string error = RegisterError(c.exe, c.title);
    if (c.fits) {
      EXPECT_EQ(error, "") << c.what;
      ASSERT_EQ(seam::ShellLinks().size(), 1u) << c.what;
      const seam::ReadBack back = seam::ReadLink(link);
      ASSERT_TRUE(back.loaded) << c.what;
      EXPECT_EQ(back.path, c.exe) << c.what;
      EXPECT_EQ(back.description, c.title) << c.what;
      // Several rows share one Startup folder and a refused row expects its folder to be empty, so
      // a saved link is taken away again.
      seam::RemoveFile(link);
    } else {
      EXPECT_THAT(error, LocatedIn("src/shellint/StartupShortcut.cpp")) << c.what;
      // The lengths are checked before a link object is made, so a refused text leaves no
      // half-filled link behind.
      EXPECT_THAT(seam::ShellLinks(), IsEmpty()) << c.what;
      EXPECT_THAT(seam::ListFiles(c.startup + "\\"), IsEmpty()) << c.what;
    }
    ExpectEverythingReleased();
  }
}

}  // namespace
