/*
 * Turns an object toward the player on a repeating timer rather than every frame. Each tick first
 * refreshes the player reference, from the active vehicle when driving or the controller's TpsCam
 * otherwise, then turns unless the trigger flag is set. The trigger callbacks only change that
 * flag, so turning resumes at the next tick after the player leaves.
 */
#include "camera/rotate_itself.hpp"

#include "core/game_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"

namespace {

bool is_player(stv::Collider& c) {
  // The body's object is asked first, so a collider on a child part counts by the tag of the body
  // it belongs to.
  const stv::RigidBody* body = c.attached_rigidbody();
  return (body ? body->object() : c.object()).compare_tag("Player");
}

}  // namespace

void RotateItself::start() {
  stv::single<RotateItself>(engine()) = this;
  invoke_repeating(&RotateItself::UpdateRotation, 0, updateInterval);
}

void RotateItself::on_trigger_enter(stv::Collider& other) {
  if (is_player(other)) player_Triggered = true;
}

void RotateItself::on_trigger_exit(stv::Collider& other) {
  if (is_player(other)) player_Triggered = false;
}

void RotateItself::UpdateRotation() {
  // Outside the Gameplay scene there is no player to face.
  GameController* gc = GameController::instance.get();
  if (!gc) return;
  if (gc->inCar) {
    stv::VehicleController* vehicle = engine().service<stv::VehicleManager>().active_player();
    player = vehicle ? stv::Ref<stv::SceneObject>(vehicle->object()) : stv::Ref<stv::SceneObject>();
  } else {
    player = gc->TpsCam;
  }
  const stv::SceneObject* target = player.get();
  if (!target || player_Triggered) return;
  const stv::Vec3 own = transform().position();
  const stv::Vec3 at = target->transform().position();
  const stv::Vec3 flat{at.x - own.x, 0, at.z - own.z};
  // A player straight above or below leaves no horizontal direction to look along, so the last
  // rotation stays.
  if (flat.sqr_magnitude() == 0) return;
  transform().set_rotation(stv::Quat::look_rotation(flat, stv::Vec3::up()));
}

void RotateItself::describe(stv::TypeBuilder<RotateItself>& t) {
  t.field("updateInterval", &RotateItself::updateInterval)
      .field("player_Triggered", &RotateItself::player_Triggered)
      .op("UpdateRotation", &RotateItself::UpdateRotation);
}
