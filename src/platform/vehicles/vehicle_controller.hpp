// The vehicle controller: turns throttle, brake, steering, handbrake and NOS into wheel forces each
// physics step, on the rigid body of its object. It finds its axles and wheels among its children when it
// starts. Without the control flag it ignores its inputs and brakes to rest; a stopped engine gives no
// drive. Speeds are in km/h.
#pragma once

#include <vector>

#include "platform/physics/layers.hpp"
#include "platform/vehicles/behavior_presets.hpp"
#include "platform/vehicles/vehicle_component.hpp"

namespace stv {

class RigidBody;
class Wheel;
class Axle;
struct Collision;

// Each 0..1, steering -1 (left) .. 1 (right).
struct DriveInputs {
  float throttle = 0;
  float brake = 0;
  float steer = 0;
  float handbrake = 0;
  float nos = 0;
};

class VehicleController : public VehicleComponent {
 public:
  bool can_control = true;
  float max_speed = 200.0f;                  // km/h
  float reverse_speed = 40.0f;               // km/h
  float engine_force = 8000.0f;              // newtons at the driven wheels, all together
  float brake_force = 8000.0f;               // newtons per braked wheel
  float max_steer_angle = 35.0f;             // degrees
  float steer_speed = 180.0f;                // degrees per second
  float nos_force = 1.6f;                    // drive multiplier while boosting
  float nos_top_speed = 40.0f;               // km/h added to the top speed while boosting
  float nos_consumption = 0.25f;             // gauge per second at full NOS
  float nos_refill = 0.05f;                  // gauge per second while not boosting
  int wheel_layers = kDefaultRaycastLayers;  // what the wheels stand on

  // Inputs set by a script or a test; they hold until changed.
  void drive(const DriveInputs& inputs) { scripted_ = inputs; }
  // Inputs of the input layer or an AI driver, set again each frame.
  void set_device_inputs(const DriveInputs& inputs) { device_ = inputs; }
  // What the next physics step reads: both sources added and clamped.
  DriveInputs inputs() const;

  void start_engine() { engine_running_ = true; }
  void stop_engine() { engine_running_ = false; }
  bool engine_running() const { return engine_running_; }

  float speed() const;          // km/h, whatever the direction
  float forward_speed() const;  // km/h, negative when reversing
  float nos_gauge() const { return nos_gauge_; }
  void set_nos_gauge(float g);
  bool boosting() const { return boosting_; }
  // Driving backwards on the brake (engaged from a standstill, see fixed_update).
  bool reversing() const { return reversing_; }

  // Chooses a behaviour preset (behavior_presets()); a bad index is refused with an error line.
  bool set_behavior(int index);
  int behavior() const { return behavior_; }

  RigidBody* rigid_body() const;
  // Finds the axles and wheels among the children and puts the wheels on the body, once (start does it).
  void setup_wheels();
  const std::vector<Ref<Wheel>>& wheels() const { return wheels_; }
  const std::vector<Ref<Axle>>& axles() const { return axles_; }
  int grounded_wheels() const;
  float steer_angle() const { return steer_angle_; }
  float last_impact_speed() const { return last_impact_speed_; }

  void start() override;
  void fixed_update() override;
  void on_disable() override;
  void on_collision_enter(const Collision& collision) override;

  static void describe(TypeBuilder<VehicleController>& t);

 private:
  void apply_grip(float handbrake);
  void hold();

  DriveInputs scripted_;
  DriveInputs device_;
  bool engine_running_ = true;
  bool boosting_ = false;
  bool reversing_ = false;
  float nos_gauge_ = 1.0f;
  int behavior_ = static_cast<int>(Behavior::Grip);
  float steer_angle_ = 0;
  float last_impact_speed_ = 0;
  std::vector<Ref<Wheel>> wheels_;
  std::vector<Ref<Axle>> axles_;
  Ref<RigidBody> body_;
};

}  // namespace stv
