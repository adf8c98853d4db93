#include "platform/engine/prefab.hpp"

#include "platform/engine/engine.hpp"

namespace stv {

SceneObject* Prefab::instantiate(Engine& engine, Vec3 position, Quat rotation) const {
  if (!build) return nullptr;
  SceneObject& o = build(engine);
  o.transform().set_position_and_rotation(position, rotation);
  return &o;
}

}  // namespace stv
