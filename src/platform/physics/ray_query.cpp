/*
 * Decides which colliders a ray may hit, keeps the slot id of the hit one, and casts vehicle wheel
 * rays through the same filter. needsCollision turns down whole objects before their shapes are
 * cut; addSingleResult asks again once the child of a compound is known. The wheel caster gathers
 * candidates for all wheels on the first cast of an update and reuses them for the rest, so
 * next_wheel must be back at 0 before each update.
 */
#include "platform/physics/detail/ray_query.hpp"

namespace stv {

// For a body, child indexes native_->children, so that list must keep the order of the compound's
// child shapes. An index outside it, such as -1, gives null.
Collider* RayQuery::collider_of(const btCollisionObject& object, int child) const {
  if (kind_of(object) == kNativeCollider) return world_.collider(owner_of(object));
  RigidBody* b = world_.body(owner_of(object));
  if (!b || child < 0 || child >= static_cast<int>(b->native_->children.size())) return nullptr;
  return world_.collider(b->native_->children[static_cast<size_t>(child)]);
}

bool RayQuery::accepts(const Collider& c) const {
  if (c.is_trigger() && triggers_ == QueryTriggers::Ignore) return false;
  if (ignore && (&c.object() == ignore || c.object().is_descendant_of(*ignore))) return false;
  return in_mask(mask_, c.object().layer());
}

bool RayQuery::needsCollision(btBroadphaseProxy* proxy) const {
  // Triggers are kept out by their broadphase group, before anything is looked up.
  if (triggers_ == QueryTriggers::Ignore &&
      (proxy->m_collisionFilterGroup & (kGroupStaticTrigger | kGroupBodyTrigger)))
    return false;
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!object || object == exclude_) return false;
  // A body passes as a whole because its children can differ in layer and trigger state;
  // addSingleResult then judges the child that was hit.
  if (kind_of(*object) == kNativeBody) return world_.body(owner_of(*object)) != nullptr;
  const Collider* c = world_.collider(owner_of(*object));
  return c && accepts(*c);
}

btScalar RayQuery::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) {
  // A body's compound reports the child it hit as the "triangle index".
  const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
  const Collider* c = collider_of(*result.m_collisionObject, child);
  // Returning the fraction unchanged keeps the ray's length, so a refused child does not hide what
  // lies behind it.
  if (!c || !accepts(*c)) return m_closestHitFraction;
  hit_collider = c->slot_id();
  return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
}

void WheelRaycaster::gather(const btVector3& from, const btVector3& to) {
  // The vehicle places every wheel before it casts the first one.
  reach_lo_ = from;
  reach_hi_ = from;
  reach_lo_.setMin(to);
  reach_hi_.setMax(to);
  for (int i = 0; vehicle && i < vehicle->getNumWheels(); ++i) {
    const btWheelInfo& w = vehicle->getWheelInfo(i);
    // The ray reaches rest length plus wheel radius beyond the hard point: 0.3 and 0.4 give 0.7.
    const btVector3& source = w.m_raycastInfo.m_hardPointWS;
    const btVector3 target =
        source + w.m_raycastInfo.m_wheelDirectionWS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
    reach_lo_.setMin(source);
    reach_lo_.setMin(target);
    reach_hi_.setMax(source);
    reach_hi_.setMax(target);
  }
  const RayQuery filter(world_, from, to, layer_mask, QueryTriggers::Ignore, &chassis_);
  gather_candidates(world_.broadphase, reach_lo_, reach_hi_, filter, candidates_);
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  if (next_wheel == 0) gather(from, to);
  // The vehicle casts its wheels in order, once each per update (next_wheel restarts before it).
  int wheel = next_wheel++;
  // An exact match of the hard point confirms the counter; otherwise the wheel is searched by its
  // start point and stays -1 if none fits.
  if (!vehicle || wheel >= vehicle->getNumWheels() ||
      vehicle->getWheelInfo(wheel).m_raycastInfo.m_hardPointWS != from) {
    wheel = -1;
    if (vehicle)
      for (int i = 0; i < vehicle->getNumWheels(); ++i)
        if (vehicle->getWheelInfo(i).m_raycastInfo.m_hardPointWS == from) wheel = i;
  }
  // Cleared before the early returns, so a disabled or airborne wheel does not keep its last
  // ground collider.
  if (wheel >= 0 && static_cast<size_t>(wheel) < ground.size()) ground[static_cast<size_t>(wheel)] = {};
  if (wheel >= 0 && static_cast<size_t>(wheel) < enabled.size() && !enabled[static_cast<size_t>(wheel)])
    return nullptr;
  RayQuery query(world_, from, to, layer_mask, QueryTriggers::Ignore, &chassis_);
  auto within = [this](const btVector3& p) {
    return p.x() >= reach_lo_.x() && p.y() >= reach_lo_.y() && p.z() >= reach_lo_.z() &&
           p.x() <= reach_hi_.x() && p.y() <= reach_hi_.y() && p.z() <= reach_hi_.z();
  };
  // The candidates cover only the gathered box. A box is convex, so with both ends inside the
  // whole ray is; otherwise the world is searched.
  if (within(from) && within(to))
    ray_test(candidates_, from, to, query);
  else
    ray_test(world_.world, from, to, query);
  if (!query.hasHit()) return nullptr;
  result.m_hitPointInWorld = query.m_hitPointWorld;
  result.m_hitNormalInWorld = query.m_hitNormalWorld.normalized();
  result.m_distFraction = query.m_closestHitFraction;
  if (wheel >= 0 && static_cast<size_t>(wheel) < ground.size())
    ground[static_cast<size_t>(wheel)] = query.hit_collider;
  return const_cast<btCollisionObject*>(query.m_collisionObject);
}

}  // namespace stv
