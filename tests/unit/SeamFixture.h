#pragma once
#include <gtest/gtest.h>

#include <string>

#include "classlib/Forms.h"
#include "platform/Files.h"
#include "platform/Seam.h"
#include "shell/Texts.h"

// Every test starts with the seam as the system has it and a folder of its own, with the Japanese
// texts handed down to the layers below the shell as on a Japanese system.
class SeamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seam::Reset();
    SetLibraryTexts(JapaneseTexts.Library);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    FFolder = seam::FreshFolder(std::string(test->test_suite_name()) + "." + test->name());
  }
  void TearDown() override { seam::Reset(); }

  // A file of this test's folder.
  std::string Path(const std::string& name) const { return FFolder + name; }

 private:
  std::string FFolder;
};

// A fresh application object (no window of a form yet) for every test, on the real system.
class SeamAppTest : public SeamTest {
 protected:
  void SetUp() override {
    SeamTest::SetUp();
    delete Application;
    Application = new TApplication(nullptr);
  }
  void TearDown() override {
    delete Application;  // its forms and windows go while the seam is still the test's
    Application = new TApplication(nullptr);
    SeamTest::TearDown();
  }
};
