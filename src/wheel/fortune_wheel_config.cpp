/*
 * Holds the wheel's tuning for the scene, draws its turn count and spin length once at start, and
 * formats coin amounts.
 */
#include "wheel/fortune_wheel_config.hpp"

#include <cstdlib>

FortuneWheelConfig* FortuneWheelConfig::Instance() {
  stv::Ref<FortuneWheelConfig>& kept = stv::single<FortuneWheelConfig>();
  if (!kept) kept = stv::Engine::current().find_object_of_type<FortuneWheelConfig>(true);
  return kept.get();
}

void FortuneWheelConfig::start() {
  // The upper bounds are exclusive: 1 to 3 whole turns, lasting 2 to 10.
  speedMultiplier = engine().random().range(1, 4);
  duration = engine().random().range(2, 11);
}

std::string FortuneWheelConfig::GetValueFormated(int val) {
  // Through the magnitude as a wider integer, so the smallest int keeps its digits.
  std::string digits = std::to_string(std::llabs(static_cast<long long>(val)));
  // Works from the right so earlier commas do not shift later positions: 1234567 takes one at 4,
  // then at 1, giving 1,234,567.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return val < 0 ? "-" + digits : digits;
}

void FortuneWheelConfig::describe(stv::TypeBuilder<FortuneWheelConfig>& t) {
  t.field("speedMultiplier", &FortuneWheelConfig::speedMultiplier)
      .field("duration", &FortuneWheelConfig::duration)
      .field("timedTurn", &FortuneWheelConfig::timedTurn);
}
