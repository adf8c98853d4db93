// A vehicle's fuel tank: burns fuel while the vehicle's engine runs (more with throttle) and stops the
// engine when it runs dry.
#pragma once

#include "platform/vehicles/vehicle_component.hpp"

namespace stv {

class FuelTank : public VehicleComponent {
 public:
  float capacity = 62.0f;
  float fuel = 62.0f;                 // may be set above the capacity
  float idle_consumption = 0.02f;     // per second with the engine running
  float throttle_consumption = 0.2f;  // per second more at full throttle

  // fuel / capacity, clamped to 0..1 (0 for a tank without capacity).
  float fill() const;

  void fixed_update() override;

  static void describe(TypeBuilder<FuelTank>& t);
};

}  // namespace stv
