// The sequences that once lost the user's bytes, damaged the boot file or left the loader armed,
// each a row: what the user and the system do across starts of the program, what the boot file
// holds at the end, and every message the user saw. Between the steps the boot file is always a
// whole file, and no scratch copy is left beside it.
#include <cctype>
#include <functional>
#include <utility>

#include "boot/BootFile.h"
#include "classlib/IniFiles.h"
#include "platform/NamedObjects.h"
#include "platform/Platform.h"
#include "unit/Replaced.h"
#include "unit/shell/MainFormFixture.h"

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which the
// bytes of Japanese text can be where char is signed. File names are compared in upper case since
// Windows ignores their case.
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
const std::string kOtherFolder = R"(C:\Other\)";  // another installation's
const std::string kOtherExe = kOtherFolder + "tarnwick.exe";

// The sample file as the change to the Windows 2000 entry leaves it.
const std::string kChanged =
    Replaced(Replaced(kThreeEntries, "timeout=30", "timeout=0"), "default=" + kXpKey, "default=" + kWinntKey);
const std::string kLastEntryDeleted = Replaced(kThreeEntries, "C:\\=\"Microsoft Windows\"\r\n", "");

// The steps of a row are lambdas outside the class, so the helpers they call have to be public;
// the using lines open up two of the base's helpers for them.
class RestoreSequenceTest : public MainFormTest {
 public:
  // The window of the latest start made through Begin, Restart or RestartAs. NewApplication()
  // followed by RunTarnwick() does not update it, so a step must not use it after those two until
  // the next Restart.
  TMainForm* form = nullptr;
  using MainFormTest::NewApplication;
  using MainFormTest::RefuseIconAdd;
  // How the boxes are answered, and what else a row sets until it ends.
  seam::Scope boxes, row;
  // The icon's menu as its next opening shows it.
  std::vector<std::string> MenuAsOpened() {
    // The handler is called directly, as the opening of the menu would do, because it brings the
    // items up to date. VisibleMenu alone would read the state from before.
    form->IconRBPopup->OnPopup(form->IconRBPopup);
    return VisibleMenu(form);
  }

  // Rows leave things behind that would change the next one: held object names make a start
  // believe that another copy is resident, and a folder at a scratch name blocks the file of that
  // name.
  void TearDown() override {
    MainFormTest::TearDown();
    seam::ReleaseNamedObjects();
    seam::RemoveFolder(kBootScratch);
    seam::RemoveFolder(kReplayScratch);
    seam::EmptyFolder(kOtherFolder);
    // A row that failed may leave a file beside the boot file: not the next row's fault.
    for (const auto& path : seam::ListFiles("C:\\"))
      if (Upper(path).rfind("C:\\BOOT.INI.", 0) == 0) seam::RemoveFile(path);
  }

  // The master is put down with the same bytes, so the first start has no backup to announce and
  // the row's messages begin with those of its own steps.
  void Begin(const std::string& bootFile) {
    seam::PutFile(kBootIni, bootFile);
    seam::PutFile(kMaster, bootFile);
    form = Start();
  }
  // The user's choice of the Windows 2000 entry, answered OK or Cancel. The seam's restart only
  // succeeds, and no end of the session follows: a choice with OK leaves the change pending, as a
  // refused restart does.
  void Choose(int answer) {
    // The scope is kept in the fixture so that the answer outlasts this call and also serves the
    // boxes that later steps bring up.
    boxes = seam::AnswerMessageBoxes(answer);
    Pick(form, kChooseWin2000);
  }
  void Restart() { form = StartAgain(); }
  void Undo() { Pick(form, ::Texts().UndoItem); }
  static void Edit(const std::string& bytes) { seam::PutFile(kBootIni, bytes); }
  // Writes one value of [boot loader] and leaves the other lines, unlike Edit, which replaces the
  // whole file.
  static void EditValue(const char* key, const std::string& value) {
    TIniFile(kBootIni).WriteString("boot loader", key, value);
  }

  // The boot file is one whole file the row knows, and nothing of ours is left beside it.
  static void ExpectWhole(const std::vector<std::string>& wholeFiles) {
    // The caller lists the files that are acceptable at this point, and one exact match is enough.
    // The ASSERT leaves only this function, so a row's steps go on after a missing boot file.
    const auto boot = seam::FileBytes(kBootIni);
    ASSERT_TRUE(boot.has_value()) << "the boot file is missing";
    EXPECT_THAT(wholeFiles, ::testing::Contains(*boot)) << "the boot file is not a whole file: " << *boot;
    // The prefix ends in a dot, so C:\Boot.Ini itself does not match while
    // C:\Boot.Ini.tarnwick.tmp does. The record is left out because it rightly lies there as long
    // as a change is pending.
    for (const auto& path : seam::ListFiles("C:\\"))
      if (path != kRecord) {
        EXPECT_NE(Upper(path).rfind("C:\\BOOT.INI.", 0), 0u) << path << " left beside the boot file";
      }
  }
  // The next start of another installation of the machine, with its own folder and copies.
  void PickOnForm(const std::string& caption) { Pick(form, caption); }
  void RestartAs(const std::string& exe) {
    // The program's path must be answered before the start, which derives its folder and copies
    // from it. The answer stays in force for a later Restart() too, so going back takes
    // RestartAs(kExe).
    FProgramFile = seam::AnswerProgramFile(exe);
    form = StartAgain();
  }
};


// One row of the table. The messages are compared as exact texts in order, except for the word
// "located", which stands for an error that names src/boot/BootFile.cpp as its place.
struct Sequence {
  const char* name;
  std::string before;                               // the boot file at the first start
  std::function<void(RestoreSequenceTest&)> steps;  // from the first start on
  std::string bootAfter;
  std::vector<std::string> messages;  // every box after the first start, in order
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Sequence& row, std::ostream* out) { *out << row.name; }

const std::string kTimeout0ByHand = Replaced(kThreeEntries, "timeout=30", "timeout=0");
// The hard case for the restore: the timeout equals the one a change writes, but the default is
// the user's own.
const std::string kTimeout0AndDefaultByHand = Replaced(kTimeout0ByHand, "default=" + kXpKey, "default=C:\\");
// The same bytes in another role: here they are the file before the first start, not an edit made
// later.
const std::string kStartsWithTimeout0 = kTimeout0ByHand;
const std::string kAdded = "C:\\WIN98=\"Added by hand\"\r\n";
// The length is given because a plain C string would end at the zero byte: 2 + 1 + 12 = 15. The
// text replaced is 15 long as well, so just the space turns into a zero byte.
const std::string kWithZeroByte = Replaced(kThreeEntries, "XP Professional", std::string("XP\0Professional", 15));
const std::string kBootFailed = "バックアップファイル(C:\\Boot.Ini)の作成に失敗しました。.";
const std::string kWriteRefused = "C:\\Boot.Ini に書き込めません.";
const std::string kUnparsedPutBack =
    "C:\\Boot.Ini は、変更の記録 C:\\Boot.Ini.record を読めなかったため、以前の版と同じ方法で元に戻しました。";

// What a power loss leaves of a file written and not flushed: its size in zeros.
void PowerLossZeros(const std::string& path) { seam::PutFile(path, std::string(seam::FileBytes(path)->size(), '\0')); }

// Another program holds the boot file open for writing, sharing what `share` lets others do,
// until the scope ends.
struct THeldBootFile {
  // The share mode decides what the program under test may still do. With 0 every further open is
  // refused; with reading and deleting shared, the file can be read but not opened for writing.
  explicit THeldBootFile(plat::DWORD share)
      : handle(plat::real::CreateFileA(kBootIni.c_str(), plat::GENERIC_WRITE, share, nullptr, plat::OPEN_EXISTING,
                                       plat::FILE_ATTRIBUTE_NORMAL, nullptr)) {
    // An EXPECT, because GoogleTest's ASSERT macros return from the function and cannot be used in
    // a constructor.
    EXPECT_NE(handle, plat::INVALID_HANDLE_VALUE) << "the boot file could not be held";
  }
  ~THeldBootFile() { plat::real::CloseHandle(handle); }
  plat::HANDLE handle;
};

// The row steps capture nothing and work only through the fixture they are given, so the table can
// be built before any fixture exists.
std::vector<Sequence> Sequences() {
  using T = RestoreSequenceTest;
  return {
      {"1. cancel, then timeout=0 and another default by hand",
       kThreeEntries,
       [](T& t) {
         // Cancel must leave nothing pending. Otherwise the next start would take the user's own
         // timeout=0 for the change's and set it back to 30.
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
         // The file already had the timeout a change writes, so that value alone cannot tell
         // whether a change was made. After Cancel the added line and the 0 both have to stay.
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
         // The next start sees only the last bytes: timeout=30 and the first default. Neither is
         // the change's value, so the file is left as it is, without a message, and the deleted
         // entry does not come back.
         t.Edit(kLastEntryDeleted);
         t.Restart();
       },
       kLastEntryDeleted,
       {kConfirm}},
      {"3. the change's profile write cut short",
       kThreeEntries,
       [](T& t) {
         // The second profile write is the one cut short, so the first value has already been
         // written by then. The boot file must still be the old one, whole: neither half a file
         // nor one with a single value changed.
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
         // Armed after the choice, so that it hits the first copy made by the restart and not one
         // made for the change. The boot file keeps the changed bytes, and the second restart
         // finishes the work.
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
         // A refused change takes its restore copy away again. The second choice then makes a
         // fresh one from the untouched file, which the check after it confirms.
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
         seam::FailOn<plat::DeleteFileA>(kRestore);
         t.Restart();
         EXPECT_EQ(seam::PendingFailures(), 0);
         // The restore copy may now be deleted, and the next start does so. It must not use the
         // copy: the boot file was already put back, so the timeout=0 set in between is the
         // user's.
         seam::ClearFailures();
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
         // The timeout goes from 30 to 0 by the change and to 10 by hand. It is no longer the
         // change's value, so 10 stays, and only the default is put back.
         t.EditValue("timeout", "10");
         t.Restart();
       },
       Replaced(kThreeEntries, "timeout=30", "timeout=10"),
       {kConfirm, "C:\\Boot.Ini は変更後に編集されていたため、default だけを元に戻しました。"}},
      {"7. the scratch name beside the boot file held by a folder",
       kThreeEntries,
       [](T& t) {
         // No file can be created under a name that a folder holds. The change must succeed all
         // the same, so it cannot depend on this one name being free.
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
         // The added line makes the file differ from what the change wrote. The start must
         // therefore put back the two values and not the whole old file, which would drop the
         // line.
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
         seam::FailOn<plat::DeleteFileA>(kToolsFolder + "*");
         seam::FailAlways<plat::WriteFile>();
         t.Restart();
         T::ExpectWhole({kThreeEntries});
         // The copy and its record are still there, so the error is shown a second time. The boot
         // file already holds the old bytes and must stay that way.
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
         // The undo goes through the window of the running copy and finds its restore copy
         // untouched by the second start.
         t.Undo();
       },
       kThreeEntries,
       {kConfirm, kAlreadyRunning, "C:\\Boot.Ini を元に戻しました。"}},
      {"10. the notification area refuses the icon at the start after a change",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         // The scope is stored in the fixture, because the refusal has to last beyond this
         // statement and through the restart.
         t.row = T::RefuseIconAdd();
         t.Restart();
         EXPECT_FALSE(seam::FileExists(kRestore));
       },
       kThreeEntries,
       {kConfirm}},
      {"10. no window can be made at the start after a change",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         // Restart is not used here, since a start that cannot create a window has no form to hand
         // back. The boot file must be put back nevertheless, so the restore may not wait for the
         // window.
         seam::FailAlways<plat::CreateWindowExA>();
         T::NewApplication();
         RunTarnwick();
         EXPECT_EQ(seam::PendingFailures(), 0);
       },
       kThreeEntries,
       {kConfirm, "Cannot create the application's window."}},
      {"11. the master backup cannot be made at the start after a change",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         // Without the master this start has to make a new one, and the copy from the boot file is
         // made to fail. That failure may end the rest of the start-up, but not keep the change
         // from being put back.
         seam::RemoveFile(kMaster);
         seam::FailOn<plat::CopyFileA>(kBootIni, plat::ERROR_DISK_FULL);
         t.Restart();
         EXPECT_EQ(seam::PendingFailures(), 0);
       },
       kThreeEntries,
       {kConfirm, "バックアップファイル(C:\\Tools\\Boot.Ini.master.bak)の作成に失敗しました。."}},
      {"12. the change's replace fails with 1176 and the new file cannot be renamed",
       kThreeEntries,
       [](T& t) {
         // Both ways of bringing the new file to the boot file's name fail here. The old file has
         // to be whole under its own name again, and no restore copy may stay, since nothing was
         // changed.
         seam::Fail<plat::ReplaceFileA>(1, plat::ERROR_UNABLE_TO_MOVE_REPLACEMENT);
         seam::FailOn<plat::MoveFileExA>(kBootScratch, plat::ERROR_SHARING_VIOLATION);  // a scanner holds it
         t.Choose(plat::IDOK);
         T::ExpectWhole({kThreeEntries});
         EXPECT_FALSE(seam::FileExists(kRestore));
         t.Restart();
       },
       kThreeEntries,
       {kConfirm, kWriteRefused}},
      {"12. the change's replace fails with 1177, the old file left under another name",
       kThreeEntries,
       [](T& t) {
         // After this error the boot file's name is free and the old file lies under another one.
         // ExpectWhole checks both halves of the recovery: the old bytes are back, and no second
         // file is left beside them.
         seam::Fail<plat::ReplaceFileA>(1, plat::ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
         t.Choose(plat::IDOK);
         EXPECT_EQ(seam::PendingFailures(), 0);
         T::ExpectWhole({kThreeEntries});
         t.Restart();
       },
       kThreeEntries,
       {kConfirm, kWriteRefused}},
      {"12. the copy back's replace fails with 1177, then the next start",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         // Armed after the choice, so the replace that fails is the one that puts the old file
         // back.
         seam::Fail<plat::ReplaceFileA>(1, plat::ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
         t.Restart();
         EXPECT_EQ(seam::PendingFailures(), 0);
         T::ExpectWhole({kChanged});
         // The change is still in the boot file, so the menu must go on offering the undo even
         // though the start ended in an error.
         EXPECT_THAT(t.MenuAsOpened(), ::testing::Contains("変更を元に戻す"));
         t.Restart();
       },
       kThreeEntries,
       {kConfirm, kBootFailed}},
      {"13. a power loss left the boot file in zeros",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         // The zeros match neither the change nor the old file. They must not pass for an edit by
         // the user, which would be left as it is: the old file comes back whole.
         PowerLossZeros(kBootIni);
         t.Restart();
       },
       kThreeEntries,
       {kConfirm}},
      {"13. a boot file that holds a zero byte of its own",
       kWithZeroByte,
       [](T& t) {
         // The counterpart of the row before: one zero byte among text is the user's content. It
         // must survive both the change and the put-back.
         t.Choose(plat::IDOK);
         t.Restart();
       },
       kWithZeroByte,
       {kConfirm}},
      {"13. a power loss left the record in zeros: the restore copy by the earlier rule, and a message",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         // The record cannot be read, so the restore copy decides and the message tells the user
         // so. Both files must be gone afterwards, or the next start would go through the same
         // again.
         PowerLossZeros(kRecord);
         t.Restart();
         EXPECT_FALSE(seam::FileExists(kRestore));
         EXPECT_FALSE(seam::FileExists(kRecord));
       },
       kThreeEntries,
       {kConfirm, kUnparsedPutBack}},
      {"13. a power loss left the restore copy in zeros: the record holds the bytes",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         // The reverse case: the record is good and carries the old bytes itself, so the file
         // comes back whole and no message is needed.
         PowerLossZeros(kRestore);
         t.Restart();
         EXPECT_FALSE(seam::FileExists(kRestore));
       },
       kThreeEntries,
       {kConfirm}},
      {"14. the boot file held open for writing, reading shared, by another program",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         t.Edit(kChanged + kAdded);
         // Writing is not shared, so opening the boot file for writing is refused while this
         // lives. The put-back has to work without that, and the handle stays open until the row's
         // steps end.
         const THeldBootFile held(plat::FILE_SHARE_READ | plat::FILE_SHARE_DELETE);
         t.Restart();
       },
       kThreeEntries + kAdded,
       {kConfirm, "C:\\Boot.Ini は変更後に編集されていたため、timeout と default だけを元に戻しました。"}},
      {"14. the boot file held by another program that shares nothing, then let go",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         t.Edit(kChanged + kAdded);
         {
           const THeldBootFile held(0);
           seam::Record<plat::Sleep>();
           t.Restart();
           // Three waits are expected between the tries before the start gives up. It then keeps
           // the restore copy and still offers the undo, because it could not learn what the boot
           // file holds.
           EXPECT_EQ(seam::CallsTo("Sleep").size(), 3u) << "the read was not tried again";
           EXPECT_TRUE(seam::FileExists(kRestore));
           EXPECT_THAT(t.MenuAsOpened(), ::testing::Contains("変更を元に戻す"));
         }
         // Checked only after the inner scope has closed the handle: a file that shares nothing
         // could not be read here either.
         T::ExpectWhole({kChanged + kAdded});
         t.Restart();
       },
       kThreeEntries + kAdded,
       {kConfirm, kBootFailed, "C:\\Boot.Ini は変更後に編集されていたため、timeout と default だけを元に戻しました。"}},
      // The resident copy of another installation put the change back at its own start; this one's
      // second start touches nothing, and its next real start drops its stale copy silently.
      {"9. another installation resident first after the restart",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         // Plays the other installation's start without a window. The row puts no restore copy in
         // that folder, so the put-back has to work from the record beside the boot file.
         TBootFile(kOtherExe).LocateRestoreCopyAndRestore();
         seam::HoldNamedObject("Global\\Tarnwick2000.Resident");
         // The other installation's own name differs from ours; it is the Global one that both
         // share and that stops our start.
         seam::HoldNamedObject(InstallationObjectName(kOtherExe));
         T::NewApplication();
         RunTarnwick();
         EXPECT_EQ(MainForm, nullptr) << "the second copy made its window";
         T::ExpectWhole({kThreeEntries});
         EXPECT_TRUE(seam::FileExists(kRestore)) << "the second copy touched the resident copy's files";
         // The resident copy is gone, so the next start is a real one and may remove this
         // installation's files.
         seam::ReleaseNamedObjects();
         t.Restart();
         EXPECT_FALSE(seam::FileExists(kRestore));
         EXPECT_FALSE(seam::FileExists(kRecord));
       },
       kThreeEntries,
       {kConfirm, kAlreadyRunning}},
      // A dual-boot machine with the program in each Windows: each start puts back the other's change
      // whole and says nothing, and each stale restore copy goes silently.
      {"15. two installations, each switching into the other's system",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         // With its master in place the other installation's first start has nothing to announce,
         // and the row's list of messages holds only the two confirmations.
         seam::PutFile(kOtherFolder + "Boot.Ini.master.bak", kThreeEntries);
         t.RestartAs(kOtherExe);
         T::ExpectWhole({kThreeEntries});
         t.boxes = seam::AnswerMessageBoxes(plat::IDOK);
         t.PickOnForm("再起動:Microsoft Windows XP Professional");
         // The pending change was made by the other installation, while this one's restore copy
         // dates from its own earlier choice. The boot file must come back whole and the old copy
         // must go without a message.
         t.RestartAs(kExe);
         T::ExpectWhole({kThreeEntries});
         EXPECT_FALSE(seam::FileExists(kRestore)) << "this installation's stale copy stayed";
         t.RestartAs(kOtherExe);
         EXPECT_FALSE(seam::FileExists(kOtherFolder + "Boot.Ini.bak")) << "the other's stale copy stayed";
         EXPECT_FALSE(seam::FileExists(kRecord));
       },
       kThreeEntries,
       {kConfirm, "Microsoft Windows XP Professionalを起動します。よろしいですか。"}},
      // The session ended with the confirmation open: the record says nothing was written, and a
      // "timeout=0" the user sets by hand later stays.
      {"16. the session ended with the confirmation open, then timeout=0 by hand",
       kThreeEntries,
       [](T& t) {
         // Stops where an open confirmation would: the restore copy is located, then taken, and no
         // value is written. No box is shown, which is why the row expects no message.
         TBootFile asking(kExe);
         asking.LocateRestoreCopy();
         asking.TakeRestoreCopy();
         t.Edit(kTimeout0ByHand);
         t.Restart();
         EXPECT_FALSE(seam::FileExists(kRestore));
         EXPECT_FALSE(seam::FileExists(kRecord));
       },
       kTimeout0ByHand,
       {}},
      {"17. a refused restart, a line added by hand, another choice",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         t.Edit(kChanged + kAdded);
         // This choice finds timeout=0 and the Windows 2000 default already in the file. They must
         // not be taken for the user's values: the restart still has to bring back 30 and the
         // first default, and keep the added line.
         t.Choose(plat::IDOK);
         t.Restart();
       },
       kThreeEntries + kAdded,
       {kConfirm, kConfirm, "C:\\Boot.Ini は変更後に編集されていたため、timeout と default だけを元に戻しました。"}},
      {"18. a line added by hand while the confirmation was open",
       kThreeEntries,
       [](T& t) {
         bool edited = false;
         {
           const auto edit = seam::Watch<plat::MessageBoxA>([&edited](auto&&...) {
             // exchange returns the old value, so only the first box triggers the edit. The line
             // then arrives after the choice began and before the change is written, and must be
             // in the file in the end.
             if (!std::exchange(edited, true)) seam::PutFile(kBootIni, kThreeEntries + kAdded);
           });
           t.Choose(plat::IDOK);
         }
         EXPECT_TRUE(edited);
         t.Restart();
       },
       kThreeEntries + kAdded,
       {kConfirm, "C:\\Boot.Ini は変更後に編集されていたため、timeout と default だけを元に戻しました。"}},
      {"19. a record written by a newer version",
       kThreeEntries,
       [](T& t) {
         t.Choose(plat::IDOK);
         // The version number is the only thing altered. A record of an unknown version is treated
         // like one that cannot be read: the restore copy decides, and the message says so.
         seam::PutFile(kRecord, Replaced(*seam::FileBytes(kRecord), "change record 2", "change record 3"));
         t.Restart();
         EXPECT_FALSE(seam::FileExists(kRecord));
       },
       kThreeEntries,
       {kConfirm, kUnparsedPutBack}},
  };
}

// A class of its own because of the order of definitions: Sequence refers to the fixture, and the
// parameter interface in turn needs Sequence.
class RestoreSequences : public RestoreSequenceTest, public ::testing::WithParamInterface<Sequence> {};

}  // namespace

TEST_P(RestoreSequences, KeepTheUsersBytesAndNeverLeaveAPart) {
  const Sequence& row = GetParam();
  Begin(row.before);
  // Reading the texts here also sets the mark from which the row's own messages are counted.
  ASSERT_THAT(NewTexts(), IsEmpty());
  row.steps(*this);
  // This finds files left beside the boot file and a missing boot file; the comparison after it
  // shows the difference in bytes.
  ExpectWhole({row.bootAfter});
  EXPECT_EQ(seam::FileBytes(kBootIni), row.bootAfter);
  const auto messages = NewTexts();
  // An ASSERT, because the loop indexes both lists with the same i and would run past the end of
  // the shorter one.
  ASSERT_EQ(messages.size(), row.messages.size()) << ::testing::PrintToString(messages);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (row.messages[i] == "located") {
      EXPECT_THAT(messages[i], LocatedIn("src/boot/BootFile.cpp"));
    } else {
      EXPECT_EQ(messages[i], row.messages[i]);
    }
  }
}

// Test names may hold only letters, digits and underscores, so "7. the" becomes "7__the". Two rows
// must still differ after that, since GoogleTest does not accept the same name twice.
INSTANTIATE_TEST_SUITE_P(Each, RestoreSequences, ::testing::ValuesIn(Sequences()), [](const auto& info) {
  std::string name;
  for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});
