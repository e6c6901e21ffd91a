#pragma once
#include <gtest/gtest.h>

#include "platform/fake/Fake.h"

// Every test starts from a fresh fake platform.
class FakeTest : public ::testing::Test {
 protected:
  void SetUp() override { fake::Reset(); }
  void TearDown() override { fake::Reset(); }
};
