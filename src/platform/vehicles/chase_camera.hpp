// The chase camera: follows the player's vehicle (or its own target) smoothly, in one of its views.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"

namespace stv {

class VehicleController;

class ChaseCamera : public Component {
 public:
  enum Mode { kThirdPerson = 0, kHood = 1, kTop = 2, kCinematic = 3, kModeCount = 4 };

  int camera_mode = kThirdPerson;
  float TPSDistance = 6.0f;
  float TPSHeight = 2.0f;
  float TPSPitch = 7.0f;     // degrees down
  float follow_rate = 6.0f;  // how fast it closes on its place, per second
  float top_height = 25.0f;
  Ref<VehicleController> target;  // empty: the active player vehicle

  void set_mode(int mode);
  void next_view() { set_mode((camera_mode + 1) % kModeCount); }
  VehicleController* followed() const;

  void late_update() override;

  static void describe(TypeBuilder<ChaseCamera>& t);

 private:
  bool placed_ = false;
};

}  // namespace stv
