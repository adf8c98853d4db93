/*
 * Writes one drag value to the vehicle's body and its PlayerStats, whichever exist; a null vehicle
 * is ignored.
 */
#include "vehicle/vehicle_drag.hpp"

#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "vehicle/player_stats.hpp"

void set_vehicle_drag(stv::VehicleController* vehicle, float drag) {
  if (!vehicle) return;
  if (stv::RigidBody* body = vehicle->rigid_body()) body->drag = drag;
  if (PlayerStats* stats = vehicle->object().get_component<PlayerStats>()) stats->currentDrag = drag;
}
