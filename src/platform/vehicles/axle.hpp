// An axle: two wheels and what they do (steer, drive, brake, handbrake). Every frame it reports its two
// wheels to the game's axle hook.
#pragma once

#include "platform/vehicles/vehicle_component.hpp"
#include "platform/vehicles/vehicle_hooks.hpp"

namespace stv {

class Wheel;

class Axle : public VehicleComponent {
 public:
  Ref<Wheel> left_wheel;
  Ref<Wheel> right_wheel;
  bool steer = false;
  bool power = false;
  bool brake = true;
  bool handbrake = false;

  AxleWheels wheels_state() const;
  bool grounded() const;  // either wheel on the ground

  void update() override;

  static void describe(TypeBuilder<Axle>& t);
};

}  // namespace stv
