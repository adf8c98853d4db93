/*
 * Keeps the wheel's angle between the limits while a finger drags it, and brings it back to zero
 * once the pointer is up.
 */
#include "platform/vehicles/steering_wheel.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"

namespace stv {

void SteeringWheel::turn(float degrees) {
  angle_ = std::clamp(angle_ + degrees, -max_angle, max_angle);
}

// Clears both values, so a wheel enabled again starts centred and released.
void SteeringWheel::on_disable() {
  held_ = false;
  angle_ = 0;
}

void SteeringWheel::update() {
  // At the default speed, a wheel at 270 degrees is centred after half a second.
  if (!held_) angle_ = move_towards(angle_, 0.0f, return_speed * engine().time().delta_time);
}

void SteeringWheel::describe(TypeBuilder<SteeringWheel>& t) {
  t.field("max_angle", &SteeringWheel::max_angle)
      .field("return_speed", &SteeringWheel::return_speed)
      .property("angle", &SteeringWheel::angle)
      .property("held", &SteeringWheel::held)
      .op_with<float>("turn", [](SteeringWheel& w, float d) { w.turn(d); });
}

}  // namespace stv
