// A fresh game state for the SDK models, with frames of real time.
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"

class SdkTest : public ::testing::Test {
 protected:
  stv::Engine engine;

  void frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  // Frames of `dt` until `seconds` of real time have passed.
  void run(double seconds, float dt = 0.1f) {
    const double end = engine.time().unscaled_time + seconds - 1e-6;
    while (engine.time().unscaled_time < end) engine.frame(dt);
  }
  int log_count(std::string_view text) { return engine.log().count(text); }
};
