// Private to the physics layer: a ray test through a Bullet world with boxes cut exactly.
#pragma once

#include <btBulletCollisionCommon.h>

namespace stv {

// What btCollisionWorld::rayTest does (the broadphase's candidates, the result's filter, the nearest hit
// kept by the result), except that a box, alone or a child of a compound, is cut by its slabs: Bullet's
// iterative convex cast costs several times more and stops up to a centimetre short of the face. A ray
// that starts inside a box passes out through it, as with Bullet's cast.
void ray_test(btCollisionWorld& world, const btVector3& from, const btVector3& to,
              btCollisionWorld::RayResultCallback& result);

}  // namespace stv
