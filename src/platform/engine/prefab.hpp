// A template of scene objects: what a scene keeps to create copies of later (a thrown ball, a vehicle
// called to the player). The scene gives the build; every instantiation makes a fresh object tree.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/math.hpp"

namespace stv {

class Engine;
class SceneObject;

struct Prefab {
  std::string name;
  std::function<SceneObject&(Engine&)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
  // A new copy placed at the pose, woken once it is complete; null when the template is empty.
  SceneObject* instantiate(Engine& engine, Vec3 position, Quat rotation) const;
};

}  // namespace stv
