/*
 * Holds the one table of driving presets, built on the first call and shared by reference
 * afterwards.
 */
#include "platform/vehicles/behavior_presets.hpp"

namespace stv {

const std::vector<BehaviorPreset>& behavior_presets() {
  // Rows must keep the order of the Behavior enum, whose values index them: Drift = 4 is the last.
  static const std::vector<BehaviorPreset> presets{
      {"Simulator", 1.6f, 1.6f, 0.5f, 0.8f, 0.35f}, {"Grip", 2.4f, 2.4f, 0.5f, 1.0f, 0.4f},
      {"Arcade", 2.8f, 2.6f, 0.4f, 1.1f, 0.5f},     {"Fun", 2.0f, 1.5f, 0.3f, 1.2f, 0.5f},
      {"Drift", 1.8f, 1.1f, 0.25f, 1.3f, 0.6f},
  };
  return presets;
}

}  // namespace stv
