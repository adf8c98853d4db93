// An AI driver: steers its vehicle through a list of waypoints at a target speed while the vehicle's
// control flag is set; otherwise it gives no inputs and the vehicle stands still.
#pragma once

#include <vector>

#include "platform/engine/component.hpp"

namespace stv {

class VehicleController;

class AIDriver : public Component {
 public:
  std::vector<Ref<SceneObject>> waypoints;
  float target_speed = 60.0f;  // km/h
  float reach_distance = 6.0f;
  bool loop = true;

  int current_waypoint() const { return current_; }
  // Back to the first waypoint, for a race run again.
  void restart() { current_ = 0; }

  void fixed_update() override;

  static void describe(TypeBuilder<AIDriver>& t);

 private:
  int current_ = 0;
};

}  // namespace stv
