#include "platform/engine/prefab.hpp"

#include "platform/engine/engine.hpp"

namespace stv {

SceneObject* Prefab::instantiate(Engine& engine, Vec3 position, Quat rotation) const {
  if (!build) return nullptr;
  // The whole copy wakes together, already in place, as a loaded scene's objects do: components that
  // gather their parts on waking find them all.
  engine.begin_build();
  SceneObject& o = build(engine);
  o.transform().set_position_and_rotation(position, rotation);
  engine.end_build();
  return &o;
}

}  // namespace stv
