// Private to the physics layer: ray tests through a Bullet world with boxes cut exactly.
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

namespace stv {

// What btCollisionWorld::rayTest does (the broadphase's candidates, the result's filter, the nearest hit
// kept by the result), except that a box, alone or a child of a compound, is cut by its slabs: Bullet's
// iterative convex cast costs several times more and stops up to a centimetre short of the face. A ray
// that starts inside a box passes out through it, as with Bullet's cast.
void ray_test(btCollisionWorld& world, const btVector3& from, const btVector3& to,
              btCollisionWorld::RayResultCallback& result);

// The objects of the broadphase whose boxes overlap [lo, hi] and that the filter accepts, in the order a
// ray test meets them (so equally near hits resolve as they would there).
void gather_candidates(btBroadphaseInterface& broadphase, const btVector3& lo, const btVector3& hi,
                       const btCollisionWorld::RayResultCallback& filter,
                       std::vector<btCollisionObject*>& out);

// The same test as ray_test for a ray lying inside the box the candidates were gathered for.
void ray_test(const std::vector<btCollisionObject*>& candidates, const btVector3& from, const btVector3& to,
              btCollisionWorld::RayResultCallback& result);

}  // namespace stv
