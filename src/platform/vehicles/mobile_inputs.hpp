// The mobile input layer: every frame, reads the touch controls (the steering wheel or the tilt too, by
// the manager's mobile controller type; held steering buttons steer in every type) and, on the desktop,
// the keyboard, into the active player vehicle's inputs. Keys: arrows or W A S D, space for the handbrake,
// shift for NOS; a pad as the "Horizontal" axis (steering) and the "Vertical" axis (throttle above 0, brake
// below).
#pragma once

#include "platform/engine/component.hpp"

namespace stv {

class TouchControl;
class SteeringWheel;
class VehicleController;

class MobileInputs : public Component {
 public:
  Ref<TouchControl> throttle, brake, left, right, handbrake, nos;
  Ref<SteeringWheel> steering_wheel;
  float tilt_sensitivity = 2.5f;  // steering per g of sideways tilt
  bool keyboard = true;

  void update() override;

  static void describe(TypeBuilder<MobileInputs>& t);

 private:
  Ref<VehicleController> fed_;  // the vehicle given inputs last frame
};

}  // namespace stv
