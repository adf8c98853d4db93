/*
 * Free functions that pass the game's vehicle requests on to the current engine's vehicle manager.
 * The manager and the active vehicle are looked up on each call, so no pointer to either is kept
 * here.
 */
#include "core/vehicle_package.hpp"

#include "platform/engine/engine.hpp"
#include "platform/physics/freeze_hold.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"

namespace {

stv::VehicleManager& manager() {
  return stv::Engine::current().service<stv::VehicleManager>();
}

}  // namespace

stv::SceneObject* player_vehicle_object() {
  stv::VehicleController* vehicle = manager().active_player();
  return vehicle ? &vehicle->object() : nullptr;
}

void transport_player_vehicle(const stv::Transform& to) {
  manager().transport(to.position(), to.rotation(), false);
}

void freeze_player_vehicle(stv::FreezeHold& hold) {
  stv::VehicleController* vehicle = manager().active_player();
  // The hold is called even when nobody drives, with null in place of a body.
  hold.take(vehicle ? vehicle->rigid_body() : nullptr);
}

void set_driving_behaviour(stv::Behavior preset) {
  manager().set_behavior(static_cast<int>(preset));
}

void set_mobile_controller(int id) {
  // The number is cast directly, so the enumerator values must stay in step with the ids.
  manager().set_mobile_controller(static_cast<stv::MobileController>(id));
}

void set_can_control(const stv::Ref<stv::VehicleController>& vehicle, bool on) {
  if (stv::VehicleController* v = vehicle.get()) v->can_control = on;
}
