/*
 * Checks the command that puts a shortcut to the program into the user's startup folder. It finds
 * the folder, derives the link's name from the program file, stops with a notice if such a file
 * exists, and otherwise starts COM, fills a shell link and saves it. The tests read the faked
 * platform's record of calls, links and files. Most of them also check that COM references, item
 * lists and COM initialisations are back at the expected level, both after success and after a
 * failure at some step.
 */
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "unit/Located.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeUser.h"
#include "shellint/StartupShortcut.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The handle belongs to no real window; it has to be recognisable in the recorded calls.
const plat::HWND kMainWindow = reinterpret_cast<plat::HWND>(0x1234);
const std::string kExe = "D:\\Tools\\Tarnwick.exe";
const std::string kTitle = "Tarnwick 2000";

std::string StartupLink(const std::string& name = "Tarnwick.lnk") {
  return fake::SpecialFolderPath(plat::CSIDL_STARTUP) + "\\" + name;
}

// The located error's message, or "" when nothing was raised.
std::string RegisterError(const std::string& exe = kExe, const std::string& title = kTitle) {
  // Just the library's Exception is caught, so an error of another kind still fails the test that
  // called this.
  try {
    RegisterStartupShortcut(kMainWindow, exe, title);
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

// COM and shell calls in order, without the file, text and window calls around them.
std::vector<std::string> ShellCalls() {
  // No recorded name can begin with two of these prefixes, so a call is listed once at most.
  std::vector<std::string> out;
  for (const auto& c : fake::Calls())
    for (const char* prefix : {"SH", "Co", "IShellLinkA::", "IPersistFile::"})
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

// The texts of the message boxes shown, each checked for the plain notice's caption and button.
std::vector<std::string> Notices() {
  std::vector<std::string> texts;
  for (const auto& box : fake::MessageBoxes()) {
    EXPECT_EQ(box.caption, kTitle);
    EXPECT_EQ(box.type, plat::MB_OK);
    texts.push_back(box.text);
  }
  return texts;
}

class StartupShortcut : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Application->SetTitle(kTitle);
  }
  // A fresh platform and application for the next row of a table.
  void FreshRow() {
    delete Application;  // its windows go before the fake is reset
    fake::Reset();
    Application = new TApplication(nullptr);
    Application->SetTitle(kTitle);
  }
  // The depth of 0 holds where the test has not initialised COM itself, or has undone it before.
  void ExpectEverythingReleased() {
    EXPECT_EQ(fake::LiveComReferences(), 0);
    EXPECT_EQ(fake::LiveItemIdLists(), 0);
    EXPECT_EQ(fake::ComInitDepth(), 0);
  }
};

// The name starts after the last backslash or the drive colon, and its extension at the last dot
// within it. So the dot in "v1.2" is left alone, and a file without an extension just gets ".lnk".
// A byte 0x5C counts as a backslash only when it is not the second half of a kanji or kana.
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
  for (const auto& c : cases) EXPECT_EQ(StartupLinkName(c.exe), c.link) << c.exe;
}

TEST_F(StartupShortcut, SavesTheLinkWithTheThreeFieldsAndReleasesEverything) {
  fake::SetSpecialFolderPath(plat::CSIDL_STARTUP, "C:\\ユーザー\\スタートアップ");
  RegisterStartupShortcut(kMainWindow, kExe, kTitle);
  EXPECT_THAT(Notices(), ElementsAre("スタートアップに登録しました。"));

  const std::string link = "C:\\ユーザー\\スタートアップ\\Tarnwick.lnk";
  // The order carries the rules. The item list is freed before COM is started, the fields are set
  // before the save, the file interface is released before the link it came from, and COM is
  // closed last, when no reference is left.
  EXPECT_THAT(ShellCalls(), ElementsAre("SHGetSpecialFolderLocation(" + fake::Hwnd(kMainWindow) + ", 7)", "SHGetPathFromIDListA(item list)",
                                        "CoTaskMemFree(item list)", "CoInitialize((null))",
                                        "CoCreateInstance(CLSID_ShellLink, (null), 1, IID_IShellLinkA)",
                                        "IShellLinkA::QueryInterface(IID_IPersistFile)",
                                        "IShellLinkA::SetPath(D:\\Tools\\Tarnwick.exe)",
                                        "IShellLinkA::SetDescription(Tarnwick 2000)",
                                        "IShellLinkA::SetWorkingDirectory(D:\\Tools\\)",
                                        "IPersistFile::Save(" + link + ", 1)", "IPersistFile::Release()",
                                        "IShellLinkA::Release()", "CoUninitialize()"));
  ASSERT_EQ(fake::ShellLinks().size(), 1u);
  const auto& saved = fake::ShellLinks()[0];
  // The save takes the path in UTF-16, so the Japanese folder name has to be converted from the
  // system's code page first.
  EXPECT_THAT(saved.savedAs, ElementsAre(u"C:\\ユーザー\\スタートアップ\\Tarnwick.lnk"));
  EXPECT_EQ(saved.remember, plat::TRUE);
  EXPECT_TRUE(fake::FileExists(link));
  ExpectEverythingReleased();
}

// ソ and 表 end in 0x5C, the byte of "\\": the link is still named after the whole file name and
// works in the program's own folder.
TEST_F(StartupShortcut, JapaneseProgramPathKeepsItsFileNameAndFolder) {
  RegisterStartupShortcut(kMainWindow, "C:\\ソフト\\表示.exe", kTitle);
  EXPECT_THAT(Notices(), ElementsAre("スタートアップに登録しました。"));
  ASSERT_EQ(fake::ShellLinks().size(), 1u);
  const auto& saved = fake::ShellLinks()[0];
  EXPECT_EQ(saved.path, "C:\\ソフト\\表示.exe");
  EXPECT_EQ(saved.workingDirectory, "C:\\ソフト\\");
  EXPECT_TRUE(fake::FileExists(StartupLink("表示.lnk")));
}

// An empty directory leaves the working directory unset, with no call made for it. Target and
// description are passed on even when they are empty.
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
    // CreateShortcut is called here without the command around it, so the test has to initialise
    // COM for it and undo that itself.
    plat::CoInitialize(nullptr);
    EXPECT_TRUE(CreateShortcut(c.target, StartupLink(), c.description, c.directory)) << c.target;
    plat::CoUninitialize();
    ASSERT_EQ(fake::ShellLinks().size(), 1u);
    const auto& saved = fake::ShellLinks()[0];
    EXPECT_EQ(saved.fieldsSet, c.fieldsSet) << c.target;
    EXPECT_EQ(saved.path, c.target);
    EXPECT_EQ(saved.description, c.description);
    EXPECT_EQ(saved.workingDirectory, c.directory);
    EXPECT_EQ(fake::LiveComReferences(), 0);
  }
}

// What the file holds does not matter, not even a link to another program: its name alone decides.
// The command then ends before COM is started and leaves the bytes as they were.
TEST_F(StartupShortcut, AnyFileOfTheLinksNameCountsAsRegisteredAndStaysUntouched) {
  for (const std::string existing : {"not a shortcut at all", "[ShellLink]\r\nPath=C:\\Other\\other.exe\r\n"}) {
    FreshRow();
    fake::PutFile(StartupLink(), existing);
    RegisterStartupShortcut(kMainWindow, kExe, kTitle);
    EXPECT_THAT(Notices(), ElementsAre("すでにスタートアップに登録されています。"));
    EXPECT_EQ(fake::FileBytes(StartupLink()), existing);
    EXPECT_THAT(fake::CallsTo("CoInitialize"), IsEmpty());
    EXPECT_THAT(fake::ShellLinks(), IsEmpty());
    ExpectEverythingReleased();
  }
}

TEST_F(StartupShortcut, SecondUseOnlySaysItIsRegistered) {
  RegisterStartupShortcut(kMainWindow, kExe, kTitle);
  // The bytes are kept so that a rewritten link would show, even though its name stays the same.
  const auto firstLink = fake::FileBytes(StartupLink());
  RegisterStartupShortcut(kMainWindow, kExe, kTitle);
  EXPECT_THAT(Notices(), ElementsAre("スタートアップに登録しました。", "すでにスタートアップに登録されています。"));
  EXPECT_EQ(fake::ShellLinks().size(), 1u);
  EXPECT_EQ(fake::FileBytes(StartupLink()), firstLink);
}

TEST_F(StartupShortcut, AFolderOfTheLinksNameIsNoRegistration) {
  fake::AddDirectory(StartupLink());
  // The command goes on; the link object cannot save over a folder, so the error follows.
  EXPECT_THAT(RegisterError(), LocatedIn("src/shellint/StartupShortcut.cpp"));
  // The link object was made and a save was tried, which shows that the folder was not taken for
  // an existing registration.
  ASSERT_EQ(fake::ShellLinks().size(), 1u);
  EXPECT_THAT(fake::CallsTo("IPersistFile::Save"), ElementsAre("IPersistFile::Save(" + StartupLink() + ", 1)"));
  ExpectEverythingReleased();
}

// The steps fail one at a time, in the order the command takes them. The releases grow with what
// was obtained so far: nothing without a link object, the link alone when its file interface is
// refused, and both from then on.
TEST_F(StartupShortcut, EachFailingStepReleasesWhatItHoldsAndSavesNothing) {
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
    fake::FailCall(c.op);
    EXPECT_THAT(RegisterError(), LocatedIn("src/shellint/StartupShortcut.cpp")) << c.op;
    EXPECT_THAT(Notices(), IsEmpty()) << c.op;
    // When creation itself fails there may be no link to look at.
    if (!fake::ShellLinks().empty()) {
      EXPECT_EQ(fake::ShellLinks()[0].fieldsSet, c.fieldsSet) << c.op;
      EXPECT_THAT(fake::ShellLinks()[0].savedAs, IsEmpty()) << c.op;
    }
    // The two kinds of release are gathered one after the other, so this compares how many there
    // were of each. Their order in time is covered by the full list of calls in the test of a
    // successful save.
    std::vector<std::string> releases = fake::CallsTo("IPersistFile::Release");
    for (const auto& r : fake::CallsTo("IShellLinkA::Release")) releases.push_back(r);
    EXPECT_EQ(releases, c.releases) << c.op;
    EXPECT_FALSE(fake::FileExists(StartupLink())) << c.op;
    // COM was started in all these rows, so it has to be closed exactly once, wherever the failure
    // came.
    EXPECT_THAT(fake::CallsTo("CoUninitialize"), ElementsAre("CoUninitialize()")) << c.op;
    ExpectEverythingReleased();
  }
}

TEST_F(StartupShortcut, LeavesComAsItFoundIt) {
  // Already initialised by the thread: S_FALSE, which must still be matched.
  ASSERT_EQ(plat::CoInitialize(nullptr), plat::S_OK);
  RegisterStartupShortcut(kMainWindow, kExe, kTitle);
  EXPECT_TRUE(fake::FileExists(StartupLink()));
  // The one level left is the test's own, so the command has undone its own start and no more.
  EXPECT_EQ(fake::ComInitDepth(), 1);
  plat::CoUninitialize();

  // Not initialised at all: nothing to undo, and the link cannot be made.
  FreshRow();
  fake::FailCall("CoInitialize");
  EXPECT_THAT(RegisterError(), LocatedIn("src/shellint/StartupShortcut.cpp"));
  // A failed start must not be matched by a close, which would take away a level that belongs to
  // someone else.
  EXPECT_THAT(fake::CallsTo("CoUninitialize"), IsEmpty());
  EXPECT_FALSE(fake::FileExists(StartupLink()));
  ExpectEverythingReleased();
}

// The folder is looked up in two steps, and a failure of either ends the command before COM is
// started. When the second step fails, the item list from the first is already held and still has
// to be freed.
TEST_F(StartupShortcut, NoStartupFolderIsALocatedErrorBeforeComIsTouched) {
  std::set<std::string> messages;
  for (const char* op : {"SHGetSpecialFolderLocation", "SHGetPathFromIDListA"}) {
    FreshRow();
    fake::FailCall(op);
    const std::string message = RegisterError();
    EXPECT_THAT(message, LocatedIn("src/shellint/StartupShortcut.cpp")) << op;
    messages.insert(message);
    EXPECT_THAT(fake::CallsTo("CoInitialize"), IsEmpty()) << op;
    ExpectEverythingReleased();
  }
  // Two different messages in the set mean that the two failures can be told apart.
  EXPECT_EQ(messages.size(), 2u) << "each check names its own line";
}

// The limit is 259 characters and a closing zero. The first target has 3 + 250 + 6 = 259 bytes and
// fits; one more is refused. The link path adds 13 for the backslash and file name: 3 + 243 + 13 =
// 259. It is measured in UTF-16 units, so in the last row a kana of two bytes counts as one, and
// 260 bytes still fit.
TEST_F(StartupShortcut, TextsBeyondThePathBuffersAreRefusedNotCutShort) {
  const std::string folder = fake::SpecialFolderPath(plat::CSIDL_STARTUP);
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
      {"link path of 259 units", "C:\\" + std::string(243, 's'), kExe, kTitle, true},
      {"link path of 260 units", "C:\\" + std::string(244, 's'), kExe, kTitle, false},
      {"link path of 260 bytes in 259 units", "C:\\" + std::string(242, 's') + "ス", kExe, kTitle, true},
  };
  // A text that is too long is refused before a link object is made, so no shortcut with a cut
  // path can reach the disk.
  for (const auto& c : cases) {
    FreshRow();
    fake::SetSpecialFolderPath(plat::CSIDL_STARTUP, c.startup);
    const std::string link = c.startup + "\\" + StartupLinkName(c.exe);
    const std::string error = RegisterError(c.exe, c.title);
    if (c.fits) {
      EXPECT_EQ(error, "") << c.what;
      ASSERT_EQ(fake::ShellLinks().size(), 1u) << c.what;
      EXPECT_EQ(fake::ShellLinks()[0].path, c.exe) << c.what;
      EXPECT_EQ(fake::ShellLinks()[0].description, c.title) << c.what;
      EXPECT_TRUE(fake::FileExists(link)) << c.what;
    } else {
      EXPECT_THAT(error, LocatedIn("src/shellint/StartupShortcut.cpp")) << c.what;
      EXPECT_THAT(fake::ShellLinks(), IsEmpty()) << c.what;
      EXPECT_THAT(fake::ListFiles(), IsEmpty()) << c.what;
    }
    ExpectEverythingReleased();
  }
}

}  // namespace
