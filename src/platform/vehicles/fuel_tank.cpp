/*
 * Burns fuel while the engine runs and stops the engine once the tank is empty.
 */
#include "platform/vehicles/fuel_tank.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/vehicles/vehicle_controller.hpp"

namespace stv {

float FuelTank::fill() const {
  // A tank without capacity reads as empty instead of dividing by zero.
  return capacity > 0 ? clamp01(fuel / capacity) : 0.0f;
}

void FuelTank::fixed_update() {
  VehicleController* c = controller();
  if (!c || !c->engine_running()) return;
  // Without driver control only the idle consumption is burnt.
  const float throttle = c->can_control ? c->inputs().throttle : 0.0f;
  fuel -= (idle_consumption + throttle_consumption * throttle) * engine().time().delta_time;
  if (fuel <= 0) {
    // Resets any overshoot below zero; an engine started again on an empty tank is stopped at the
    // next step.
    fuel = 0;
    c->stop_engine();
  }
}

void FuelTank::describe(TypeBuilder<FuelTank>& t) {
  t.field("capacity", &FuelTank::capacity)
      .field("fuel", &FuelTank::fuel)
      .field("idle_consumption", &FuelTank::idle_consumption)
      .field("throttle_consumption", &FuelTank::throttle_consumption)
      .property("fill", &FuelTank::fill);
}

}  // namespace stv
