/*
 * Turns the depth of field effect on and off together with this component and, on each physics
 * step, moves its focus toward whatever the view ray hits.
 */
#include "camera/auto_dof.hpp"

#include <algorithm>

#include "platform/engine/depth_of_field.hpp"
#include "platform/physics/physics_world.hpp"

void AutoDOF::awake() {
  dof = get_component<stv::DepthOfField>();
  cameraTransform = object();
  effect_was_on_ = dof && dof->enabled();
}

void AutoDOF::start() {
  // A camera whose effect the scene left off keeps it off: the focus is not driven either.
  if (!effect_was_on_) set_enabled(false);
}

void AutoDOF::on_enable() {
  if (stv::DepthOfField* effect = dof.get()) effect->set_enabled(true);
}

void AutoDOF::on_disable() {
  if (stv::DepthOfField* effect = dof.get()) effect->set_enabled(false);
}

void AutoDOF::fixed_update() {
  stv::DepthOfField* effect = dof.get();
  const stv::SceneObject* camera = cameraTransform.get();
  if (!effect || !camera) return;
  const stv::Transform& at = camera->transform();
  stv::RaycastHit hit;
  // With nothing in view the focus stays where it was.
  if (!engine().service<stv::PhysicsWorld>().raycast(at.position(), at.forward(), hit)) return;
  // With delay 1 and a 0.02 s step k is 0.02, so a focus of 10 moves to 10.2 for a hit at 20.
  const float k = std::clamp(delay * engine().time().fixed_delta_time, 0.0f, 1.0f);
  effect->focal_distance += (hit.distance - effect->focal_distance) * k;
}

void AutoDOF::describe(stv::TypeBuilder<AutoDOF>& t) {
  t.field("delay", &AutoDOF::delay);
}
