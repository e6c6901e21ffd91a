#pragma once
#include "FakeFixture.h"
#include "classlib/Forms.h"

// A fresh fake platform and a fresh application object (no window yet) for every test.
class AppTest : public FakeTest {
 protected:
  void SetUp() override {
    FakeTest::SetUp();
    delete Application;
    Application = new TApplication(nullptr);
  }
  void TearDown() override {
    delete Application;  // its forms and windows go before the fake is reset
    Application = new TApplication(nullptr);
    FakeTest::TearDown();
  }
};
