// A fresh engine for a test, with the simulated services, driven the way the headless runner drives it:
// frames of a fixed step, runs of real time, and the log lines written since a mark. Fixtures take it as
// a base next to ::testing::Test; a fixture whose objects must outlive the engine lists their base
// before this one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/simulated_engine.hpp"

namespace test_support {

class EngineFixture {
 public:
  explicit EngineFixture(float frame_step = 1.0f / 60) : frame_step_(frame_step) {}

  SimulatedEngine engine;

  void frames(int n) { frames(n, frame_step_); }
  void frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  // Frames until `seconds` of real (unscaled) time have passed, so a paused game still moves on.
  void run(double seconds) { run(seconds, frame_step_); }
  void run(double seconds, float dt) {
    const double end = engine.time().unscaled_time + seconds - 1e-6;
    while (engine.time().unscaled_time < end) engine.frame(dt);
  }

  // The log window: a mark, and the lines written after it, errors marked "E: ". Lines are numbered from
  // the first ever written, so the mark holds while the log drops its oldest lines; a window that has lost
  // some of its lines fails the test rather than look short.
  size_t log_mark() { return engine.log().written(); }
  std::vector<std::string> lines_since(size_t mark) {
    const stv::Log& log = engine.log();
    EXPECT_GE(mark, log.first_kept()) << "the log dropped lines of this window";
    std::vector<std::string> out;
    const auto& lines = log.lines();
    for (size_t i = mark > log.first_kept() ? mark - log.first_kept() : 0; i < lines.size(); ++i)
      out.push_back((lines[i].level == stv::LogLevel::Error ? "E: " : "") + lines[i].text);
    return out;
  }
  // Lines containing `text`, since the engine started.
  int log_count(std::string_view text) { return engine.log().count(text); }
  // Every error line, one per text line; empty when there is none.
  std::string error_text() {
    std::string out;
    for (const auto& l : engine.log().lines())
      if (l.level == stv::LogLevel::Error) out += l.text + "\n";
    return out;
  }
  int error_lines() {
    int n = 0;
    for (const auto& l : engine.log().lines()) n += l.level == stv::LogLevel::Error;
    return n;
  }

 private:
  float frame_step_;
};

}  // namespace test_support
