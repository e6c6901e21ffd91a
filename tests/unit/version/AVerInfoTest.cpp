// The version component on real version resources: the program's own (a copy of the test program
// carries the program's resource), other builds' and broken blocks read by the system's
// VerQueryValueA, and the module names the system gives.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <string>

#include "classlib/Forms.h"
#include "platform/Program.h"
#include "platform/Real.h"
#include "platform/VersionInfo.h"
#include "unit/SeamFixture.h"
#include "version/AVerInfo.h"

// The test program's own module, as the linker names it.
extern "C" const char __ImageBase;

namespace {

using ::testing::ElementsAre;

// Returns the text of the Exception that the action throws, or a fixed marker text when it returns
// normally, so a missing exception fails the comparison with the expected message. An exception of
// another type passes through and fails the test.
std::string Message(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(no exception)";
}

class AVerInfo : public SeamTest {
 protected:
  // Also called by hand for each case of the failure table, so it has to stand being run more than
  // once in a test.
  void SetUp() override {
    SeamTest::SetUp();
    FExe = Path("Tarnwick.exe");
    FProgram = seam::AnswerProgramFile(FExe);  // its resource says 0.3.3.9
  }
  std::string FExe;
  seam::Scope FProgram;
};

TEST_F(AVerInfo, ReadsTheFourUnsignedPartsOfTheProgramsFileVersion) {
  struct Case {
    plat::WORD major, minor, release, build;
    bool own;  // the program's own resource, not a block of the test's
  };
  // The second case uses values above 32767: read as signed 16-bit numbers, 65535 would come out
  // as -1, 40000 as -25536 and 32768 as -32768. Its four different parts also show up any swap of
  // high and low words.
  for (Case c : {Case{0, 3, 3, 9, true}, Case{65535, 0, 40000, 32768, false}}) {
    // Declared outside the if so that the answer lasts until the four reads below are done.
    seam::Scope block;
    if (!c.own) block = seam::AnswerVersionInfo(FExe, seam::VersionBlock(c.major, c.minor, c.release, c.build));
    TAVerInfo info(nullptr);
    EXPECT_EQ(info.GetMajor(), c.major);
    EXPECT_EQ(info.GetMinor(), c.minor);
    EXPECT_EQ(info.GetRelease(), c.release);
    EXPECT_EQ(info.GetBuild(), c.build);
  }
}

TEST_F(AVerInfo, ReadsTheResourceAfreshOnEveryCallAndFromTheModuleOnceOneIsSet) {
  TAVerInfo info(nullptr);
  EXPECT_EQ(info.GetBuild(), 9);
  // The same object now has to give 10 instead of 9, which it could not do if it kept the first
  // result.
  auto tenth = seam::AnswerVersionInfo(FExe, seam::VersionBlock(0, 3, 3, 10));
  EXPECT_EQ(info.GetBuild(), 10);

  // A module of its own: the test program's image, whose file says 2.1.0.7 here.
  const auto module = reinterpret_cast<plat::HMODULE>(const_cast<char*>(&__ImageBase));
  char name[plat::MAX_PATH] = {};
  ASSERT_GT(plat::real::GetModuleFileNameA(module, name, plat::MAX_PATH), 0u);
  const std::string file = name;
  // Were both names the same, the answer below would replace the program's own, and the test could
  // not tell which module was read.
  ASSERT_NE(file, FExe);
  const std::string block = seam::VersionBlock(2, 1, 0, 7);
  auto own = seam::AnswerVersionInfo(file, block);
  TForm form(nullptr);
  auto* owned = new TAVerInfo(&form);
  owned->SetHModule(module);
  // Recording starts after the component is set up, so the list below holds the calls of the one
  // GetMajor.
  seam::Record<plat::GetModuleFileNameA, plat::GetFileVersionInfoSizeA, plat::GetFileVersionInfoA,
               plat::VerQueryValueA>();
  EXPECT_EQ(owned->GetMajor(), 2);
  // The order matters: the name leads to the size, the size to the data, and the data to the
  // query. 260 is MAX_PATH, and the single backslash asks for the root block, which holds the
  // fixed file information.
  EXPECT_THAT(seam::Calls(),
              ElementsAre("GetModuleFileNameA(h1, buffer, 260)", "GetFileVersionInfoSizeA(" + file + ", ptr)",
                          "GetFileVersionInfoA(" + file + ", 0, " + std::to_string(block.size()) + ", ptr)",
                          "VerQueryValueA(ptr, \\, ptr, ptr)"));
}

TEST_F(AVerInfo, FailuresRaiseTheirTextsInOrder) {
  struct Case {
    const char* name;
    // Returns the scope so that a replaced answer outlives the arranging call; cases that need no
    // such answer return an empty one.
    std::function<seam::Scope(const std::string& exe)> arrange;
    // An int, because 4 and -1 are not valid version types and are cast only at the call.
    int type;
    const char* message;
  };
  const auto noResource = [](const std::string& exe) {
    seam::PutFile(exe, "no program here");
    return seam::Scope();
  };
  // The second row has two faults, a missing resource and type 4, and expects the resource's
  // message: the type is judged only after the block has been read.
  const Case cases[] = {
      {"no resource", noResource, vtMajor, "FAILED(VER) 'GetFileVersionInfoSize'"},
      {"no resource, bad type", noResource, 4, "FAILED(VER) 'GetFileVersionInfoSize'"},
      {"read fails",
       [](const std::string&) {
         // The size query before it still succeeds, so the failure falls on the read itself.
         seam::Fail<plat::GetFileVersionInfoA>();
         return seam::Scope();
       },
       vtMajor, "FAILED(VER) 'GetFileVersionInfo'"},
      {"query fails",
       [](const std::string&) {
         seam::Fail<plat::VerQueryValueA>();
         return seam::Scope();
       },
       vtBuild, "FAILED(VER) 'VerQueryValue'"},
      {"root without fixed block",
       [](const std::string& exe) { return seam::AnswerVersionInfo(exe, seam::VersionBlockWithoutFixedInfo()); },
       vtMinor, "FAILED(VER) 'VerQueryValue'"},
      {"fixed block cut short",
       [](const std::string& exe) { return seam::AnswerVersionInfo(exe, seam::VersionBlock(0, 3, 3, 9, 20)); }, vtMajor,
       "FAILED(VER) 'VerQueryValue'"},
      {"bad type", [](const std::string&) { return seam::Scope(); }, 4, "FAILED(VER) 'wrong VersionType'"},
      {"negative type", [](const std::string&) { return seam::Scope(); }, -1, "FAILED(VER) 'wrong VersionType'"},
  };
  for (const Case& c : cases) {
    // Starts every case afresh: noResource overwrites the program's file, and without this the
    // later rows would stop at the size query too.
    SetUp();
    const seam::Scope arranged = c.arrange(FExe);
    TAVerInfo info(nullptr);
    EXPECT_EQ(Message([&] { info.GetVersion(static_cast<VersionType>(c.type)); }), c.message) << c.name;
  }
}

TEST_F(AVerInfo, AModuleHandleThatNamesNoModuleEndsTheProgramWithTheAssertion) {
  TForm form(nullptr);
  auto* info = new TAVerInfo(&form);
  info->SetHModule(reinterpret_cast<plat::HMODULE>(0x6000));
  // This failure ends the process instead of throwing, so Message cannot catch it. The death test
  // runs the call in a child process, and the parentheses are escaped because the text is a
  // regular expression.
  EXPECT_DEATH(info->GetMajor(), "GetModuleFileName\\(FHModule,namebuf,MAX_PATH\\)");
}

// A name of MAX_PATH bytes or more fills the buffer and is cut short, without its zero as Windows
// XP leaves it: no file is named by it, even when the cut name is itself a file with version
// information.
TEST_F(AVerInfo, AModuleNameCutShortIsTheSameFailure) {
  const auto module = reinterpret_cast<plat::HMODULE>(0x7000);
  // 3 + 250 + 11 = 264 characters, more than the 260 of the buffer. It must stay at least that
  // long, as the memcpy below reads 260 bytes from it.
  const std::string longName = "C:\\" + std::string(250, 'd') + "\\Helper.dll";
  auto name = seam::Answer<plat::GetModuleFileNameA>(
      [module, longName](plat::HMODULE asked, plat::LPSTR name, plat::DWORD size) {
        if (asked != module) return plat::real::GetModuleFileNameA(asked, name, size);
        std::memcpy(name, longName.data(), size);
        // A result equal to the buffer size is the only sign that the name was cut.
        return size;
      });
  // Both readings of the cut name get a version, all 260 characters and the 259 left if the last
  // byte becomes a zero. Code that missed the cut would thus find version 2 and not die.
  auto whole = seam::AnswerVersionInfo(longName.substr(0, plat::MAX_PATH), seam::VersionBlock(2, 0, 0, 0));
  auto cut = seam::AnswerVersionInfo(longName.substr(0, plat::MAX_PATH - 1), seam::VersionBlock(2, 0, 0, 0));
  TForm form(nullptr);
  auto* info = new TAVerInfo(&form);
  info->SetHModule(module);
  EXPECT_DEATH(info->GetMajor(), "GetModuleFileName\\(FHModule,namebuf,MAX_PATH\\)");
}

TEST_F(AVerInfo, ShowVerAppendsTheVersionToTheSavedCaptionWithoutStacking) {
  TForm form(nullptr);
  form.SetCaption("About");
  auto* info = new TAVerInfo(&form);
  EXPECT_FALSE(info->ShowVerStored());

  info->SetShowVer(true);
  EXPECT_EQ(form.Caption(), "About - 0.3.3.9");
  EXPECT_TRUE(info->ShowVerStored());
  info->SetHModule(nullptr);
  EXPECT_EQ(form.Caption(), "About - 0.3.3.9");
  info->SetShowVer(false);
  EXPECT_EQ(form.Caption(), "About");
  form.SetCaption("Later");  // the saved caption is never read again
  info->SetShowVer(true);
  EXPECT_EQ(form.Caption(), "About - 0.3.3.9");
}

TEST_F(AVerInfo, AnEmptyCaptionIsSavedAsSuchAndAFreshComponentLeavesTheCaptionAlone) {
  TForm blank(nullptr);
  auto* info = new TAVerInfo(&blank);
  info->SetShowVer(true);
  EXPECT_EQ(blank.Caption(), " - 0.3.3.9");
  info->SetHModule(nullptr);
  EXPECT_EQ(blank.Caption(), " - 0.3.3.9");

  TForm titled(nullptr);
  titled.SetCaption("Main");
  (new TAVerInfo(&titled))->SetHModule(nullptr);
  // Nothing has been saved here, so writing the saved caption back would blank the title.
  EXPECT_EQ(titled.Caption(), "Main");
}

TEST_F(AVerInfo, OnlyAFormMayOwnItOnceTheCaptionIsConcerned) {
  TComponent plain(nullptr);
  TAVerInfo unowned(nullptr);
  for (TAVerInfo* info : {new TAVerInfo(&plain), &unowned}) {
    // Reading the version needs no form as owner.
    EXPECT_EQ(info->GetRelease(), 3);
    info->SetShowVer(false);  // no change: no check
    EXPECT_EQ(Message([&] { info->SetShowVer(true); }), "TVerInfoのOwnerはTFormの派生クラスに限られます。");
    // The flag is stored before the owner check throws, so it stays true and the next setter fails
    // in the same way.
    EXPECT_TRUE(info->ShowVer());
    EXPECT_EQ(Message([&] { info->SetHModule(nullptr); }), "TVerInfoのOwnerはTFormの派生クラスに限られます。");
  }
}

TEST_F(AVerInfo, WhileDesignedTheSettersStoreAndLeaveTheCaptionAlone) {
  seam::Record<plat::GetFileVersionInfoSizeA>();
  TComponent plain(nullptr);
  TForm form(nullptr);
  form.SetCaption("About");
  // The plain owner would raise the owner message outside design mode. The cast gives both list
  // entries the one type the loop needs.
  for (TComponent* owner : {&plain, static_cast<TComponent*>(&form)}) {
    auto* info = new TAVerInfo(owner);
    // Has to come before the setters, which would otherwise act on the owner at once.
    info->SetDesigning(true);
    info->SetShowVer(true);
    info->SetHModule(nullptr);
    EXPECT_TRUE(info->ShowVer());
  }
  EXPECT_EQ(form.Caption(), "About");
  EXPECT_THAT(seam::CallsTo("GetFileVersionInfoSizeA"), ::testing::IsEmpty());
}

}  // namespace
