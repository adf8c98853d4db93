// A wheel of a vehicle: a suspension ray from its object's position, found by the vehicle controller when
// it starts, which reads these settings then. Disabling the component takes the wheel off the ground.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/physics/vehicle_wheels.hpp"

namespace stv {

class RigidBody;

class Wheel : public Component {
 public:
  float radius = 0.35f;
  float rest_length = 0.3f;
  float suspension_distance = 0.25f;  // travel each way from rest
  float spring = 40.0f;               // per unit of body mass
  float damper = 3.0f;
  float rebound_damper = 4.0f;

  bool grounded() const;
  WheelContact contact() const;
  // The wheel's place among its body's wheels, or -1 before the controller set it up.
  int index() const { return index_; }
  RigidBody* body() const;

  void on_enable() override;
  void on_disable() override;

  static void describe(TypeBuilder<Wheel>& t);

 private:
  friend class VehicleController;
  Ref<RigidBody> body_;
  int index_ = -1;
};

}  // namespace stv
