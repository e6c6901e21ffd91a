// Every text that a layer below the shell shows is the handed-down table's: the program's tables,
// chosen by the code page, and a table of its own that no layer could hold a copy of.
#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "boot/BootConfig.h"
#include "boot/BootFile.h"
#include "classlib/Dialogs.h"
#include "classlib/IniFiles.h"
#include "classlib/LibraryTexts.h"
#include "classlib/SysUtils.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "shell/MainIcon.h"
#include "shell/Texts.h"
#include "shellint/ShellOpen.h"
#include "shellint/StartupShortcut.h"
#include "tray/TrayIcon.h"
#include "unit/Located.h"
#include "unit/SeamFixture.h"
#include "version/AVerInfo.h"

namespace {

// In a folder that is not there, so that no copy can be made beside it.
const std::string kExe = R"(C:\unit\no such folder\Tarnwick.exe)";

// No program table holds these texts, so a layer with its own copy of a Japanese or English text
// fails here even if it passes that language's row. The %s places stay because callers fill them:
// WriteError for C:\x.ini becomes "<write C:\x.ini>", and ValueNotRead takes the section, then the
// key.
const TLibraryTexts kMarkers = {
    .FontName = "<font>",
    .FontCharset = 77,
    .ErrorCaption = "<error>",
    .WriteError = "<write %s>",
    .TrayError = "<tray>",
    .VerInfoOwnerError = "<owner>",
    .BackupFailed = "<backup %s>",
    .ValueNotRead = "<value %s %s>",
    .Registered = "<registered>",
    .AlreadyRegistered = "<already>",
    .DownloadFailed = "<download>",
};

struct Table {
  const char* name;
  plat::UINT codePage;  // 0: handed down directly, not through the language choice
  // The expected texts in each case. With a code page, the language choice has to arrive at this
  // table by itself.
  const TLibraryTexts* texts;
};

void PrintTo(const Table& table, std::ostream* out) { *out << table.name; }

// A row that showed no box yields "(no box)", which fails as a readable difference instead of
// reading the back of an empty list.
std::string LastBox(const char* part) {
  if (seam::MessageBoxes().empty()) return "(no box)";
  const auto& box = seam::MessageBoxes().back();
  return std::string(part) == "caption" ? box.caption : box.text;
}

class LibraryTexts_Shown : public SeamAppTest, public ::testing::WithParamInterface<Table> {
 protected:
  void SetUp() override {
    SeamAppTest::SetUp();
    Startup = Path("Startup");
    // Has to be empty for the "shortcut made" row, which expects to be the first to register.
    seam::EmptyFolder(Startup + "\\");
    // Captures nothing, since Startup is static. The copy adds no terminator, so it is set by
    // hand, and the path with it has to fit the caller's MAX_PATH buffer.
    FStartup = seam::Answer<plat::SHGetPathFromIDListA>([](const plat::ITEMIDLIST*, plat::LPSTR path) {
      Startup.copy(path, Startup.size());
      path[Startup.size()] = 0;
      return plat::TRUE;
    });
    // Saved because the "entry without a value" row overwrites this file.
    BootIni = seam::FileBytes(BootIniPath);
    if (GetParam().codePage) {
      // The page has to be answered before ChooseLanguage() asks for it.
      FPage = seam::AnswerAnsiCodePage(GetParam().codePage);
      ChooseLanguage();
    } else {
      SetLibraryTexts(*GetParam().texts);
    }
  }
  void TearDown() override {
    if (BootIni)
      seam::PutFile(BootIniPath, *BootIni);
    else
      seam::RemoveFile(BootIniPath);
    SeamAppTest::TearDown();
    ChooseLanguage();  // the Japanese system again, for the tests that follow
  }
  static inline std::string Startup;  // the Startup folder the shell names, one of the test's own
  // Empty when there was no boot file before the test; TearDown then removes the one a row made.
  std::optional<std::string> BootIni;
  seam::Scope FPage, FStartup;
};

}  // namespace

TEST_P(LibraryTexts_Shown, EveryTextComesFromTheTable) {
  const TLibraryTexts& t = *GetParam().texts;
  struct Row {
    const char* what;
    // Runs only when the loop below reaches the row, so a failure set up in one row cannot meet
    // the call of another. Errors that are raised come back through ErrorOf, those shown in a box
    // through LastBox.
    std::function<std::string()> shown;
    std::string expected;
  };
  const Row rows[] = {
      {"font name",
       [] {
         TFormFont font;
         SetLanguageFont(font);
         return font.Name;
       },
       t.FontName},
      {"font charset",
       [] {
         TFormFont font;
         SetLanguageFont(font);
         return std::to_string(font.Charset);
       },
       std::to_string(t.FontCharset)},
      {"error caption",
       [] {
         MessageDlg("x", mtError, {mbOK}, 0);
         return LastBox("caption");
       },
       t.ErrorCaption},
      {"refused write",
       [] {
         seam::Fail<plat::WritePrivateProfileStringA>();
         return ErrorOf([] { TIniFile(R"(C:\x.ini)").WriteString("s", "k", "v"); });
       },
       Format(t.WriteError, std::string(R"(C:\x.ini)"))},
      {"refused icon",
       [] {
         // Owned, so that the shared callback window goes with it and later tests make their own.
         TComponent owner(nullptr);
         auto* icon = new TTrayIcon(&owner);
         LoadMainIcon(icon->Icon());
         // Set once the icon is made and loaded, so that it meets the add that SetVisible makes.
         seam::Fail<plat::Shell_NotifyIconA>();
         return ErrorOf([&] { icon->SetVisible(true); });
       },
       t.TrayError},
      {"version info not on a form",
       [] {
         // An owner that is a component but no form is what brings the error out.
         TComponent plain(nullptr);
         return ErrorOf([&] { (new TAVerInfo(&plain))->SetShowVer(true); });
       },
       t.VerInfoOwnerError},
      {"master backup not made", [] { return ErrorOf([] { TBootFile(kExe).TakeMasterBackupIfMissing(); }); },
       Format(t.BackupFailed, std::string(R"(C:\unit\no such folder\Boot.Ini.master.bak)"))},
      {"entry without a value",
       [] {
         // Only E0 exists, so asking for E9 fails; the marker table then gives "<value operating
         // systems E9>".
         seam::PutFile(BootIniPath, "[operating systems]\r\nE0=\"Zero\"\r\n");
         return ErrorOf([] { TBootFile(kExe).ReadEntryName("E9"); });
       },
       Format(t.ValueNotRead, OperatingSystemsSection, std::string("E9"))},
      {"shortcut made",
       [] {
         RegisterStartupShortcut(nullptr, kExe, "Tarnwick 2000");
         return LastBox("text");
       },
       t.Registered},
      {"shortcut there already",
       [] {
         // Relies on the shortcut the row before has made, so these two rows have to keep their
         // order.
         RegisterStartupShortcut(nullptr, kExe, "Tarnwick 2000");
         return LastBox("text");
       },
       t.AlreadyRegistered},
      {"download page not opened",
       [] {
         seam::Fail<plat::ShellExecuteA>();
         OpenDownloadPage(Application->Handle());
         return LastBox("text");
       },
       t.DownloadFailed},
  };
  // EXPECT_EQ lets the remaining rows run after a mismatch, and row.what tells which text was
  // wrong.
  for (const Row& row : rows) EXPECT_EQ(row.shown(), row.expected) << row.what;
}

// The first two tables go through the code page and so test the choice as well; the 0 of Markers
// hands its table over directly, as no code page leads to it.
INSTANTIATE_TEST_SUITE_P(Tables, LibraryTexts_Shown,
                         ::testing::Values(Table{"Japanese", 932, &JapaneseTexts.Library},
                                           Table{"English", 1252, &EnglishTexts.Library},
                                           Table{"Markers", 0, &kMarkers}),
                         [](const auto& info) { return std::string(info.param.name); });
