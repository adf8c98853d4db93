/*
 * Adds the rigid body and collider component types, 3D and 2D, to the type registry under string
 * names.
 */
#include "platform/physics/physics_types.hpp"

#include "platform/physics/collider.hpp"
#include "platform/physics/physics_2d.hpp"
#include "platform/physics/rigid_body.hpp"

namespace stv {

void register_physics_types() {
  Registry& r = registry();
  r.add<RigidBody>("RigidBody");
  r.add<Collider>("Collider");
  // The second type argument is the base, and each base is added ahead of the types that name it.
  r.add<BoxCollider, Collider>("BoxCollider");
  r.add<SphereCollider, Collider>("SphereCollider");
  r.add<CapsuleCollider, Collider>("CapsuleCollider");
  r.add<MeshCollider, Collider>("MeshCollider");
  r.add<Collider2D>("Collider2D");
  r.add<PolygonCollider2D, Collider2D>("PolygonCollider2D");
  r.add<CircleCollider2D, Collider2D>("CircleCollider2D");
  r.add<Rigidbody2D>("Rigidbody2D");
}

}  // namespace stv
