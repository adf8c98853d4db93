/*
 * Tracks the player's vehicle and keeps the chosen behaviour preset apart from it, so the choice
 * carries over from one vehicle to the next. Calls for the player's vehicle are passed on to it
 * when there is one.
 */
#include "platform/vehicles/vehicle_manager.hpp"

#include "platform/engine/engine.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/behavior_presets.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "platform/vehicles/vehicle_controller.hpp"

namespace stv {

void VehicleManager::register_player(VehicleController& vehicle) {
  player_ = vehicle;
  // Replaces whatever preset the vehicle had before.
  vehicle.set_behavior(behavior_);
}

bool VehicleManager::set_behavior(int index) {
  const int count = static_cast<int>(behavior_presets().size());
  if (index < 0 || index >= count) {
    engine_.log().error("VehicleManager: no behaviour preset " + std::to_string(index) + " (there are " +
                        std::to_string(count) + ").");
    return false;
  }
  behavior_ = index;
  // Without a player vehicle the index is still stored, and register_player() applies it later.
  if (VehicleController* v = active_player()) v->set_behavior(index);
  return true;
}

void VehicleManager::transport(VehicleController& vehicle, Vec3 position, Quat rotation, bool keep_velocity) {
  // A vehicle with a body is moved through it. Without one only the transform is set, and
  // keep_velocity has no effect.
  if (RigidBody* b = vehicle.rigid_body()) {
    b->teleport(position, rotation, keep_velocity);
  } else {
    vehicle.transform().set_position_and_rotation(position, rotation);
  }
}

bool VehicleManager::transport(Vec3 position, Quat rotation, bool keep_velocity) {
  VehicleController* v = active_player();
  if (!v) return false;
  transport(*v, position, rotation, keep_velocity);
  return true;
}

ChaseCamera* VehicleManager::camera() const {
  return engine_.find_object_of_type<ChaseCamera>();
}

void VehicleManager::change_camera() {
  if (ChaseCamera* c = camera()) c->next_view();
}

}  // namespace stv
