/*
 * Picks scene objects by ray. tap casts through the first touch, or the mouse when there is no
 * touch, and gives a matching object to the camera's Rotation as its new target; castray casts
 * from a given point. Both record what they hit in hitted, but only tap clears it on a miss.
 */
#include "camera/my_camera.hpp"
#include "platform/engine/camera.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"

bool Rays::matches(const stv::SceneObject& o) const {
  // Layer 0 and an empty Tag count as not set. With Tag "Car" and layer 0 the tag alone decides;
  // with layer 8 as well, both must agree.
  const bool tag_only = layer == 0 && !Tag.empty() && o.compare_tag(Tag);
  const bool layer_only = Tag.empty() && layer != 0 && o.layer() == layer;
  return tag_only || layer_only || (o.compare_tag(Tag) && o.layer() == layer);
}

void Rays::tap(MyCamera& camera) {
  stv::Engine& engine = camera.engine();
  const stv::Input& input = engine.service<stv::Input>();
  if (input.touch_count() == 0 && !input.get_button_down("Fire1")) return;
  const stv::Vec2 point = input.touch_count() > 0 ? input.touches().front().position : input.mouse_position();
  const stv::Camera* main = stv::Camera::main(engine);
  if (!main) return;
  const stv::Ray ray = main->screen_point_to_ray(point);
  stv::RaycastHit result;
  stv::SceneObject* found = nullptr;
  if (engine.service<stv::PhysicsWorld>().raycast(ray.origin, ray.direction, result, kTapDistance))
    found = result.object.get();
  // Tapping the current target again skips this block, so Arrange is set only when the target
  // changes.
  if (found && matches(*found) && camera.Rotation.targetObject.get() != found) {
    camera.Rotation.targetObject = *found;
    camera.Rotation.Arrange = true;
  }
  hitted = found ? stv::Ref<stv::SceneObject>(*found) : stv::Ref<stv::SceneObject>();
}

stv::SceneObject* Rays::castray(stv::Engine& engine, stv::Vec3 position, stv::Vec3 direction) {
  stv::RaycastHit result;
  if (!engine.service<stv::PhysicsWorld>().raycast(position, direction, result)) return nullptr;
  stv::SceneObject* found = result.object.get();
  if (found) hitted = *found;
  return found;
}
