/*
 * Gives vehicle parts cached access to their controller and the game's hooks, and a search for the
 * player stats.
 */
#include "platform/vehicles/vehicle_component.hpp"

#include "platform/engine/engine.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_hooks.hpp"

namespace stv {

VehicleController* VehicleComponent::controller() const {
  if (VehicleController* c = controller_.get()) return c;
  VehicleController* c = get_component_in_parent<VehicleController>();
  // A failed search leaves this empty, so the next call searches again.
  controller_ = c;
  return c;
}

VehicleHooks& VehicleComponent::hooks() const {
  if (!hooks_) hooks_ = &engine().service<VehicleHooks>();
  return *hooks_;
}

// The nearest object with stats wins. Without a hook or a match, playerStats keeps its value.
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
