/*
 * Checks the game's time scale and the named holds that stop the clock on top of it. The tests
 * change the scale or the holds, run frames of 0.1 s, and measure how much game time went by.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"

namespace {

// Returns the game time gained, so earlier frames do not affect the result.
double advance(stv::Engine& e, int frames) {
  const double before = e.time().time;
  for (int i = 0; i < frames; ++i) e.frame(0.1f);
  return e.time().time - before;
}

TEST(TimeScale, RefusesValuesThatAreNotAFiniteNonNegativeNumber) {
  const float refused[] = {std::nanf(""), -0.5f, -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::infinity()};
  for (float bad : refused) {
    stv::Engine e;
    // A scale already in place lets the refusal be told from a reset.
    ASSERT_TRUE(e.set_time_scale(0.25f));
    EXPECT_FALSE(e.set_time_scale(bad)) << bad;
    EXPECT_FLOAT_EQ(e.time().time_scale, 0.25f) << bad;
    ASSERT_FALSE(e.log().lines().empty());
    EXPECT_EQ(e.log().lines().back().level, stv::LogLevel::Error);
    EXPECT_NE(e.log().lines().back().text.find("set_time_scale"), std::string::npos);
    // Four frames of 0.1 s at scale 0.25 give 0.1 s.
    EXPECT_NEAR(advance(e, 4), 0.1, 1e-6) << "time keeps running at the old scale";
  }
  stv::Engine e;
  // Zero is a valid scale that pauses the game, and accepted values log nothing.
  EXPECT_TRUE(e.set_time_scale(0));
  EXPECT_TRUE(e.set_time_scale(2.5f));
  EXPECT_TRUE(e.log().lines().empty());
}

// Holds stop the clock without touching the game's scale; each owner releases only its own name.
TEST(TimeScale, HoldsStopTheClockOverTheGamesOwnScale) {
  stv::Engine e;
  e.set_time_scale(0.5f);
  e.hold_time("network");
  e.hold_time("network");  // a second hold of the same name is the same hold
  EXPECT_EQ(e.time().effective_time_scale(), 0);
  EXPECT_FLOAT_EQ(e.time().time_scale, 0.5f);
  EXPECT_EQ(advance(e, 10), 0);
  EXPECT_EQ(e.time().fixed_step_count, 0);

  e.set_time_scale(1);  // the game writes its own scale while held
  e.hold_time("dialog");
  e.release_time("network");
  // One release ended "network" although it was held twice, because holds are not counted.
  EXPECT_EQ(e.time().holds, std::vector<std::string>{"dialog"});
  EXPECT_EQ(advance(e, 5), 0) << "another hold still stops the clock";
  e.release_time("unknown");
  e.release_time("dialog");
  EXPECT_TRUE(e.time().holds.empty());
  EXPECT_NEAR(advance(e, 5), 0.5, 1e-6) << "the scale the game set last runs";
  EXPECT_FLOAT_EQ(e.time().time_scale, 1);
}

}  // namespace
