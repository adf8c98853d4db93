/*
 * Checks the clock service by running frames of known length and comparing its date text, first in
 * simulated time and then on the system's own time.
 */
#include "platform/services/clock.hpp"

#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"

namespace {

class ClockTest : public ::testing::Test {
 protected:
  std::string now() const { return clock.now().to_string(); }
  void run_real_seconds(int s) {
    // Quarter seconds are exact in binary, so the frames add up to whole seconds without drift.
    for (int i = 0; i < s * 4; ++i) engine.frame(0.25f);
  }

  stv::Engine engine;
  stv::Clock& clock = engine.service<stv::Clock>();
};

TEST_F(ClockTest, SimulatedClockFollowsRealTimeNotGameTime) {
  EXPECT_EQ(now(), "2026-01-01 12:00:00");
  engine.set_time_scale(0);
  run_real_seconds(90);
  EXPECT_EQ(now(), "2026-01-01 12:01:30");
}

TEST_F(ClockTest, AdvanceMovesTheClockAndSetStartsAfresh) {
  clock.advance(86400 + 3600);
  EXPECT_EQ(now(), "2026-01-02 13:00:00");
  run_real_seconds(2);
  // Drops the 90000 seconds advanced above and the 2 seconds run; 2024 is a leap year, so the next
  // second lands on 29 February.
  clock.set(*stv::DateTime::parse("2024-02-28 23:59:59"));
  EXPECT_EQ(now(), "2024-02-28 23:59:59") << "the earlier offset and real time no longer count";
  run_real_seconds(1);
  EXPECT_EQ(now(), "2024-02-29 00:00:00");
  clock.advance(-86400);
  EXPECT_EQ(now(), "2024-02-28 00:00:00");
}

TEST_F(ClockTest, SystemTimeIsAValidLocalDateTimeAndTakesTheOffset) {
  clock.use_system_time();
  EXPECT_FALSE(clock.simulated());
  const stv::DateTime before = clock.now();
  EXPECT_TRUE(before.valid());
  EXPECT_GT(before.year, 2000);
  clock.advance(3 * 86400);
  // The second reading comes later, so the gap may exceed three days by the time elapsed.
  const double ahead = stv::seconds_between(before, clock.now());
  EXPECT_GE(ahead, 3 * 86400);
  EXPECT_LT(ahead, 3 * 86400 + 60);
}

}  // namespace
