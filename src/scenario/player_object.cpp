/*
 * Asks the vehicle manager afresh on each call, so the result follows a change of vehicle.
 */
#include "scenario/player_object.hpp"

#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"

namespace scenario {

stv::SceneObject* player_object(stv::Engine& engine) {
  stv::VehicleController* player = engine.service<stv::VehicleManager>().active_player();
  return player ? &player->object() : nullptr;
}

}  // namespace scenario
