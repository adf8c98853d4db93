// An AI driver: steers its vehicle through a list of waypoints at a target speed while the vehicle's
// control flag is set; otherwise it gives no inputs and the vehicle stands still. Before a bend it brakes
// in time to take it at `corner_speed` (for a right angle; gentler bends faster).
#pragma once

#include <vector>

#include "platform/engine/component.hpp"

namespace stv {

class VehicleController;

class AIDriver : public Component {
 public:
  std::vector<Ref<SceneObject>> waypoints;
  float target_speed = 60.0f;  // km/h
  float corner_speed = 60.0f;  // km/h through a right-angle bend
  float lane = 0;              // metres to the right of the waypoints' line that it keeps to
  float reach_distance = 6.0f;
  bool loop = true;

  int current_waypoint() const { return current_; }
  // Back to the first waypoint, for a race run again.
  void restart() { current_ = 0; }

  void fixed_update() override;

  static void describe(TypeBuilder<AIDriver>& t);

 private:
  // Where it heads for: the current waypoint, moved across into its lane.
  Vec3 aim() const;
  // km/h it may drive now, for the bends on the waypoints ahead.
  float speed_limit(Vec3 at) const;

  int current_ = 0;
};

}  // namespace stv
