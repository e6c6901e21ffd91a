#pragma once
// A fresh application with the program's main window, built on the fake platform.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/Forms.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeMenu.h"
#include "platform/fake/FakeSession.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeUser.h"
#include "platform/fake/FakeVersion.h"
#include "shell/Entry.h"
#include "shell/Main.h"
#include "shell/Texts.h"
#include "unit/FakeFixture.h"
#include "unit/Located.h"
#include "version/Version.h"

inline const std::string kExe = R"(D:\Tools\Tarnwick.exe)";
inline const std::string kMaster = R"(D:\Tools\Boot.Ini.master.bak)";
inline const std::string kRestore = R"(D:\Tools\Boot.Ini.bak)";
inline const std::string kRecord = R"(D:\Tools\Boot.Ini.change)";
inline const std::string kBootIni = R"(C:\Boot.Ini)";

inline const std::string kThreeEntries =
    "[boot loader]\r\n"
    "timeout=30\r\n"
    "default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r\n"
    "[operating systems]\r\n"
    "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" /fastdetect\r\n"
    "multi(0)disk(0)rdisk(0)partition(2)\\WINNT=\"Windows 2000\" /fastdetect\r\n"
    "C:\\=\"Microsoft Windows\"\r\n";

// Boot file text with the given "operating systems" lines.
inline std::string BootFileWith(const std::vector<std::string>& entryLines) {
  std::string text = "[boot loader]\r\ntimeout=30\r\ndefault=E0\r\n[operating systems]\r\n";
  for (const auto& line : entryLines) text += line + "\r\n";
  return text;
}

class MainFormTest : public FakeTest {
 protected:
  void SetUp() override {
    FakeTest::SetUp();
    fake::SetModuleFileName(kExe);
    fake::PutVersionInfo(kExe, fake::FixedVersion(0, 3, 3, 9));
    DoneApplication();
    Application = new TApplication(nullptr);
  }
  void TearDown() override {
    DoneApplication();
    MainForm = nullptr;
    AboutBox = nullptr;
    FakeTest::TearDown();
  }

  // Starts the program through the entry point's own steps; the fake's loop returns once nothing
  // is queued. Whatever the start did, the main window is not shown.
  TMainForm* Start() {
    StartTarnwick();
    EXPECT_FALSE(MainForm->HandleAllocated() && plat::IsWindowVisible(MainForm->Handle()))
        << "the main window shows after the loop has run";
    return MainForm;
  }

  // The program's next start on the files the last one left, as after a restart.
  TMainForm* StartAgain() {
    DoneApplication();
    MainForm = nullptr;
    AboutBox = nullptr;
    Application = new TApplication(nullptr);
    return Start();
  }

  // A start that is not the first: the master backup is already there.
  TMainForm* StartWithBootFile(const std::string& bootFile) {
    fake::PutFile(kBootIni, bootFile);
    fake::PutFile(kMaster, bootFile);
    return Start();
  }

  // Clicks as the user does, so errors reach the default report as they would.
  static void Press(TButton* button) { plat::SendMessageA(button->Handle(), plat::BM_CLICK, 0, 0); }
  static void Pick(TMainForm* form, const std::string& caption) {
    fake::ChooseMenuCaption(caption);
    form->IconRBPopup->Popup(10, 10);
  }

  static std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& box : fake::MessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  // Texts of the message boxes shown since the last call.
  std::vector<std::string> NewTexts() {
    std::vector<std::string> all = Texts();
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(FSeenTexts), all.end());
    FSeenTexts = all.size();
    return fresh;
  }
  std::size_t FSeenTexts = 0;

  // Captions of the visible items of the icon's menu, in order.
  static std::vector<std::string> VisibleMenu(TMainForm* form) {
    std::vector<std::string> captions;
    TMenuItem* items = form->IconRBPopup->Items();
    for (int i = 0; i < items->Count(); ++i)
      if (items->Items(i)->Visible) captions.push_back(items->Items(i)->Caption);
    return captions;
  }
};
