/*
 * Cuts rays against collision objects and hands the hits to a Bullet result callback. Objects come
 * either from a broadphase walk along the ray or from a list gathered earlier for a box; both ways
 * end in Cut, which computes boxes and small triangle meshes itself and leaves other shapes to
 * Bullet. The callback's closest fraction is the shared state: as accepted hits lower it, farther
 * ones are dropped. A mesh takes the short path only after keep_small_mesh has prepared it.
 */
#include "platform/physics/detail/ray_walk.hpp"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace stv {

namespace {

// The entry of the ray a -> b (in the box's frame) into the box of half extents h: the fraction along
// the ray and the face normal. False when it misses, or starts inside or on the box.
bool cut_box(const btVector3& a, const btVector3& b, const btVector3& h, btScalar& fraction,
             btVector3& normal) {
  // Left unnormalised, so the slab values below are fractions of the ray, with 0 at a and 1 at b.
  const btVector3 d = b - a;
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces would divide by zero. It misses when outside them;
    // otherwise this axis sets no limit.
    if (d[i] == 0) {
      if (a[i] < -h[i] || a[i] > h[i]) return false;
      continue;
    }
    const btScalar inv = 1 / d[i];
    btScalar t0 = (-h[i] - a[i]) * inv, t1 = (h[i] - a[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    // The latest entry over the axes is where the ray enters the box. With a.x = -3, b.x = 1 and
    // h.x = 1, x gives t0 = 0.5 and t1 = 1: entry at x = -1, through the face with normal -1.
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    if (t1 < leave) leave = t1;
    if (enter > leave) return false;
  }
  // No axis is set for a ray of zero length. An entry at or below 0 means the start is inside, on
  // or past the box; above 1 the ray ends before it.
  if (axis < 0 || enter <= 0 || enter > 1) return false;
  fraction = enter;
  normal.setZero();
  normal[axis] = d[axis] > 0 ? -1 : 1;
  return true;
}

// Reports a hit on one child of a compound with the child's index as its "triangle index", as Bullet
// does for compounds.
class ChildHits : public btCollisionWorld::RayResultCallback {
 public:
  ChildHits(btCollisionWorld::RayResultCallback& user, int child) : user_(user), child_(child) {
    // Starting from the user's fraction lets Bullet skip parts of this child that lie beyond a hit
    // already kept.
    m_closestHitFraction = user.m_closestHitFraction;
    m_flags = user.m_flags;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return user_.needsCollision(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    btCollisionWorld::LocalShapeInfo info{-1, child_};
    // A child that reports its own shape info, such as a triangle index, keeps it; the child index
    // fills in only where there is none.
    if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
    const btScalar kept = user_.addSingleResult(r, normal_in_world);
    // The user may refuse the hit, so its fraction is copied back instead of taking the one of the
    // hit.
    m_closestHitFraction = user_.m_closestHitFraction;
    return kept;
  }

 private:
  btCollisionWorld::RayResultCallback& user_;
  int child_;
};

// One ray against one object's shapes, with the nearest hit kept by the result.
class Cut {
 public:
  Cut(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
      : from_(from), to_(to), result_(result) {
    from_pose_.setIdentity();
    from_pose_.setOrigin(from);
    to_pose_.setIdentity();
    to_pose_.setOrigin(to);
  }

  void object(btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      box(object, static_cast<const btBoxShape&>(*shape), pose, nullptr);
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto& compound = static_cast<const btCompoundShape&>(*shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound.getChildShape(i);
        const btTransform child_pose = pose * compound.getChildTransform(i);
        if (child->getShapeType() == BOX_SHAPE_PROXYTYPE) {
          btCollisionWorld::LocalShapeInfo info{-1, i};
          box(object, static_cast<const btBoxShape&>(*child), child_pose, &info);
        } else {
          // The child's index is passed on the wrapper, and its pose is already in world space.
          const btCollisionObjectWrapper wrap(nullptr, child, &object, child_pose, -1, i);
          ChildHits hits(result_, i);
          btCollisionWorld::rayTestSingleInternal(from_pose_, to_pose_, &wrap, hits);
        }
      }
    } else if (SmallMesh* few = shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE
                                    ? static_cast<SmallMesh*>(shape->getUserPointer())
                                    : nullptr) {
      small_mesh(object, *few, pose);
    } else {
      btCollisionWorld::rayTestSingle(from_pose_, to_pose_, &object, shape, pose, result_);
    }
  }

 private:
  // A mesh of a few triangles is cut triangle by triangle as Bullet's triangle ray callback cuts each,
  // without walking its bounding-volume tree.
  void small_mesh(btCollisionObject& object, SmallMesh& mesh, const btTransform& pose) {
    // The inverse is recomputed only when the pose differs, so a resting mesh pays for it once
    // over many rays.
    if (!mesh.posed || !(mesh.pose == pose)) {
      mesh.pose = pose;
      mesh.inverse = pose.inverse();
      mesh.posed = true;
    }
    const btVector3 from = mesh.inverse * from_, to = mesh.inverse * to_;
    for (size_t t = 0; t < mesh.triangles.size(); ++t)
      triangle(object, pose, mesh.triangles[t], static_cast<int>(t), from, to);
  }

  // Bullet's btTriangleRaycastCallback::processTriangle on one triangle, reported as its mesh ray test
  // reports (the normal turned into the world, facing the ray unless the flags keep it unflipped).
  void triangle(const btCollisionObject& object, const btTransform& pose, const SmallMesh::Triangle& tri,
                int index, const btVector3& from, const btVector3& to) {
    const btVector3& normal = tri.normal;
    const btScalar dist_a = normal.dot(from) - tri.plane;
    const btScalar dist_b = normal.dot(to) - tri.plane;
    // Both ends on one side of the plane, or an end exactly on it, is no hit. Distances 3 and -1
    // do cross, at fraction 3 / (3 + 1) = 0.75.
    if (dist_a * dist_b >= 0) return;
    const unsigned flags = result_.m_flags;
    if ((flags & btTriangleRaycastCallback::kF_FilterBackfaces) && dist_a <= 0) return;
    const btScalar fraction = dist_a / (dist_a - dist_b);
    // Written as a negated less-than so that a NaN fraction is refused too. A tie keeps the
    // earlier hit.
    if (!(fraction < result_.m_closestHitFraction)) return;
    btVector3 point;
    point.setInterpolate3(from, to, fraction);
    const btVector3 v0p = tri.v[0] - point, v1p = tri.v[1] - point, v2p = tri.v[2] - point;
    // Each product is positive when the point lies inside that edge. The tolerance is slightly
    // negative, so a point just outside still counts and a ray along a shared edge does not slip
    // between two triangles.
    if (v0p.cross(v1p).dot(normal) < tri.tolerance || v1p.cross(v2p).dot(normal) < tri.tolerance ||
        v2p.cross(v0p).dot(normal) < tri.tolerance)
      return;
    const btVector3 facing =
        !(flags & btTriangleRaycastCallback::kF_KeepUnflippedNormal) && dist_a <= 0 ? -tri.unit : tri.unit;
    // The part is 0 because keep_small_mesh accepts only meshes with a single part.
    btCollisionWorld::LocalShapeInfo info{0, index};
    btCollisionWorld::LocalRayResult hit(&object, &info, pose.getBasis() * facing, fraction);
    result_.addSingleResult(hit, true);
  }

  // info is null for a box that is the whole object and carries the child index for one in a
  // compound. The ray is moved into the box's frame, which leaves fractions as they are, so only
  // the normal has to be turned back.
  void box(const btCollisionObject& object, const btBoxShape& shape, const btTransform& pose,
           btCollisionWorld::LocalShapeInfo* info) {
    const btTransform inverse = pose.inverse();
    btScalar fraction;
    btVector3 normal;
    if (!cut_box(inverse(from_), inverse(to_), shape.getHalfExtentsWithMargin(), fraction, normal)) return;
    if (fraction >= result_.m_closestHitFraction) return;
    btCollisionWorld::LocalRayResult hit(&object, info, pose.getBasis() * normal, fraction);
    result_.addSingleResult(hit, true);
  }

  btVector3 from_, to_;
  btTransform from_pose_, to_pose_;
  btCollisionWorld::RayResultCallback& result_;
};

// Feeds the objects the broadphase finds along the ray to Cut, after asking the callback's filter.
// The ends must differ, since the direction is normalised.
class Walk : public btBroadphaseRayCallback {
 public:
  Walk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
      : cut_(from, to, result), result_(result) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // A zero component takes a huge inverse in place of a division by zero.
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // This is the ray's length, in the units of the normalised direction: from (0,0,0) to (0,3,4)
    // the direction is (0,0.6,0.8) and the product 1.8 + 3.2 = 5.
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than a hit at fraction 0, so the remaining objects are not cut.
    if (result_.m_closestHitFraction == 0) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (result_.needsCollision(object->getBroadphaseHandle())) cut_.object(*object);
    return true;
  }

 private:
  Cut cut_;
  btCollisionWorld::RayResultCallback& result_;
};

// Collects the objects in a box that pass the filter. The filter runs here once, as the cast over
// the list does not call needsCollision again.
class Gather : public btBroadphaseAabbCallback {
 public:
  Gather(const btCollisionWorld::RayResultCallback& filter, std::vector<btCollisionObject*>& out)
      : filter_(filter), out_(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (filter_.needsCollision(object->getBroadphaseHandle())) out_.push_back(object);
    return true;
  }

 private:
  const btCollisionWorld::RayResultCallback& filter_;
  std::vector<btCollisionObject*>& out_;
};

// Whether the segment from -> to meets the box [lo, hi] (slabs, with the ends included).
bool meets(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi) {
  const btVector3 d = to - from;
  // Starting from the range 0 to 1 limits the test to the segment and, unlike cut_box, accepts one
  // that starts inside the box.
  btScalar enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) {
      if (from[i] < lo[i] || from[i] > hi[i]) return false;
      continue;
    }
    btScalar t0 = (lo[i] - from[i]) / d[i], t1 = (hi[i] - from[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

// Copies a mesh of at most kFew triangles into kept and points the mesh at it. The mesh only
// borrows that pointer, so kept must live as long as the mesh is cast against, and changed
// vertices or scaling need another call.
void keep_small_mesh(btBvhTriangleMeshShape& mesh, std::unique_ptr<SmallMesh>& kept) {
  constexpr int kFew = 16;
  kept.reset();
  // Cleared along with the old copy, so every early way out leaves the mesh on Bullet's path and
  // not on a freed pointer.
  mesh.setUserPointer(nullptr);
  const btStridingMeshInterface& data = *mesh.getMeshInterface();
  if (data.getNumSubParts() != 1) return;
  const unsigned char* vertices = nullptr;
  const unsigned char* indices = nullptr;
  int vertex_count = 0, vertex_stride = 0, index_stride = 0, faces = 0;
  PHY_ScalarType vertex_type, index_type;
  data.getLockedReadOnlyVertexIndexBase(&vertices, vertex_count, vertex_type, vertex_stride, &indices,
                                        index_stride, faces, index_type, 0);
  // The casts below read 32-bit integers and floats, so other formats are left to Bullet.
  if (vertex_type == PHY_FLOAT && index_type == PHY_INTEGER && faces <= kFew) {
    kept = std::make_unique<SmallMesh>();
    const btVector3& scaling = data.getScaling();
    for (int t = 0; t < faces; ++t) {
      // Strides are in bytes, hence the arithmetic on byte pointers before the cast.
      const auto* corner =
          reinterpret_cast<const int*>(indices + static_cast<std::ptrdiff_t>(t) * index_stride);
      SmallMesh::Triangle tri;
      for (int k = 0; k < 3; ++k) {
        const auto* p =
            reinterpret_cast<const float*>(vertices + static_cast<std::ptrdiff_t>(corner[k]) * vertex_stride);
        tri.v[k] = btVector3(p[0] * scaling.getX(), p[1] * scaling.getY(), p[2] * scaling.getZ());
      }
      // The normal keeps its length, twice the triangle's area, and plane and tolerance are scaled
      // to match. Corners (0,2,0), (0,2,1), (1,2,0) give normal (0,1,0), plane 2 and tolerance
      // -0.0001.
      tri.normal = (tri.v[1] - tri.v[0]).cross(tri.v[2] - tri.v[0]);
      tri.plane = tri.v[0].dot(tri.normal);
      tri.tolerance = tri.normal.length2() * btScalar(-0.0001);
      tri.unit = tri.normal;
      tri.unit.normalize();
      kept->triangles.push_back(tri);
    }
    mesh.setUserPointer(kept.get());
  }
  // Pairs with the lock above and runs whether or not the mesh was kept; the return for several
  // parts comes before the lock.
  data.unLockReadOnlyVertexBase(0);
}

void ray_test(btCollisionWorld& world, const btVector3& from, const btVector3& to,
              btCollisionWorld::RayResultCallback& result) {
  Walk walk(from, to, result);
  world.getBroadphase()->rayTest(from, to, walk);
}

// Replaces the contents of out with bare pointers, which hold only while those objects stay in the
// world.
void gather_candidates(btBroadphaseInterface& broadphase, const btVector3& lo, const btVector3& hi,
                       const btCollisionWorld::RayResultCallback& filter,
                       std::vector<btCollisionObject*>& out) {
  out.clear();
  Gather gather(filter, out);
  broadphase.aabbTest(lo, hi, gather);
}

// The candidates must still have their broadphase proxies, whose boxes are read here, and must
// have been gathered with a filter that suits this result.
void ray_test(const std::vector<btCollisionObject*>& candidates, const btVector3& from, const btVector3& to,
              btCollisionWorld::RayResultCallback& result) {
  Cut cut(from, to, result);
  for (btCollisionObject* object : candidates) {
    if (result.m_closestHitFraction == 0) return;
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    // Does the broadphase's part for this one ray: the list was gathered for a larger box, so many
    // entries may lie off the ray.
    if (meets(from, to, proxy->m_aabbMin, proxy->m_aabbMax)) cut.object(*object);
  }
}

}  // namespace stv
