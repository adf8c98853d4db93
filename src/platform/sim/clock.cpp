#include "platform/sim/clock.hpp"

#include <ctime>

#include "platform/engine/engine.hpp"

namespace stv {

DateTime system_local_time() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (!localtime_r(&now, &tm)) return DateTime::min();
  // tm_sec reaches 60 on a leap second, which DateTime does not hold.
  DateTime t{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
             tm.tm_hour,        tm.tm_min,     tm.tm_sec > 59 ? 59 : tm.tm_sec};
  return t.valid() ? t : DateTime::min();
}

Clock::Clock(Engine& engine) : engine_(engine) {}

DateTime Clock::now() const {
  if (!simulated_) return source_().plus_seconds(offset_);
  return base_.plus_seconds(engine_.time().unscaled_time - base_real_time_ + offset_);
}

void Clock::set(const DateTime& base) {
  simulated_ = true;
  base_ = base;
  base_real_time_ = engine_.time().unscaled_time;
  offset_ = 0;
}

void Clock::use_system_time(TimeSource source) {
  simulated_ = false;
  source_ = source;
  offset_ = 0;
}

}  // namespace stv
