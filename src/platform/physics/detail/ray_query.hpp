// Private to the physics layer: the nearest-hit ray query with layer, trigger and self filters.
#pragma once

#include "platform/physics/detail/ray_walk.hpp"
#include "platform/physics/detail/world_impl.hpp"

namespace stv {

class RayQuery : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayQuery(PhysicsWorld::Impl& world, const btVector3& from, const btVector3& to, int layer_mask,
           QueryTriggers triggers, const btCollisionObject* exclude)
      : ClosestRayResultCallback(from, to),
        world_(world),
        mask_(layer_mask),
        triggers_(triggers),
        exclude_(exclude) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override;

  SlotId hit_collider;                  // the collider of the nearest accepted hit
  const SceneObject* ignore = nullptr;  // colliders of this object's subtree are passed through

 private:
  Collider* collider_of(const btCollisionObject& object, int child) const;
  bool accepts(const Collider& c) const;

  PhysicsWorld::Impl& world_;
  int mask_;
  QueryTriggers triggers_;
  const btCollisionObject* exclude_;
};

}  // namespace stv
