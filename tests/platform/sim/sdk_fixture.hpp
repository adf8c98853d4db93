// A fresh game state for the SDK models, with frames of real time.
#pragma once

#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

class SdkTest : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  SdkTest() : EngineFixture(0.1f) {}
};
