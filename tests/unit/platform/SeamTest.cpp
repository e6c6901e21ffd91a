// The tests' seam on the real system: what it forwards, records, fails and answers, and the
// rules of Windows it keeps where Wine is laxer.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "common/FileCases.h"
#include "common/ProfileCases.h"
#include "platform/GdiLedger.h"
#include "platform/Crash.h"
#include "platform/IdleSteps.h"
#include "platform/NamedObjects.h"
#include "platform/PowerLoss.h"
#include "platform/Platform.h"
#include "platform/Shutdown.h"
#include "platform/VersionInfo.h"
#include "unit/SeamFixture.h"

namespace profilecases {
// Failures name the case, not the bytes of the row.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
}  // namespace profilecases

namespace {

using ::testing::ElementsAre;

using Seam = SeamTest;

TEST_F(Seam, ForwardsAndRecordsOnlyTheFunctionsAsked) {
  seam::PutFile(Path("a"), "bytes");
  seam::Record<plat::CopyFileA, plat::GetFileAttributesA>();
  EXPECT_TRUE(plat::CopyFileA(Path("a").c_str(), Path("b").c_str(), plat::TRUE));
  EXPECT_TRUE(plat::DeleteFileA(Path("a").c_str()));
  EXPECT_EQ(plat::GetFileAttributesA(nullptr), plat::INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(seam::FileBytes(Path("b")), "bytes");
  EXPECT_FALSE(seam::FileExists(Path("a")));
  EXPECT_THAT(seam::Calls(), ElementsAre("CopyFileA(" + Path("a") + ", " + Path("b") + ", 1)",
                                         "GetFileAttributesA(null)"));
  EXPECT_THAT(seam::CallsTo("GetFileAttributesA"), ElementsAre("GetFileAttributesA(null)"));
}

TEST_F(Seam, FailsTheNthCallOnlyWithTheChosenError) {
  seam::PutFile(Path("a"), "a");
  seam::Fail<plat::CopyFileA>(2, plat::ERROR_WRITE_FAULT);
  EXPECT_EQ(seam::PendingFailures(), 1);
  EXPECT_TRUE(plat::CopyFileA(Path("a").c_str(), Path("b").c_str(), plat::FALSE));
  EXPECT_FALSE(plat::CopyFileA(Path("a").c_str(), Path("c").c_str(), plat::FALSE));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_WRITE_FAULT);
  EXPECT_TRUE(plat::CopyFileA(Path("a").c_str(), Path("d").c_str(), plat::FALSE));
  EXPECT_FALSE(seam::FileExists(Path("c")));
  EXPECT_TRUE(seam::FileExists(Path("d")));
  EXPECT_EQ(seam::PendingFailures(), 0);
}

TEST_F(Seam, FailsEveryCallWithEachFunctionsOwnFailureValue) {
  seam::FailAlways<plat::CreateFileA>(plat::ERROR_SHARING_VIOLATION);
  seam::FailAlways<plat::GetFileAttributesA>();
  seam::PutFile(Path("a"), "a");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(plat::CreateFileA(Path("a").c_str(), plat::GENERIC_READ, 0, nullptr, plat::OPEN_EXISTING, 0, nullptr),
              plat::INVALID_HANDLE_VALUE);
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_SHARING_VIOLATION);
  }
  EXPECT_EQ(plat::GetFileAttributesA(Path("a").c_str()), plat::INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_ACCESS_DENIED);

  seam::FailAlways<plat::GetFileSize>();
  EXPECT_EQ(plat::GetFileSize(nullptr, nullptr), plat::INVALID_FILE_SIZE);
  seam::FailAlways<plat::GetMessageA>();
  plat::MSG msg{};
  EXPECT_EQ(plat::GetMessageA(&msg, nullptr, 0, 0), -1);
  seam::FailAlways<plat::GetModuleHandleA>();
  EXPECT_EQ(plat::GetModuleHandleA(nullptr), nullptr);
  // Results that carry the error: an HRESULT, and ShellExecuteA's code of 32 or below.
  seam::FailAlways<plat::CoCreateInstance>(plat::ERROR_NOT_ENOUGH_MEMORY);
  void* object = nullptr;
  EXPECT_EQ(plat::CoCreateInstance(plat::CLSID_ShellLink, nullptr, plat::CLSCTX_INPROC_SERVER, plat::IID_IShellLinkA,
                                   &object),
            plat::HRESULT_FROM_WIN32(plat::ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(object, nullptr);
  seam::FailAlways<plat::ShellExecuteA>(plat::ERROR_FILE_NOT_FOUND);
  const plat::HINSTANCE shell = plat::ShellExecuteA(nullptr, "open", "x", nullptr, nullptr, plat::SW_SHOW);
  EXPECT_EQ(reinterpret_cast<plat::UINT_PTR>(shell), plat::ERROR_FILE_NOT_FOUND);
}

TEST_F(Seam, CutsAWriteAndACopyShortHalfway) {
  seam::PutFile(Path("a"), "12345678");
  seam::CutShort<plat::CopyFileA>();
  EXPECT_FALSE(plat::CopyFileA(Path("a").c_str(), Path("b").c_str(), plat::FALSE));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_WRITE_FAULT);
  EXPECT_EQ(seam::FileBytes(Path("b")), "1234");

  seam::CutShort<plat::WriteFile>(1, plat::ERROR_NOT_ENOUGH_MEMORY);
  plat::HANDLE file = plat::CreateFileA(Path("c").c_str(), plat::GENERIC_WRITE, 0, nullptr, plat::CREATE_ALWAYS,
                                        plat::FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, plat::INVALID_HANDLE_VALUE);
  plat::DWORD written = 99;
  EXPECT_FALSE(plat::WriteFile(file, "abcdef", 6, &written, nullptr));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(written, 3u);
  plat::CloseHandle(file);
  EXPECT_EQ(seam::FileBytes(Path("c")), "abc");

  // A profile write leaves the file with half of what it would have held, its attributes kept.
  seam::PutFile(Path("d"), "[s]\r\nk=1\r\n", plat::FILE_ATTRIBUTE_HIDDEN);
  seam::CutShort<plat::WritePrivateProfileStringA>();
  EXPECT_FALSE(plat::WritePrivateProfileStringA("s", "k", "123456789", Path("d").c_str()));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_WRITE_FAULT);
  EXPECT_EQ(seam::FileBytes(Path("d")), "[s]\r\nk=12");
  EXPECT_EQ(plat::GetFileAttributesA(Path("d").c_str()) & plat::FILE_ATTRIBUTE_HIDDEN, plat::FILE_ATTRIBUTE_HIDDEN);
}

// An answer holds until its scope ends and gives back the one before it: another test's, the
// seam's own from Reset, or the system.
TEST_F(Seam, AnswersInsteadOfTheSystemUntilTheirScopeEnds) {
  const plat::DWORD real = plat::GetVersion();
  seam::Record<plat::ExitWindowsEx>();
  {
    const auto windows95 = seam::Answer<plat::GetVersion>([] { return 0x00000004u; });
    const auto refused = seam::Answer<plat::ExitWindowsEx>([](plat::UINT, plat::DWORD) { return plat::FALSE; });
    EXPECT_EQ(plat::GetVersion(), 0x00000004u);
    EXPECT_FALSE(plat::ExitWindowsEx(plat::EWX_REBOOT, 0));
    {
      const auto windowsXP = seam::Answer<plat::GetVersion>([] { return 0x0A280105u; });
      EXPECT_EQ(plat::GetVersion(), 0x0A280105u);
    }
    EXPECT_EQ(plat::GetVersion(), 0x00000004u);
  }
  EXPECT_EQ(plat::GetVersion(), real);
  EXPECT_TRUE(plat::ExitWindowsEx(plat::EWX_REBOOT, 0)) << "the seam's own answer came back";
  EXPECT_THAT(seam::Calls(), ElementsAre("ExitWindowsEx(2, 0)", "ExitWindowsEx(2, 0)"));
  auto kept = seam::Answer<plat::GetVersion>([] { return 0x00000004u; });
  seam::Reset();
  EXPECT_EQ(plat::GetVersion(), real);
  EXPECT_TRUE(seam::Calls().empty());
}

// Two helpers that watch the same function both see its calls: the shutdown's tokens and the
// program's named objects are closed through one CloseHandle.
TEST_F(Seam, WatchesOfOneFunctionEachSeeTheCallUntilTheirScopeEnds) {
  const auto shutdown = seam::WatchShutdown();
  plat::HANDLE token = nullptr;
  ASSERT_TRUE(plat::OpenProcessToken(plat::GetCurrentProcess(), plat::TOKEN_QUERY, &token));
  {
    const auto objects = seam::WatchNamedObjects();
    const plat::HANDLE object = plat::CreateMutexA(nullptr, plat::FALSE, "Tarnwick2000.SeamTest.Watches");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(seam::OpenNamedObjects(), 1);
    EXPECT_TRUE(plat::CloseHandle(object));
    EXPECT_EQ(seam::OpenNamedObjects(), 0);
    EXPECT_TRUE(plat::CloseHandle(token));
  }
  EXPECT_EQ(seam::OpenTokens(), 0) << "the later watch hid the call from the earlier one";
  const plat::HANDLE after = plat::CreateMutexA(nullptr, plat::FALSE, "Tarnwick2000.SeamTest.Watches");
  EXPECT_EQ(seam::OpenNamedObjects(), 0) << "a watch went on after its scope";
  plat::CloseHandle(after);
}

// A scope that ends under one set later over the same function would hand that one's place to
// whatever came before: the test fails, naming where each was set.
TEST_F(Seam, AScopeEndingUnderALaterOneFailsTheTestWithBothSetters) {
  for (const bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watch" : "answer");
    ::testing::TestPartResultArray failures;
    int firstLine = 0, laterLine = 0;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      seam::Scope first, later;
      if (watch) {
        firstLine = __LINE__ + 1;
        first = seam::Watch<plat::GetVersion>([](plat::DWORD) {});
        laterLine = __LINE__ + 1;
        later = seam::Watch<plat::GetVersion>([](plat::DWORD) {});
      } else {
        firstLine = __LINE__ + 1;
        first = seam::Answer<plat::GetVersion>([] { return 4u; });
        laterLine = __LINE__ + 1;
        later = seam::Answer<plat::GetVersion>([] { return 5u; });
      }
      first.End();
      later.End();  // in order now: no second failure
    }
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_THAT(message, ::testing::HasSubstr("SeamTest.cpp:" + std::to_string(firstLine)));
    EXPECT_THAT(message, ::testing::HasSubstr("SeamTest.cpp:" + std::to_string(laterLine)));
  }
  auto replaced = seam::Answer<plat::GetVersion>([] { return 4u; });
  replaced = seam::Answer<plat::GetVersion>([] { return 5u; });  // a scope given a new answer: no failure
  EXPECT_EQ(plat::GetVersion(), 5u);
}

// Handles show as names in the order they appear, so the transcript tells one handle from
// another: a second close of one shows its name again, and a value the system hands out again
// after a close is a new handle with a new name.
TEST_F(Seam, HandlesShowAsNamesInTheOrderTheyAppear) {
  seam::Record<plat::CreateMutexA, plat::CloseHandle, plat::OpenProcessToken, plat::AdjustTokenPrivileges>();
  const plat::HANDLE a = plat::CreateMutexA(nullptr, plat::FALSE, nullptr);
  const plat::HANDLE b = plat::CreateMutexA(nullptr, plat::FALSE, nullptr);
  ASSERT_NE(a, b);
  plat::CloseHandle(b);
  plat::CloseHandle(a);
  plat::CloseHandle(b);
  const plat::HANDLE c = plat::CreateMutexA(nullptr, plat::FALSE, nullptr);
  plat::CloseHandle(c);
  plat::HANDLE token = nullptr;
  ASSERT_TRUE(plat::OpenProcessToken(plat::GetCurrentProcess(), plat::TOKEN_QUERY, &token));
  plat::AdjustTokenPrivileges(token, plat::FALSE, nullptr, 0, nullptr, nullptr);
  plat::CloseHandle(token);
  EXPECT_THAT(seam::Calls(),
              ElementsAre("CreateMutexA(null, 0, null)", "CreateMutexA(null, 0, null)", "CloseHandle(h2)",
                          "CloseHandle(h1)", "CloseHandle(h2)", "CreateMutexA(null, 0, null)", "CloseHandle(h3)",
                          "OpenProcessToken(h4, 8, ptr)",  // the current process
                          "AdjustTokenPrivileges(h5, 0, null, 0, null, null)", "CloseHandle(h5)"));
  seam::ClearCalls();
  plat::CloseHandle(nullptr);
  plat::CloseHandle(a);
  EXPECT_THAT(seam::Calls(), ElementsAre("CloseHandle(null)", "CloseHandle(h1)")) << "names start again";

  // Made by calls that are not recorded: the system's next handle is most often the one just
  // closed, and it is another object all the same.
  seam::Reset();
  seam::Record<plat::CloseHandle>();
  plat::CloseHandle(plat::CreateMutexA(nullptr, plat::FALSE, nullptr));
  plat::CloseHandle(plat::CreateMutexA(nullptr, plat::FALSE, nullptr));
  EXPECT_THAT(seam::Calls(), ElementsAre("CloseHandle(h1)", "CloseHandle(h2)"));
}

// A watch sees each call with its outcome, an injected failure too, and leaves the call's error.
TEST_F(Seam, WatchesEveryCallWithItsResultAndKeepsItsError) {
  seam::PutFile(Path("a"), "a");
  std::vector<std::string> seen;
  auto watch = seam::Watch<plat::CopyFileA>([&](plat::BOOL result, plat::LPCSTR, plat::LPCSTR to, plat::BOOL) {
    seen.push_back(std::string(to).substr(Path("").size()) + (result ? " copied" : " failed"));
    plat::real::SetLastError(0);
  });
  seam::Fail<plat::CopyFileA>(2, plat::ERROR_WRITE_FAULT);
  EXPECT_TRUE(plat::CopyFileA(Path("a").c_str(), Path("b").c_str(), plat::FALSE));
  EXPECT_FALSE(plat::CopyFileA(Path("a").c_str(), Path("c").c_str(), plat::FALSE));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_WRITE_FAULT);
  EXPECT_FALSE(plat::CopyFileA(Path("missing").c_str(), Path("d").c_str(), plat::FALSE));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
  EXPECT_THAT(seen, ElementsAre("b copied", "c failed", "d failed"));
}

// What must not really happen in a test: the test program would end, a browser start, or a box
// wait for a click.
TEST_F(Seam, RestartsShellActionsAndMessageBoxesAreAnsweredFromReset) {
  seam::Record<plat::ExitWindowsEx, plat::ShellExecuteA>();
  EXPECT_TRUE(plat::ExitWindowsEx(plat::EWX_REBOOT, 0));
  EXPECT_EQ(reinterpret_cast<plat::UINT_PTR>(plat::ShellExecuteA(nullptr, "open", "https://tarnwick.invalid/",
                                                                 nullptr, nullptr, plat::SW_SHOWNORMAL)),
            33u);
  EXPECT_EQ(plat::MessageBoxA(nullptr, "first", nullptr, plat::MB_OKCANCEL), plat::IDOK);
  auto cancel = seam::AnswerMessageBoxes(plat::IDCANCEL);
  EXPECT_EQ(plat::MessageBoxA(nullptr, "second", "caption", plat::MB_OKCANCEL | plat::MB_ICONQUESTION), plat::IDCANCEL);
  ASSERT_EQ(seam::MessageBoxes().size(), 2u);
  EXPECT_EQ(seam::MessageBoxes()[0].text, "first");
  EXPECT_EQ(seam::MessageBoxes()[0].caption, "(null)");
  EXPECT_EQ(seam::MessageBoxes()[1].caption, "caption");
  EXPECT_EQ(seam::MessageBoxes()[1].type, plat::MB_OKCANCEL | plat::MB_ICONQUESTION);
  EXPECT_THAT(seam::Calls(), ElementsAre("ExitWindowsEx(2, 0)",
                                         "ShellExecuteA(null, open, https://tarnwick.invalid/, null, null, 1)"));
}

// The ledger counts a handle from its making to a freeing that worked, and forwards both.
TEST_F(Seam, GdiLedgerCountsWhatIsMadeUntilItIsFreed) {
  auto gdi = seam::WatchGdi();
  plat::HBRUSH brush = plat::CreateSolidBrush(plat::RGB(1, 2, 3));
  ASSERT_NE(brush, nullptr);
  plat::HDC dc = plat::GetDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(seam::LiveGdiObjects(), 1);
  EXPECT_EQ(seam::OpenDCs(), 1);
  seam::Fail<plat::DeleteObject>();
  EXPECT_FALSE(plat::DeleteObject(brush));
  EXPECT_EQ(seam::LiveGdiObjects(), 1) << "a failed freeing frees nothing";
  EXPECT_TRUE(plat::DeleteObject(brush));
  EXPECT_EQ(plat::ReleaseDC(nullptr, dc), 1);
  EXPECT_EQ(seam::LiveGdiObjects(), 0);
  EXPECT_EQ(seam::OpenDCs(), 0);
  EXPECT_FALSE(plat::DeleteObject(brush)) << "the system freed it";
}

// A named object held elsewhere is really made: the program's own CreateMutexA finds it as a second
// copy does, until Reset lets it go.
TEST_F(Seam, NamedObjectHeldElsewhereIsThereForTheProgramUntilReset) {
  const char* const name = "Tarnwick.Seam.Held";
  seam::HoldNamedObject(name);
  for (bool held : {true, false}) {
    const plat::HANDLE handle = plat::CreateMutexA(nullptr, plat::FALSE, name);
    const plat::DWORD error = plat::GetLastError();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(error == plat::ERROR_ALREADY_EXISTS, held);
    plat::CloseHandle(handle);
    seam::Reset();
  }
}

// Blocks built by the test are read by the system's own VerQueryValueA as a file's are; other
// files stay the system's.
TEST_F(Seam, VersionBlocksAreReadByTheSystemsVerQueryValue) {
  struct Case {
    std::string block;
    bool read;
    plat::UINT length;
  };
  const Case cases[] = {{seam::VersionBlock(1, 2, 3, 4), true, 52},
                        {seam::VersionBlock(1, 2, 3, 4, 20), true, 20},
                        {seam::VersionBlockWithoutFixedInfo(), true, 0}};
  for (const Case& c : cases) {
    auto block = seam::AnswerVersionInfo(Path("Other.exe"), c.block);
    plat::DWORD handle = 7;
    const plat::DWORD size = plat::GetFileVersionInfoSizeA(Path("OTHER.EXE").c_str(), &handle);
    ASSERT_EQ(size, c.block.size());
    EXPECT_EQ(handle, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(plat::GetFileVersionInfoA(Path("other.exe").c_str(), 0, size, data.data()));
    plat::LPVOID value = nullptr;
    plat::UINT length = 99;
    EXPECT_EQ(plat::VerQueryValueA(data.data(), "\\", &value, &length) != 0, c.read);
    EXPECT_EQ(length, c.length);
    if (c.length == 52) {
      const auto* fixed = static_cast<const plat::VS_FIXEDFILEINFO*>(value);
      EXPECT_EQ(fixed->dwSignature, plat::VS_FFI_SIGNATURE);
      EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
      EXPECT_EQ(fixed->dwFileVersionLS, 0x00030004u);
    }
  }
  seam::PutFile(Path("plain.txt"), "no program");
  plat::DWORD handle = 0;
  EXPECT_EQ(plat::GetFileVersionInfoSizeA(Path("plain.txt").c_str(), &handle), 0u);
  seam::Reset();
  EXPECT_EQ(plat::GetFileVersionInfoSizeA(Path("other.exe").c_str(), &handle), 0u) << "the block went with Reset";
}

// The rules for changing an existing file, as Windows applies them; the agreement scenario runs
// the same table against Wine, where some rows answer otherwise.
TEST_F(Seam, ChangesToAnExistingFileFollowWindowsRules) {
  filecases::Files files;
  files.write = [](const std::string& path, const std::string& bytes) { seam::PutFile(path, bytes); };
  files.read = [](const std::string& path) { return seam::FileBytes(path).value_or("(none)"); };
  for (const auto& c : filecases::All()) EXPECT_EQ(filecases::Run(c, Path(""), files), c.windows) << c.name;
}

// A crash fails the nth recorded call and every recorded one after it, whatever its function, and
// changes nothing; what is not recorded still goes through.
TEST_F(Seam, ACrashFailsEveryRecordedCallFromTheNthOn) {
  seam::PutFile(Path("a"), "old");
  seam::Record<plat::CopyFileA, plat::DeleteFileA>();
  seam::CrashAt(2);
  EXPECT_EQ(seam::PendingFailures(), 1);
  EXPECT_TRUE(plat::CopyFileA(Path("a").c_str(), Path("b").c_str(), plat::FALSE));
  EXPECT_FALSE(seam::Crashed());
  EXPECT_FALSE(plat::DeleteFileA(Path("b").c_str()));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_WRITE_FAULT);
  EXPECT_TRUE(seam::Crashed());
  EXPECT_EQ(seam::PendingFailures(), 0);
  EXPECT_FALSE(plat::CopyFileA(Path("a").c_str(), Path("c").c_str(), plat::FALSE));
  EXPECT_TRUE(plat::MoveFileExA(Path("b").c_str(), Path("d").c_str(), 0)) << "not recorded: not crashed";
  EXPECT_EQ(seam::FileBytes(Path("d")), "old");
  EXPECT_FALSE(seam::FileExists(Path("c")));
  seam::ClearFailures();
  EXPECT_FALSE(seam::Crashed());
  EXPECT_TRUE(plat::DeleteFileA(Path("d").c_str()));
}

// A power loss keeps only what was flushed: a file written and not flushed reads back as zeros of
// its size, whatever names it moved through; a flushed one, and one flushed before its rename, keep
// their bytes; the crash fails what comes after it, as a plain crash does.
TEST_F(Seam, APowerLossTurnsWhatWasNotFlushedIntoZeros) {
  const auto write = [](const std::string& path, const std::string& bytes, bool flush) {
    const plat::HANDLE file = plat::CreateFileA(path.c_str(), plat::GENERIC_WRITE, 0, nullptr, plat::CREATE_ALWAYS,
                                                plat::FILE_ATTRIBUTE_NORMAL, nullptr);
    plat::DWORD done = 0;
    plat::WriteFile(file, bytes.data(), static_cast<plat::DWORD>(bytes.size()), &done, nullptr);
    if (flush) plat::FlushFileBuffers(file);
    plat::CloseHandle(file);
  };
  seam::PutFile(Path("old"), "on the disk");
  write(Path("flushed"), "flushed", true);
  write(Path("written"), "written", false);
  write(Path("moved.tmp"), "moved", false);
  ASSERT_TRUE(plat::MoveFileExA(Path("moved.tmp").c_str(), Path("moved").c_str(), plat::MOVEFILE_WRITE_THROUGH));
  ASSERT_TRUE(plat::CopyFileA(Path("old").c_str(), Path("copied").c_str(), plat::FALSE));
  ASSERT_TRUE(plat::WritePrivateProfileStringA("s", "k", "v", Path("profile.ini").c_str()));
  EXPECT_THAT(seam::UnflushedFiles(), ::testing::UnorderedElementsAre(Path("written"), Path("moved"), Path("copied"),
                                                                       Path("profile.ini")));
  seam::Record<plat::DeleteFileA>();
  seam::CrashAt(1, seam::TCrash::PowerLoss);
  EXPECT_FALSE(plat::DeleteFileA(Path("old").c_str()));
  EXPECT_TRUE(seam::Crashed());
  EXPECT_EQ(seam::FileBytes(Path("old")), "on the disk");
  EXPECT_EQ(seam::FileBytes(Path("flushed")), "flushed");
  EXPECT_EQ(seam::FileBytes(Path("written")), std::string(7, '\0'));
  EXPECT_EQ(seam::FileBytes(Path("moved")), std::string(5, '\0'));
  EXPECT_EQ(seam::FileBytes(Path("copied")), std::string(11, '\0'));
  EXPECT_EQ(seam::FileBytes(Path("profile.ini"))->find_first_not_of('\0'), std::string::npos);
}

// A failure on one file fails that file's calls wherever they fall, a "*" standing for the rest of
// the name, and counts as pending until it has fired.
TEST_F(Seam, FailOnAFileFailsOnlyItsCalls) {
  seam::PutFile(Path("a"), "a");
  seam::PutFile(Path("b"), "b");
  seam::FailOn<plat::DeleteFileA>(Path("B"), plat::ERROR_SHARING_VIOLATION);
  EXPECT_EQ(seam::PendingFailures(), 1);
  EXPECT_TRUE(plat::DeleteFileA(Path("a").c_str()));
  EXPECT_FALSE(plat::DeleteFileA(Path("b").c_str()));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_SHARING_VIOLATION);
  EXPECT_EQ(seam::PendingFailures(), 0);
  seam::ClearFailures();
  seam::FailOn<plat::CopyFileA>(Path("") + "*");
  EXPECT_FALSE(plat::CopyFileA(Path("b").c_str(), Path("c").c_str(), plat::FALSE));
  EXPECT_TRUE(plat::DeleteFileA(Path("b").c_str()));
}

// A profile read that fails gives the default, as Windows does for a file it cannot read, and the error.
TEST_F(Seam, AFailedProfileReadGivesTheDefault) {
  seam::PutFile(Path("a.ini"), "[s]\r\nk=value\r\n");
  seam::Fail<plat::GetPrivateProfileStringA>(1, plat::ERROR_ACCESS_DENIED);
  char text[16] = "xxxxxxxxxxxxxxx";
  EXPECT_EQ(plat::GetPrivateProfileStringA("s", "k", "none  ", text, sizeof text, Path("a.ini").c_str()), 4u);
  EXPECT_STREQ(text, "none");
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_ACCESS_DENIED);
  EXPECT_EQ(plat::GetPrivateProfileStringA("s", "k", "none", text, sizeof text, Path("a.ini").c_str()), 5u);
  EXPECT_STREQ(text, "value");
}

// The privilege counts as enabled only when the system assigned it, and every token is followed
// until it is closed.
TEST_F(Seam, ShutdownWatchTellsAnAssignedPrivilegeAndOpenTokens) {
  for (const bool assigned : {true, false}) {
    SCOPED_TRACE(assigned);
    seam::Reset();
    auto shutdown = seam::WatchShutdown();
    seam::Scope notAssigned;
    if (!assigned) notAssigned = seam::AnswerPrivilegeNotAssigned();
    plat::HANDLE token = nullptr;
    ASSERT_TRUE(plat::OpenProcessToken(plat::GetCurrentProcess(),
                                       plat::TOKEN_ADJUST_PRIVILEGES | plat::TOKEN_QUERY, &token));
    EXPECT_EQ(seam::OpenTokens(), 1);
    plat::TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = plat::SE_PRIVILEGE_ENABLED;
    ASSERT_TRUE(plat::LookupPrivilegeValueA(nullptr, plat::SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid));
    EXPECT_TRUE(plat::AdjustTokenPrivileges(token, plat::FALSE, &privileges, 0, nullptr, nullptr));
    EXPECT_EQ(seam::ShutdownPrivilegeEnabled(), assigned);
    EXPECT_TRUE(plat::CloseHandle(token));
    EXPECT_EQ(seam::OpenTokens(), 0);
    EXPECT_FALSE(seam::RestartRequested());
    EXPECT_TRUE(plat::ExitWindowsEx(plat::EWX_REBOOT, 0));
    EXPECT_TRUE(seam::RestartRequested());
  }
}

class ProfileAgreement : public SeamTest, public ::testing::WithParamInterface<profilecases::Case> {};

TEST_P(ProfileAgreement, TheProfileFunctionsAnswerAsTheTableSays) {
  const auto& c = GetParam();
  const std::string path = Path("Boot.Ini");
  profilecases::Files files;
  files.write = [&](const std::string& bytes) { seam::PutFile(path, bytes); };
  files.remove = [&] { seam::RemoveFile(path); };
  files.read = [&] { return seam::FileBytes(path).value_or(""); };
  const std::string result = profilecases::Run(c, path, files);
  EXPECT_EQ(profilecases::Printable(result), profilecases::Printable(c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileAgreement, ::testing::ValuesIn(profilecases::All()));

}  // namespace

namespace {

// The steps run in the loop's idle moments, after what is queued; the program's own quit ends the
// loop with its code, and a loop left with no step ends as idle.
TEST_F(Seam, RunsStepsWhenTheLoopIdlesAndTellsHowItEnded) {
  std::vector<std::string> seen;
  auto steps = seam::RunAtIdle({[&] {
                                  seen.push_back("step 1");
                                  plat::PostQuitMessage(7);
                                },
                                [&] { seen.push_back("step 2"); }});
  plat::PostMessageA(nullptr, plat::WM_USER, 0, 0);
  plat::MSG msg{};
  EXPECT_TRUE(plat::GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, plat::WM_USER);
  EXPECT_THAT(seen, ::testing::IsEmpty());
  EXPECT_FALSE(plat::GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(seam::LoopEndedIdle());
  EXPECT_FALSE(plat::GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_TRUE(seam::LoopEndedIdle());
  EXPECT_THAT(seen, ElementsAre("step 1", "step 2"));
}

// An object held as another copy holds it is found by the program's own call, and the handles the
// program opens are counted until it closes them.
TEST_F(Seam, HoldsNamedObjectsAsAnotherCopyAndCountsTheProgramsHandles) {
  const std::string name = "Tarnwick2000.SeamTest";
  seam::HoldNamedObject(name);
  auto objects = seam::WatchNamedObjects();
  const plat::HANDLE found = plat::CreateMutexA(nullptr, plat::FALSE, name.c_str());
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_ALREADY_EXISTS);
  EXPECT_EQ(seam::OpenNamedObjects(), 1);
  plat::CloseHandle(found);
  EXPECT_EQ(seam::OpenNamedObjects(), 0);
  seam::ReleaseNamedObjects();
  const plat::HANDLE fresh = plat::CreateMutexA(nullptr, plat::FALSE, name.c_str());
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_SUCCESS);
  EXPECT_EQ(seam::OpenNamedObjects(), 1);
  plat::CloseHandle(fresh);
}

}  // namespace
