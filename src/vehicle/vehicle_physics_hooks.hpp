// The game's code in the vehicle package's hook points: the aerodynamics step (ground probe, camera
// switches and landing shake, upside-down flag), the axles' air-time reports, the damage hand-off and
// the impact shake.
#pragma once

#include <functional>

namespace stv {
class Engine;
}

// Where a vehicle collision's damage goes: the damage manager's tolerance and its hit. Empty until a
// damage manager fills them in; collisions then do no damage.
struct VehicleDamage {
  std::function<float()> tolerance;
  std::function<void()> got_hit;
};

// Relative speeds above which a collision of the vehicle shakes the chase camera, and the shake given
// by an impact or a landing.
constexpr float kImpactShakeSpeed = 50;
constexpr float kShakeStress = 0.2f;

// Fills the engine's vehicle hooks with the game's code.
void install_vehicle_hooks(stv::Engine& engine);
