// The points where the vehicle package calls the game's code. The game fills these in when it builds
// its scene; an empty hook is skipped.
#pragma once

#include <functional>

namespace stv {

class Component;
class SceneObject;
class AeroDynamics;
class Axle;
class VehicleController;
class CollisionParticles;

// An axle's two wheels as its per-frame hook sees them.
struct AxleWheels {
  bool left_exists = false, left_enabled = false, left_grounded = false;
  bool right_exists = false, right_enabled = false, right_grounded = false;
};

struct VehicleHooks {
  // The game's per-vehicle data component on this object, or null. Vehicle components look on their
  // own object, then up the parents, when they start.
  std::function<Component*(SceneObject&)> find_player_stats;
  // Each physics step, from every aerodynamics component, after the package's own work.
  std::function<void(AeroDynamics&)> aero_step;
  // Each frame, from every axle.
  std::function<void(Axle&, const AxleWheels&)> axle_frame;
  // A collision of the vehicle, after the controller's own handling.
  std::function<void(VehicleController&, float relative_speed)> controller_collision;
  // A collision that threw sparks: the particles component is active, there was a contact point and the
  // relative speed was at least kSparkSpeed.
  std::function<void(CollisionParticles&, float relative_speed, int contacts)> particles_collision;
};

}  // namespace stv
