/*
 * Follows the simulated clock through its sources of time: the engine's unscaled frame time, an
 * offset added by advance, and a machine clock passed in as a function. The order of calls
 * matters, because set and use_system_time both start afresh and drop the offset gathered before
 * them. Times are compared as text, so carries into the next day or month show directly.
 */
#include "platform/sim/clock.hpp"

#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"

namespace {

class ClockTest : public ::testing::Test {
 protected:
  std::string now() const { return clock.now().to_string(); }
  void run_real_seconds(int s) {
    // Four frames make a second. A quarter is exact in binary, so whole seconds add up without
    // rounding.
    for (int i = 0; i < s * 4; ++i) engine.frame(0.25f);
  }

  stv::Engine engine;
  stv::SimulatedClock& clock = engine.service<stv::SimulatedClock>();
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
  clock.set(*stv::DateTime::parse("2024-02-28 23:59:59"));
  EXPECT_EQ(now(), "2024-02-28 23:59:59") << "the earlier offset and real time no longer count";
  run_real_seconds(1);
  EXPECT_EQ(now(), "2024-02-29 00:00:00");
  clock.advance(-86400);
  EXPECT_EQ(now(), "2024-02-28 00:00:00");
}

// The machine's clock stands still here, so the checks do not depend on how fast the test runs.
stv::DateTime g_machine_time;
stv::DateTime machine_time() {
  return g_machine_time;
}

TEST_F(ClockTest, SystemTimeFollowsTheMachineNotTheEngineAndTakesTheOffset) {
  g_machine_time = *stv::DateTime::parse("2025-12-31 23:59:30");
  clock.use_system_time(&machine_time);
  EXPECT_FALSE(clock.simulated());
  run_real_seconds(5);
  EXPECT_EQ(now(), "2025-12-31 23:59:30") << "engine time does not move the machine's clock";
  // Three days from 31 December is 3 January at 23:59:30, and 45 seconds more carry it to 4
  // January, 00:00:15.
  clock.advance(3 * 86400 + 45);
  EXPECT_EQ(now(), "2026-01-04 00:00:15");
  g_machine_time = *stv::DateTime::parse("2026-02-28 10:00:00");
  // The offset applies to whatever the machine says now: 28 February plus three days is 3 March in
  // 2026, not a leap year.
  EXPECT_EQ(now(), "2026-03-03 10:00:45");
  clock.use_system_time(&machine_time);
  EXPECT_EQ(now(), "2026-02-28 10:00:00") << "the offset starts afresh";
  clock.set(*stv::DateTime::parse("2024-01-01 00:00:00"));
  EXPECT_TRUE(clock.simulated());
  EXPECT_EQ(now(), "2024-01-01 00:00:00");
}

TEST(SystemLocalTime, IsAValidDateTime) {
  EXPECT_TRUE(stv::system_local_time().valid());
}

}  // namespace
