// The driving behaviours a vehicle can be given by index: tyre grip per axle and steering response.
#pragma once

#include <string>
#include <vector>

namespace stv {

struct BehaviorPreset {
  std::string name;
  float front_grip;        // tyre friction of steering axles
  float rear_grip;         // tyre friction of the others
  float handbrake_grip;    // share of rear grip left with the handbrake fully on
  float steer_factor;      // share of the controller's steering angle
  float high_speed_steer;  // share of the steering angle left at top speed
};

// The presets by name; each is its index in behavior_presets(), which scripts and scenes use.
enum class Behavior { Simulator = 0, Grip = 1, Arcade = 2, Fun = 3, Drift = 4 };

const std::vector<BehaviorPreset>& behavior_presets();

}  // namespace stv
