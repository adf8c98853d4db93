#include "platform/vehicles/vehicle_component.hpp"

#include "platform/engine/engine.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_hooks.hpp"

namespace stv {

VehicleController* VehicleComponent::controller() const {
  return get_component_in_parent<VehicleController>();
}

VehicleHooks& VehicleComponent::hooks() const {
  return engine().service<VehicleHooks>();
}

void VehicleComponent::find_player_stats() {
  const auto& find = hooks().find_player_stats;
  if (!find) return;
  for (SceneObject* o = &object(); o; o = o->parent())
    if (Component* stats = find(*o)) {
      playerStats = stats;
      return;
    }
}

void VehicleComponent::describe(TypeBuilder<VehicleComponent>& t) {
  t.property<bool>("has_player_stats",
                   [](const VehicleComponent& c) { return static_cast<bool>(c.playerStats); });
}

}  // namespace stv
