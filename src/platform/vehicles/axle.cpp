/*
 * Copies the state of both wheels into a plain AxleWheels value, which serves the grounded test
 * and the game's per-frame hook alike.
 */
#include "platform/vehicles/axle.hpp"

#include "platform/vehicles/wheel.hpp"

namespace stv {

AxleWheels Axle::wheels_state() const {
  AxleWheels s;
  // A reference that resolves to no wheel leaves that side's fields at the struct's defaults.
  if (const Wheel* w = left_wheel.get()) {
    s.left_exists = true;
    s.left_enabled = w->enabled();
    s.left_grounded = w->grounded();
  }
  if (const Wheel* w = right_wheel.get()) {
    s.right_exists = true;
    s.right_enabled = w->enabled();
    s.right_grounded = w->grounded();
  }
  return s;
}

bool Axle::grounded() const {
  const AxleWheels s = wheels_state();
  return s.left_grounded || s.right_grounded;
}

void Axle::update() {
  // The hook is optional, and the wheels are read only when one is set.
  if (const auto& hook = hooks().axle_frame) hook(*this, wheels_state());
}

void Axle::describe(TypeBuilder<Axle>& t) {
  t.field("steer", &Axle::steer)
      .field("power", &Axle::power)
      .field("brake", &Axle::brake)
      .field("handbrake", &Axle::handbrake)
      .property("grounded", &Axle::grounded);
}

}  // namespace stv
