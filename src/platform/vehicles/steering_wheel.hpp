// The on-screen steering wheel: a finger turns it up to max_angle either way; let go, it returns to the
// centre at return_speed.
#pragma once

#include "platform/engine/component.hpp"

namespace stv {

class SteeringWheel : public Component {
 public:
  float max_angle = 270.0f;     // degrees
  float return_speed = 540.0f;  // degrees per second

  float angle() const { return angle_; }
  bool held() const { return held_; }
  // Turns the wheel by a finger's drag, in degrees (positive to the right).
  void turn(float degrees);
  // -1 (full left) .. 1 (full right).
  float steer() const { return max_angle > 0 ? angle_ / max_angle : 0.0f; }

  void on_pointer_down(const PointerEvent&) override { held_ = true; }
  void on_pointer_up(const PointerEvent&) override { held_ = false; }
  void on_disable() override;
  void update() override;

  static void describe(TypeBuilder<SteeringWheel>& t);

 private:
  float angle_ = 0;
  bool held_ = false;
};

}  // namespace stv
