#include "platform/sim/clock.hpp"

#include "platform/engine/engine.hpp"

namespace stv {

SimulatedClock::SimulatedClock(Engine& engine) : engine_(engine) {}

DateTime SimulatedClock::now() const {
  if (!simulated_) return source_().plus_seconds(offset_);
  return base_.plus_seconds(engine_.time().unscaled_time - base_real_time_ + offset_);
}

void SimulatedClock::set(const DateTime& base) {
  simulated_ = true;
  base_ = base;
  base_real_time_ = engine_.time().unscaled_time;
  offset_ = 0;
}

void SimulatedClock::use_system_time(TimeSource source) {
  simulated_ = false;
  source_ = source;
  offset_ = 0;
}

}  // namespace stv
