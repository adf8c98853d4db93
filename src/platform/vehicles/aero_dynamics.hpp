// The aerodynamics component: presses the vehicle down with speed while it is on its wheels, rights a vehicle
// that stays upside down, and calls the game's aerodynamics hook every physics step. Its flags are the
// game's, kept here for the hook to read and write.
#pragma once

#include <vector>

#include "platform/vehicles/vehicle_component.hpp"

namespace stv {

class Wheel;
class RigidBody;

class AeroDynamics : public VehicleComponent {
 public:
  // The game's fields.
  std::vector<Ref<Wheel>> Wheels;  // the vehicle's wheels; the controller's when left empty
  bool isGrounded = true;
  bool Inair = false;
  bool GroundHit = false;
  bool temp = false;
  bool CameraShake = false;

  float downforce = 1.0f;  // newtons per (m/s)^2, while a wheel touches the ground
  // The package's own reset: a vehicle that lies on its side or roof (roll strictly between 60 and 300
  // degrees), slower than 5 km/h and not kinematic, for reset_time seconds is set back on its wheels.
  bool auto_reset = true;
  float reset_time = 3.0f;

  RigidBody* rigid_body() const;
  // The vehicle's roll (Euler z), 0..360.
  float roll() const;
  bool upside_down() const;
  float upside_down_time() const { return upside_down_time_; }

  void start() override;
  void fixed_update() override;

  static void describe(TypeBuilder<AeroDynamics>& t);

 private:
  void set_upright();
  bool any_wheel_grounded() const;
  float upside_down_time_ = 0;
};

}  // namespace stv
