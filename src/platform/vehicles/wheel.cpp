/*
 * Passes a wheel's queries and its on/off switch to the rigid body that holds it, using the
 * wheel's index on that body. VehicleController is a friend so that it can set both. While there
 * is no body, grounded() is false, contact() is empty, and enabling or disabling does nothing.
 */
#include "platform/vehicles/wheel.hpp"

#include "platform/physics/rigid_body.hpp"

namespace stv {

RigidBody* Wheel::body() const {
  return body_.get();
}

WheelContact Wheel::contact() const {
  RigidBody* b = body_.get();
  return b ? b->wheel_contact(index_) : WheelContact{};
}

bool Wheel::grounded() const {
  RigidBody* b = body_.get();
  return b && b->wheel_grounded(index_);
}

void Wheel::on_enable() {
  if (RigidBody* b = body_.get()) b->set_wheel_enabled(index_, true);
}

void Wheel::on_disable() {
  if (RigidBody* b = body_.get()) b->set_wheel_enabled(index_, false);
}

void Wheel::describe(TypeBuilder<Wheel>& t) {
  t.field("radius", &Wheel::radius)
      .field("rest_length", &Wheel::rest_length)
      .field("suspension_distance", &Wheel::suspension_distance)
      .field("spring", &Wheel::spring)
      .field("damper", &Wheel::damper)
      .field("rebound_damper", &Wheel::rebound_damper)
      .property("grounded", &Wheel::grounded);
}

}  // namespace stv
