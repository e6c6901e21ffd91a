// The sequences that once lost the user's bytes, damaged the boot file or left the loader armed,
// each a row: what the user and the system do across starts of the program, what the boot file
// holds at the end, and every message the user saw. Between the steps the boot file is always a
// whole file, and no scratch copy is left beside it.
#include <cctype>
#include <functional>

#include "classlib/IniFiles.h"
#include "platform/NamedObjects.h"
#include "platform/Platform.h"
#include "unit/Replaced.h"
#include "unit/shell/MainFormFixture.h"

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

const std::string kWinntKey = "multi(0)disk(0)rdisk(0)partition(2)\\WINNT";
const std::string kXpKey = "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS";
const std::string kChooseWin2000 = "再起動:Windows 2000";
const std::string kConfirm = "Windows 2000を起動します。よろしいですか。";
const std::string kAlreadyRunning = "Tarnwick 2000 は既に常駐しています。";
const std::string kBootScratch = R"(C:\Boot.Ini.tarnwick.tmp)";
const std::string kReplayScratch = kToolsFolder + "Boot.Ini.replay.tmp";

// The sample file as the change to the Windows 2000 entry leaves it.
const std::string kChanged =
    Replaced(Replaced(kThreeEntries, "timeout=30", "timeout=0"), "default=" + kXpKey, "default=" + kWinntKey);
const std::string kLastEntryDeleted = Replaced(kThreeEntries, "C:\\=\"Microsoft Windows\"\r\n", "");

class RestoreSequenceTest : public MainFormTest {
 public:
  TMainForm* form = nullptr;
  using MainFormTest::NewApplication;

  void TearDown() override {
    MainFormTest::TearDown();
    seam::ReleaseNamedObjects();
    seam::RemoveFolder(kBootScratch);
    seam::RemoveFolder(kReplayScratch);
  }

  void Begin(const std::string& bootFile) {
    seam::PutFile(kBootIni, bootFile);
    seam::PutFile(kMaster, bootFile);
    form = Start();
  }
  // The user's choice of the Windows 2000 entry, answered OK or Cancel. The seam's restart only
  // succeeds, and no end of the session follows: a choice with OK leaves the change pending, as a
  // refused restart does.
  void Choose(int answer) {
    seam::AnswerMessageBoxes(answer);
    Pick(form, kChooseWin2000);
  }
  void Restart() { form = StartAgain(); }
  void Undo() { Pick(form, ::Texts().UndoItem); }
  static void Edit(const std::string& bytes) { seam::PutFile(kBootIni, bytes); }
  static void EditValue(const char* key, const std::string& value) {
    TIniFile(kBootIni).WriteString("boot loader", key, value);
  }

  // The boot file is one whole file the row knows, and nothing of ours is left beside it.
  static void ExpectWhole(const std::vector<std::string>& wholeFiles) {
    const auto boot = seam::FileBytes(kBootIni);
    ASSERT_TRUE(boot.has_value()) << "the boot file is missing";
    EXPECT_THAT(wholeFiles, ::testing::Contains(*boot)) << "the boot file is not a whole file: " << *boot;
    for (const auto& path : seam::ListFiles("C:\\"))
      EXPECT_NE(Upper(path).rfind("C:\\BOOT.INI.", 0), 0u) << path << " left beside the boot file";
  }
};

struct Sequence {
  const char* name;
  std::string before;                               // the boot file at the first start
  std::function<void(RestoreSequenceTest&)> steps;  // from the first start on
  std::string bootAfter;
  std::vector<std::string> messages;  // every box after the first start, in order
};

void PrintTo(const Sequence& row, std::ostream* out) { *out << row.name; }

const std::string kTimeout0ByHand = Replaced(kThreeEntries, "timeout=30", "timeout=0");
const std::string kTimeout0AndDefaultByHand = Replaced(kTimeout0ByHand, "default=" + kXpKey, "default=C:\\");
const std::string kStartsWithTimeout0 = kTimeout0ByHand;
const std::string kAdded = "C:\\WIN98=\"Added by hand\"\r\n";

std::vector<Sequence> Sequences() {
  using T = RestoreSequenceTest;
  return {
      {"1. cancel, then timeout=0 and another default by hand",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDCANCEL);
         t.Edit(kTimeout0AndDefaultByHand);
         t.Restart();
       },
       kTimeout0AndDefaultByHand,
       {kConfirm}},
      {"1. cancel, then timeout=0 alone by hand",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDCANCEL);
         t.Edit(kTimeout0ByHand);
         t.Restart();
       },
       kTimeout0ByHand,
       {kConfirm}},
      {"1. the file had timeout=0 already: cancel, then a line added",
       kStartsWithTimeout0,
       [](T& t) {
         t.Choose(plat::IDCANCEL);
         t.Edit(kStartsWithTimeout0 + kAdded);
         t.Restart();
       },
       kStartsWithTimeout0 + kAdded,
       {"Windows 2000を起動します。よろしいですか。"}},
      {"2. cancel, then the last entry deleted by hand",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDCANCEL);
         t.Edit(kLastEntryDeleted);
         t.Restart();
       },
       kLastEntryDeleted,
       {kConfirm}},
      {"2. a change undone by hand, then the last entry deleted",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         t.Edit(kThreeEntries);
         t.Edit(kLastEntryDeleted);
         t.Restart();
       },
       kLastEntryDeleted,
       {kConfirm}},
      {"3. the change's profile write cut short",
       kThreeEntries,
       [](T& t) {
         seam::CutShort<plat::WritePrivateProfileStringA>(2, plat::ERROR_ACCESS_DENIED);
         t.Choose(plat::IDOK);
         EXPECT_EQ(seam::PendingFailures(), 0);
         T::ExpectWhole({kThreeEntries});
         t.Restart();
       },
       kThreeEntries,
       {kConfirm, "C:\\Boot.Ini に書き込めません."}},
      {"3. the copy back cut short",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         seam::CutShort<plat::CopyFileA>(1, plat::ERROR_ACCESS_DENIED);
         t.Restart();
         EXPECT_EQ(seam::PendingFailures(), 0);
         T::ExpectWhole({kChanged});
         t.Restart();
       },
       kThreeEntries,
       {kConfirm, "バックアップファイル(C:\\Boot.Ini)の作成に失敗しました。."}},
      {"4. a first write that breaks off, then another choice",
       kThreeEntries,
       [](T& t) {
         seam::CutShort<plat::WritePrivateProfileStringA>(1, plat::ERROR_ACCESS_DENIED);
         t.Choose(plat::IDOK);
         T::ExpectWhole({kThreeEntries});
         EXPECT_FALSE(seam::FileExists(kRestore));
         t.Choose(plat::IDOK);
         EXPECT_EQ(seam::FileBytes(kRestore), kThreeEntries);
         t.Restart();
       },
       kThreeEntries,
       {kConfirm, "C:\\Boot.Ini に書き込めません.", kConfirm}},
      {"5. a restore copy that could not be deleted, then a hand edit",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         seam::Fail<plat::DeleteFileA>();
         t.Restart();
         EXPECT_EQ(seam::PendingFailures(), 0);
         T::ExpectWhole({kThreeEntries});
         t.Edit(kTimeout0ByHand);
         t.Restart();
       },
       kTimeout0ByHand,
       {kConfirm, "located"}},
      {"6. only timeout edited after a change",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         t.EditValue("timeout", "10");
         t.Restart();
       },
       Replaced(kThreeEntries, "timeout=30", "timeout=10"),
       {kConfirm, "C:\\Boot.Ini は変更後に編集されていたため、default だけを元に戻しました。"}},
      {"7. the scratch name beside the boot file held by a folder",
       kThreeEntries,
       [](T& t) {
         seam::MakeFolder(kBootScratch);
         t.Choose(plat::IDOK);
         T::ExpectWhole({kChanged});
         t.Restart();
       },
       kThreeEntries,
       {kConfirm}},
      {"7. the earlier scratch name in the program's folder held by a folder",
       kThreeEntries,
       [](T& t) {
         seam::MakeFolder(kReplayScratch);
         t.Choose(plat::IDOK);
         t.Edit(kChanged + kAdded);
         t.Restart();
       },
       kThreeEntries + kAdded,
       {kConfirm, "C:\\Boot.Ini は変更後に編集されていたため、timeout と default だけを元に戻しました。"}},
      {"7. the program's folder read-only at the next starts",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         // Nothing deleted or written there: neither the copy nor its record goes.
         seam::FailAlways<plat::DeleteFileA>();
         seam::FailAlways<plat::WriteFile>();
         t.Restart();
         T::ExpectWhole({kThreeEntries});
         t.Restart();
       },
       kThreeEntries,
       {kConfirm, "located", "located"}},
      {"8. a second session's start of the running installation",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         seam::HoldNamedObject("Global\\Tarnwick2000.Resident");
         seam::HoldNamedObject(InstallationObjectName(kExe));
         StartTarnwick();  // the other session's process: the running copy's form stays
         T::ExpectWhole({kChanged});
         EXPECT_TRUE(seam::FileExists(kRestore));
         t.Undo();
       },
       kThreeEntries,
       {kConfirm, kAlreadyRunning, "C:\\Boot.Ini を元に戻しました。"}},
      {"9. another installation resident first after the restart",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         seam::HoldNamedObject("Global\\Tarnwick2000.Resident");
         seam::HoldNamedObject(InstallationObjectName(R"(E:\Other\tarnwick.exe)"));
         T::NewApplication();
         RunTarnwick();
         EXPECT_EQ(MainForm, nullptr) << "the second copy made its window";
       },
       kThreeEntries,
       {kConfirm, kAlreadyRunning}},
  };
}

class RestoreSequences : public RestoreSequenceTest, public ::testing::WithParamInterface<Sequence> {};

}  // namespace

TEST_P(RestoreSequences, KeepTheUsersBytesAndNeverLeaveAPart) {
  const Sequence& row = GetParam();
  Begin(row.before);
  ASSERT_THAT(NewTexts(), IsEmpty());
  row.steps(*this);
  ExpectWhole({row.bootAfter});
  EXPECT_EQ(seam::FileBytes(kBootIni), row.bootAfter);
  const auto messages = NewTexts();
  ASSERT_EQ(messages.size(), row.messages.size()) << ::testing::PrintToString(messages);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (row.messages[i] == "located") {
      EXPECT_THAT(messages[i], LocatedIn("src/boot/BootFile.cpp"));
    } else {
      EXPECT_EQ(messages[i], row.messages[i]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Each, RestoreSequences, ::testing::ValuesIn(Sequences()), [](const auto& info) {
  std::string name;
  for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});
