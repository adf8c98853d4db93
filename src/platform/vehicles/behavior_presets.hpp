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

// 0 Simulator, 1 Grip, 2 Arcade, 3 Fun, 4 Drift.
const std::vector<BehaviorPreset>& behavior_presets();

}  // namespace stv
