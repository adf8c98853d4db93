/*
 * Lets the mouse pick up, carry and turn a rigid body. Each frame update first tries to take the
 * object, then moves or releases it, and last applies the turning axes. take records the depth and
 * the grab offset that the later moves rely on.
 */
#include "camera/drag_object.hpp"

#include "platform/engine/camera.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"

void Nl_DragObject::start() {
  rigidboy = get_component<stv::RigidBody>();
}

stv::Camera* Nl_DragObject::camera() const {
  // Nothing in the game sets `Cam`: the main camera stands in for it.
  if (stv::Camera* cam = Cam().get()) return cam;
  return stv::Camera::main(engine());
}

bool Nl_DragObject::pointer_over(const stv::Camera& cam) const {
  const stv::Ray ray = cam.screen_point_to_ray(engine().service<stv::Input>().mouse_position());
  stv::RaycastHit hit;
  if (!engine().service<stv::PhysicsWorld>().raycast(ray.origin, ray.direction, hit)) return false;
  const stv::SceneObject* o = hit.object.get();
  // A hit on a child object counts as a hit on this one.
  return o && (o == &object() || o->is_descendant_of(object()));
}

stv::Vec3 Nl_DragObject::point_under_mouse(const stv::Camera& cam, float depth) const {
  const stv::Ray ray = cam.screen_point_to_ray(engine().service<stv::Input>().mouse_position());
  const stv::Transform& at = cam.transform();
  const float along = stv::dot(ray.direction, at.forward());
  // Stretches the ray so that the point lies at the given depth along the view axis, not along the
  // ray: for depth 10 and along 0.8 the ray runs 12.5 units.
  return at.position() + ray.direction * (along > 0 ? depth / along : depth);
}

void Nl_DragObject::take(const stv::Camera& cam, stv::RigidBody& body) {
  isTaken = true;
  distanceZ = stv::distance(cam.transform().position(), transform().position());
  // Keeps the body from jumping to the pointer when grabbed. It must use the same distanceZ as the
  // later moves, so that an unmoved mouse gives back the body's own position.
  offset = body.position() - point_under_mouse(cam, distanceZ);
  body.set_velocity({});
  body.set_use_gravity(false);
  body.set_constraints(stv::kFreezeRotation);
}

void Nl_DragObject::update() {
  stv::RigidBody* body = rigidboy.get();
  const stv::Camera* cam = camera();
  if (!body || !cam) return;
  const stv::Input& input = engine().service<stv::Input>();
  const bool alt = input.get_key(stv::Key::LeftAlt);
  if (!isTaken && alt && input.get_mouse_button_down(kButton) && pointer_over(*cam)) take(*cam, *body);
  if (!isTaken) return;
  // Alt is needed to start a drag but not to continue it; only letting go of the button ends it.
  if (input.get_mouse_button(kButton)) {
    body->move_position(point_under_mouse(*cam, distanceZ) + offset);
  } else {
    body->set_use_gravity(true);
    body->set_constraints(0);
    isTaken = false;
  }
  if (!alt) return;
  const float turn = kTurnRate * engine().time().delta_time;
  // The turn is multiplied on the left, so it is about the world's axis whatever the object's own
  // tilt.
  if (const float h = input.get_axis("Horizontal"); h != 0)
    transform().set_rotation(stv::Quat::angle_axis(turn * h, stv::Vec3::up()) * transform().rotation());
  if (const float v = input.get_axis("Vertical"); v != 0)
    transform().set_rotation(stv::Quat::angle_axis(turn * v, stv::Vec3::right()) * transform().rotation());
}

void Nl_DragObject::describe(stv::TypeBuilder<Nl_DragObject>& t) {
  t.field("distanceZ", &Nl_DragObject::distanceZ).field("isTaken", &Nl_DragObject::isTaken);
}
