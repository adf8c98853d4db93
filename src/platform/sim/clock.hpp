// The simulated clock. Simulated (headless, tests): a base date-time plus the engine's real elapsed time.
// System (the desktop player): the machine's local time. Both plus a settable offset.
#pragma once

#include "platform/services/clock.hpp"

namespace stv {

class Engine;

class SimulatedClock : public Clock {
 public:
  explicit SimulatedClock(Engine& engine);

  DateTime now() const override;
  // Simulated from `base` at the current real time of the engine; clears the offset.
  void set(const DateTime& base);
  using TimeSource = DateTime (*)();
  // The machine's local time (or another source of real date-times) from now on; clears the offset.
  void use_system_time(TimeSource source = &system_local_time);
  bool simulated() const { return simulated_; }
  // Moves the clock without moving game time.
  void advance(double seconds) { offset_ += seconds; }

 private:
  Engine& engine_;
  bool simulated_ = true;
  TimeSource source_ = &system_local_time;
  DateTime base_{2026, 1, 1, 12, 0, 0};
  double base_real_time_ = 0;
  double offset_ = 0;
};

}  // namespace stv
