// The result of a ray cast.
#pragma once

#include "platform/engine/handle.hpp"
#include "platform/engine/math.hpp"

namespace stv {

class Collider;
class RigidBody;
class SceneObject;

struct RaycastHit {
  Ref<Collider> collider;
  Ref<RigidBody> rigidbody;
  Ref<SceneObject> object;  // the collider's object
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

}  // namespace stv
