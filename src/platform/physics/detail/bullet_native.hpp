// Private to the physics layer: the Bullet objects behind bodies, colliders and the world.
#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/detail/ray_walk.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"

namespace stv {

inline btVector3 to_bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 from_bt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion to_bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat from_bt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform to_bt(Vec3 p, Quat q) {
  return btTransform(to_bt(q), to_bt(p));
}

inline bool finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
inline bool finite(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return finite(t.getOrigin()) && finite(t.getBasis()[0]) && finite(t.getBasis()[1]) &&
         finite(t.getBasis()[2]) && std::isfinite(q.w());
}
inline bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool finite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Collision object user indices: (slot, generation) of the owning component, and what it is.
enum NativeKind : int { kNativeBody = 1, kNativeCollider = 2 };

// Broadphase groups: static colliders never pair with each other; triggers pair only with bodies'
// colliders (or with triggers that ride on bodies).
enum NativeGroup : int {
  kGroupBody = 1,
  kGroupStatic = 2,
  kGroupStaticTrigger = 4,
  kGroupBodyTrigger = 8,
};

void set_owner(btCollisionObject& object, SlotId id, NativeKind kind);
SlotId owner_of(const btCollisionObject& object);
inline NativeKind kind_of(const btCollisionObject& object) {
  return static_cast<NativeKind>(object.getUserIndex3());
}

// Finds the ground for a body's wheels: skips the body itself, triggers, other layers and disabled
// wheels, and remembers which collider each wheel stands on.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(PhysicsWorld::Impl& world, btRigidBody& chassis) : world_(world), chassis_(chassis) {
    candidates_.reserve(16);  // a vehicle among a few tracks, walls and other cars gathers no more
  }
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

  btRaycastVehicle* vehicle = nullptr;
  int next_wheel = 0;  // the wheel the next ray is cast for
  int layer_mask = kDefaultRaycastLayers;
  std::vector<bool> enabled;
  std::vector<SlotId> ground;

 private:
  // What the wheels' rays of one vehicle update can meet, gathered at its first ray: one broadphase query
  // for the vehicle instead of a walk of the broadphase per wheel.
  void gather(const btVector3& from, const btVector3& to);
  std::vector<btCollisionObject*> candidates_;
  btVector3 reach_lo_, reach_hi_;

 private:
  PhysicsWorld::Impl& world_;
  btRigidBody& chassis_;
};

struct RigidBody::Native {
  Native();
  btCompoundShape compound{false};
  std::unique_ptr<btRigidBody> body;
  std::vector<SlotId> children;  // colliders by compound child index
  bool registered = false;       // enabled and known to the world
  bool in_world = false;
  bool shape_dirty = true;
  uint64_t synced_stamp = UINT64_MAX;
  Vec3 pre_step_velocity;
  btTransform last_finite = btTransform::getIdentity();  // where a body that went non-finite is put back
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  int wheel_layers = kDefaultRaycastLayers;
};

struct Collider::Native {
  enum class Mode { None, Child, Own };
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::unique_ptr<btTriangleInfoMap> mesh_edges;  // which of the mesh's edges are inner ones
  std::unique_ptr<SmallMesh> small_mesh;          // a mesh of a few triangles, as rays cut it
  std::vector<btVector3> mesh_vertices;
  std::vector<int> mesh_indices;
  std::unique_ptr<btCollisionObject> object;  // in Own mode
  Mode mode = Mode::None;
  SlotId body;  // the rigid body it belongs to (Child mode, or a trigger riding on a body)
  bool registered = false;
  bool in_world = false;
  bool shape_dirty = true;
  bool refused = false;  // a shape the world cannot use; reported once
  uint64_t synced_stamp = UINT64_MAX;
  uint64_t serial = 0;  // order of joining the world
};

}  // namespace stv
