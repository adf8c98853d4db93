// Private to the physics layer: ray tests through a Bullet world with boxes cut exactly.
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace stv {

// The triangles of a static mesh of a few (the ground pieces, roads, track pieces, ramps), read and
// crossed once when its shape is built, so a ray cuts them without reading the mesh again; the inverse
// of the last pose a ray met it at is kept too. The shape's user pointer points at it.
struct SmallMesh {
  struct Triangle {
    btVector3 v[3];
    btVector3 normal;  // (v1 - v0) x (v2 - v0), as Bullet's triangle ray callback makes it
    btVector3 unit;    // normal, normalised
    btScalar plane;    // v0 . normal
    btScalar tolerance;
  };
  std::vector<Triangle> triangles;
  bool posed = false;
  btTransform pose, inverse;
};

// Keeps the triangles of a mesh of a few in `kept` and points the shape at them; a larger mesh (cut by
// its bounding-volume tree) gets none. Called again when the shape is rebuilt.
void keep_small_mesh(btBvhTriangleMeshShape& mesh, std::unique_ptr<SmallMesh>& kept);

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
