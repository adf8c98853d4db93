// The engine's sound: keeps the pitch of the audio source on its object at the vehicle's engine speed,
// from the idle pitch at rest to the top pitch at the vehicle's top speed (and no higher on NOS).
#pragma once

#include "platform/vehicles/vehicle_component.hpp"

namespace stv {

class EngineSound : public VehicleComponent {
 public:
  float idle_pitch = 0.8f;
  float top_pitch = 2.2f;

  void update() override;

  static void describe(TypeBuilder<EngineSound>& t);
};

}  // namespace stv
