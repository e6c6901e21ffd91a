#pragma once
#include <gtest/gtest.h>

#include "platform/fake/Fake.h"
#include "shell/Texts.h"

// Every test starts from a fresh fake platform, with the Japanese texts handed down to the layers
// below the shell as on a Japanese system.
class FakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    SetLibraryTexts(JapaneseTexts.Library);
  }
  void TearDown() override { fake::Reset(); }
};
