/*
 * Three independent components that each change one thing per frame: rotation, texture offset or
 * position. Spin and drift add up frame times, while the scroll is worked out afresh from the
 * engine's clock.
 */
#include "camera/motion_scripts.hpp"

#include "vehicle/renderer_materials.hpp"

void Rotate::start() {
  angle = transform().euler_angles();
}

void Rotate::update() {
  // Spinning a kept set of angles, not the object's read back, holds the tilt exactly.
  angle.y += kDegreesPerSecond * engine().time().delta_time;
  transform().set_euler_angles(angle);
}

void Rotate::describe(stv::TypeBuilder<Rotate>& t) {
  t.field("angle", &Rotate::angle);
}

void Offset::start() {
  rend = get_component<RendererMaterials>();
}

void Offset::update() {
  RendererMaterials* r = rend.get();
  // The index is checked every frame, as the material list can change after start.
  if (!r || Material < 0 || Material >= static_cast<int>(r->materials.size())) return;
  // At 0.5 widths per second, 3 s on the clock gives an offset of 1.5.
  const float scrolled = static_cast<float>(engine().time().time) * scrollSpeed;
  r->materials[static_cast<size_t>(Material)].main_texture_offset = {scrolled, 0};
}

void Offset::describe(stv::TypeBuilder<Offset>& t) {
  t.field("scrollSpeed", &Offset::scrollSpeed).field("Material", &Offset::Material);
}

void Movement::update() {
  transform().translate(movementVector * engine().time().delta_time);
}

void Movement::describe(stv::TypeBuilder<Movement>& t) {
  t.field("movementVector", &Movement::movementVector);
}
