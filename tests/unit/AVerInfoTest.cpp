#include <gmock/gmock.h>

#include <string>

#include "FakeFixture.h"
#include "classlib/Forms.h"
#include "platform/fake/FakeVersion.h"
#include "version/AVerInfo.h"

namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

const char* const kExe = "D:\\Tools\\Tarnwick.exe";

// Only the class library's Exception is turned into text; another type would pass through and fail
// the test. The fixed text for a normal return makes a missing exception show up as a plain
// mismatch.
std::string Message(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(no exception)";
}

class AVerInfo : public FakeTest {
 protected:
  void SetUp() override {
    FakeTest::SetUp();
    fake::SetModuleFileName(kExe);
    fake::PutVersionInfo(kExe, fake::FixedVersion(0, 3, 3, 9));
  }
};

TEST_F(AVerInfo, ReadsTheFourUnsignedPartsOfTheProgramsFileVersion) {
  struct Case {
    plat::WORD major, minor, release, build;
  };
  // The second case has parts above 32767, which would come out negative if a part were read as a
  // signed 16-bit number.
  for (Case c : {Case{0, 3, 3, 9}, Case{65535, 0, 40000, 32768}}) {
    fake::PutVersionInfo(kExe, fake::FixedVersion(c.major, c.minor, c.release, c.build));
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
  // The same object sees the new build number, so a version cached at the first read would fail
  // here.
  fake::PutVersionInfo(kExe, fake::FixedVersion(0, 3, 3, 10));
  EXPECT_EQ(info.GetBuild(), 10);

  auto* module = reinterpret_cast<plat::HMODULE>(0x5000);
  fake::AddModule(module, "D:\\Tools\\Helper.dll");
  fake::PutVersionInfo("D:\\Tools\\Helper.dll", fake::FixedVersion(2, 1, 0, 7));
  TForm form(nullptr);
  auto* owned = new TAVerInfo(&form);
  owned->SetHModule(module);
  // Drops the calls made so far, so that the list below holds just those of one GetMajor: module
  // name, size, read, query. A cached size or a second read would change it.
  fake::ClearCalls();
  EXPECT_EQ(owned->GetMajor(), 2);
  EXPECT_THAT(fake::Calls(), ElementsAre("GetModuleFileNameA(module)", "GetFileVersionInfoSizeA(D:\\Tools\\Helper.dll)",
                                         StartsWith("GetFileVersionInfoA(D:\\Tools\\Helper.dll, 0, "),
                                         "VerQueryValueA(\\)"));
}

TEST_F(AVerInfo, FailuresRaiseTheirTextsInOrder) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int type;
    const char* message;
  };
  // The order of the checks shows in the second row: type 4 is invalid, but with the resource
  // missing the resource error is the one reported. The type is complained about only when the
  // reading has succeeded.
  const Case cases[] = {
      {"no resource", [] { fake::RemoveVersionInfo(kExe); }, vtMajor, "FAILED(VER) 'GetFileVersionInfoSize'"},
      {"no resource, bad type", [] { fake::RemoveVersionInfo(kExe); }, 4, "FAILED(VER) 'GetFileVersionInfoSize'"},
      {"read fails", [] { fake::FailCall("GetFileVersionInfoA"); }, vtMajor, "FAILED(VER) 'GetFileVersionInfo'"},
      {"query fails", [] { fake::FailCall("VerQueryValueA"); }, vtBuild, "FAILED(VER) 'VerQueryValue'"},
      {"root without fixed block", [] { fake::PutVersionInfo(kExe, fake::VersionInfo{}); }, vtMinor,
       "FAILED(VER) 'VerQueryValue'"},
      {"bad type", [] {}, 4, "FAILED(VER) 'wrong VersionType'"},
      {"negative type", [] {}, -1, "FAILED(VER) 'wrong VersionType'"},
  };
  for (const Case& c : cases) {
    // Starts each row from a fresh fake, or the removed resource or failing call of one row would
    // decide the next.
    SetUp();
    c.arrange();
    TAVerInfo info(nullptr);
    EXPECT_EQ(Message([&] { info.GetVersion(static_cast<VersionType>(c.type)); }), c.message) << c.name;
  }
}

TEST_F(AVerInfo, AModuleHandleThatNamesNoModuleEndsTheProgramWithTheAssertion) {
  TForm form(nullptr);
  auto* info = new TAVerInfo(&form);
  // This handle was never given to AddModule, so no file name can be found for it. The death test
  // runs the statement in a child process, and its pattern is a regular expression, hence the
  // escaped brackets.
  info->SetHModule(reinterpret_cast<plat::HMODULE>(0x6000));
  EXPECT_DEATH(info->GetMajor(), "GetModuleFileName\\(FHModule,namebuf,MAX_PATH\\)");
}

// A name of MAX_PATH bytes or more fills the buffer and is cut short: no file is named by it, even
// when the cut name is itself a file with version information.
TEST_F(AVerInfo, AModuleNameCutShortIsTheSameFailure) {
  const auto module = reinterpret_cast<plat::HMODULE>(0x7000);
  // The folder has 3 + 250 + 1 = 254 characters and the full name 264, above the 260 of MAX_PATH.
  // The version is stored under the first 260, which end in "Helper", so code that went on with a
  // cut name could find a version instead of failing.
  const std::string folder = "D:\\" + std::string(250, 'd') + "\\";
  fake::AddModule(module, folder + "Helper.dll");
  fake::PutVersionInfo((folder + "Helper.dll").substr(0, plat::MAX_PATH), fake::FixedVersion(2, 0, 0, 0));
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
  EXPECT_EQ(titled.Caption(), "Main");
}

TEST_F(AVerInfo, OnlyAFormMayOwnItOnceTheCaptionIsConcerned) {
  TComponent plain(nullptr);
  TAVerInfo unowned(nullptr);
  // One owner that is no form and one missing owner must behave alike.
  for (TAVerInfo* info : {new TAVerInfo(&plain), &unowned}) {
    EXPECT_EQ(info->GetRelease(), 3);
    info->SetShowVer(false);  // no change: no check
    EXPECT_EQ(Message([&] { info->SetShowVer(true); }), "TVerInfoのOwnerはTFormの派生クラスに限られます。");
    // The setter stores the value before it checks the owner, so ShowVer is true despite the
    // exception. That is also why SetHModule raises it next.
    EXPECT_TRUE(info->ShowVer());
    EXPECT_EQ(Message([&] { info->SetHModule(nullptr); }), "TVerInfoのOwnerはTFormの派生クラスに限られます。");
  }
}

TEST_F(AVerInfo, WhileDesignedTheSettersStoreAndLeaveTheCaptionAlone) {
  TComponent plain(nullptr);
  TForm form(nullptr);
  form.SetCaption("About");
  for (TComponent* owner : {&plain, static_cast<TComponent*>(&form)}) {
    auto* info = new TAVerInfo(owner);
    // Must come before the setters: outside design mode the plain owner would make SetShowVer
    // raise. The empty call list at the end shows that the version was not even read.
    info->SetDesigning(true);
    info->SetShowVer(true);
    info->SetHModule(nullptr);
    EXPECT_TRUE(info->ShowVer());
  }
  EXPECT_EQ(form.Caption(), "About");
  EXPECT_THAT(fake::CallsTo("GetFileVersionInfoSizeA"), ::testing::IsEmpty());
}

}  // namespace
