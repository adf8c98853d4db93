/*
 * Drives the orbit, the tap selection and the obstacle fade from the engine's callbacks. The three
 * update callbacks all go through steps, which runs a part only in the callback its Frame setting
 * names. Separately, a repeating check casts the view ray and records what it hit, and late_update
 * uses that record to fade the obstacle a little each frame.
 */
#include "camera/my_camera.hpp"

#include "platform/engine/scene_object.hpp"
#include "vehicle/renderer_materials.hpp"

namespace {

constexpr double kFirstCheck = 1.0;

}  // namespace

void MyCamera::start() {
  invoke_repeating(&MyCamera::check, kFirstCheck, RaysCaster.refreshrate);
  Rotation.setup(transform());
}

void MyCamera::steps(everyFrameOptions now) {
  if (Rotation.Frame == now) {
    // While the orbit is off Arrange is kept set, so switching it on again glides the camera to
    // its place instead of snapping it there.
    if (Rotation.Enable)
      Rotation.rotatearound(transform());
    else
      Rotation.Arrange = true;
  }
  if (RaysCaster.Frame == now) RaysCaster.tap(*this);
}

void MyCamera::update() {
  steps(everyFrameOptions::PerFrame);
}

void MyCamera::late_update() {
  fade_obstacle();
  steps(everyFrameOptions::AfterFrame);
}

void MyCamera::fixed_update() {
  steps(everyFrameOptions::PerPhysicsStep);
}

void MyCamera::check() {
  stv::SceneObject* seen = RaysCaster.castray(engine(), transform().position(), transform().forward());
  // Replaced on every check, also by an empty reference on a miss, which is what lets an obstacle
  // fade back in.
  hit = seen ? stv::Ref<stv::SceneObject>(*seen) : stv::Ref<stv::SceneObject>();
  if (!seen) RaysCaster.hitted = {};
  // Kept after the ray moves off it, since the fade back still needs to know the object.
  if (seen && seen->compare_tag(kObstacleTag)) obstacle = *seen;
}

void MyCamera::fade_obstacle() {
  stv::SceneObject* o = obstacle.get();
  if (!o) return;
  RendererMaterials* renderer = o->get_component<RendererMaterials>();
  if (!renderer || renderer->materials.empty()) return;
  Material& material = renderer->materials.front();
  const float value = material.get_float(kTransparency);
  // In the line of sight the value heads for 0, otherwise for 1. At 0.02 s per frame each call
  // covers 0.04 of the gap, so 1 becomes 0.96.
  const float target = hit.get() == o ? 0.0f : 1.0f;
  material.set_float(kTransparency, value + (target - value) * stv::clamp01(2 * engine().time().delta_time));
}

namespace {

// Carries the two orbit angles in a three-part vector, with z left at 0.
stv::Vec3 flat(stv::Vec2 v) {
  return {v.x, v.y, 0};
}

}  // namespace

void MyCamera::describe(stv::TypeBuilder<MyCamera>& t) {
  using C = MyCamera;
  // The settings live in the nested Rotation object, so they are reached through functions instead
  // of member pointers. Properties given only a getter have no way here to be set.
  t.property<bool>(
       "Enable", [](const C& c) { return c.Rotation.Enable; }, [](C& c, bool v) { c.Rotation.Enable = v; })
      .property<bool>(
          "GetInput", [](const C& c) { return c.Rotation.GetInput; },
          [](C& c, bool v) { c.Rotation.GetInput = v; })
      .property<bool>(
          "Arrange", [](const C& c) { return c.Rotation.Arrange; },
          [](C& c, bool v) { c.Rotation.Arrange = v; })
      .property<bool>(
          "idleRotation", [](const C& c) { return c.Rotation.idleRotation; },
          [](C& c, bool v) { c.Rotation.idleRotation = v; })
      .property<stv::Vec3>("RoationMinMax", [](const C& c) { return flat(c.Rotation.RoationMinMax); })
      .property<float>("currentDistance", [](const C& c) { return c.Rotation.currentDistance; })
      .property<float>("desiredDistance", [](const C& c) { return c.Rotation.desiredDistance; })
      .property<float>("idleTimer", [](const C& c) { return c.Rotation.idleTimer; })
      .property<float>("idleSmooth", [](const C& c) { return c.Rotation.idleSmooth; })
      .property<std::string>("targetObject",
                             [](const C& c) {
                               const stv::SceneObject* o = c.Rotation.targetObject.get();
                               // An empty string stands for no target.
                               return o ? o->path() : std::string();
                             })
      .property<std::string>("obstacle",
                             [](const C& c) {
                               const stv::SceneObject* o = c.obstacle.get();
                               return o ? o->path() : std::string();
                             })
      .op_fn("ToggleInput", [](C& c) { c.Rotation.ToggleInput(); })
      .op_fn("ToggleEnable", [](C& c) { c.Rotation.ToggleEnable(); })
      .op_with<bool>("SetInput", [](C& c, bool on) { c.Rotation.SetInput(on); })
      .op_with<bool>("SetEnable", [](C& c, bool on) { c.Rotation.SetEnable(on); })
      .op("check", &MyCamera::check);
}
