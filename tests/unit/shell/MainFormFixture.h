#pragma once
// A fresh application with the program's main window, on the real system: the program's file is
// C:\Tools\Tarnwick.exe (a copy of the test program, which carries the program's resources), the
// boot file the prefix's C:\Boot.Ini, and the message loop ends once nothing is queued.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "classlib/Forms.h"
#include "platform/Files.h"
#include "platform/IdleSteps.h"
#include "platform/Menus.h"
#include "platform/Program.h"
#include "platform/Real.h"
#include "platform/Seam.h"
#include "shell/Entry.h"
#include "shell/Main.h"
#include "shell/Texts.h"
#include "unit/Located.h"
#include "unit/SeamFixture.h"
#include "version/Version.h"

inline const std::string kToolsFolder = R"(C:\Tools\)";
inline const std::string kExe = R"(C:\Tools\Tarnwick.exe)";
inline const std::string kMaster = R"(C:\Tools\Boot.Ini.master.bak)";
inline const std::string kRestore = R"(C:\Tools\Boot.Ini.bak)";
inline const std::string kRecord = R"(C:\Boot.Ini.record)";  // the machine's, beside the boot file
inline const std::string kEarlierRecord = R"(C:\Tools\Boot.Ini.change)";  // an earlier version's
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

class MainFormTest : public SeamTest {
 protected:
  void SetUp() override {
    SeamTest::SetUp();
    NoFilesOfOurs();
    NewApplication();
  }
  // No boot file and an empty program folder; the program's file is a copy of the test program
  // there, and its loop ends once nothing is queued.
  void NoFilesOfOurs() {
    seam::EmptyFolder(kToolsFolder);
    seam::RemoveFile(kBootIni);
    seam::RemoveFile(kRecord);
    FProgramFile = seam::AnswerProgramFile(kExe);
    FLoop = seam::EndLoopWhenIdle();
  }
  seam::Scope FProgramFile, FLoop;
  // The application as a start of the program finds it: the last one's forms went with it.
  static void NewApplication() {
    DoneApplication();
    MainForm = nullptr;
    AboutBox = nullptr;
    Application = new TApplication(nullptr);
  }
  void TearDown() override {
    NewApplication();
    seam::RemoveFile(kBootIni);
    seam::RemoveFile(kRecord);
    SeamTest::TearDown();
  }

  // Starts the program through the entry point's own steps; the loop returns once nothing is
  // queued. Whatever the start did, the main window is not shown.
  TMainForm* Start() {
    StartTarnwick();
    // A start that took itself for a second copy (an object left held) makes no window: the test
    // fails there rather than the program crashing on it.
    if (!MainForm) throw std::runtime_error("the start made no main window");
    EXPECT_FALSE(MainForm->HandleAllocated() && plat::IsWindowVisible(MainForm->Handle()))
        << "the main window shows after the loop has run";
    return MainForm;
  }

  // The program's next start on the files the last one left, as after a restart.
  TMainForm* StartAgain() {
    NewApplication();
    return Start();
  }

  // A start that is not the first: the master backup is already there.
  TMainForm* StartWithBootFile(const std::string& bootFile) {
    seam::PutFile(kBootIni, bootFile);
    seam::PutFile(kMaster, bootFile);
    return Start();
  }

  // Clicks as the user does, so errors reach the default report as they would.
  static void Press(TButton* button) { plat::SendMessageA(button->Handle(), plat::BM_CLICK, 0, 0); }
  static void Pick(TMainForm* form, const std::string& caption) {
    seam::ChooseMenuCaption(caption);
    form->IconRBPopup->Popup(10, 10);
  }

  static std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& box : seam::MessageBoxes()) texts.push_back(box.text);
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

  // The shell refuses to add the icon until the scope ends; the program's other calls reach it.
  static seam::Scope RefuseIconAdd() {
    return seam::Answer<plat::Shell_NotifyIconA>([](plat::DWORD message, plat::NOTIFYICONDATAA* data) -> plat::BOOL {
      if (message == plat::NIM_ADD) return plat::FALSE;
      return plat::real::Shell_NotifyIconA(message, data);
    });
  }

  // The loop's steps while the shell refuses the icon: each is a tick of the icon's timer, as the
  // tries of its add at load get them, the last one included; `beforeEach` runs before each tick.
  static std::vector<std::function<void()>> IconAddTicks(std::function<void()> beforeEach = [] {}) {
    std::vector<std::function<void()>> steps;
    for (int i = 0; i < TTrayIcon::AddTries; ++i)
      steps.push_back([beforeEach] {
        beforeEach();
        plat::PostMessageA(CallbackWindow->Handle(), plat::WM_TIMER, MainForm->TrayIcon1->IconID(), 0);
      });
    return steps;
  }

  // Captions of the visible items of the icon's menu, in order.
  static std::vector<std::string> VisibleMenu(TMainForm* form) {
    std::vector<std::string> captions;
    TMenuItem* items = form->IconRBPopup->Items();
    for (int i = 0; i < items->Count(); ++i)
      if (items->Items(i)->Visible) captions.push_back(items->Items(i)->Caption);
    return captions;
  }
};
