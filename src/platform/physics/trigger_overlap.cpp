/*
 * Chooses how Bullet collides two boxes. When both objects have contact response, Bullet's own
 * box-box algorithm is used; otherwise a plain overlap test runs and reports at most one contact
 * point. BoxPairs makes that choice when Bullet asks for an algorithm for a pair, and BoxOverlap
 * then holds the pair's manifold and refills it on each pass from overlap().
 */
#include "platform/physics/detail/trigger_overlap.hpp"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <cmath>
#include <new>

namespace stv {

namespace {

// The separating-axis test of two boxes: false when an axis separates them; otherwise the smallest
// overlap along the boxes' own axes, with that axis pointing from b toward a.
bool overlap(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb,
             btScalar& depth, btVector3& normal) {
  const btMatrix3x3& A = ta.getBasis();
  const btMatrix3x3& B = tb.getBasis();
  const btVector3 d = tb.getOrigin() - ta.getOrigin();
  btScalar r[3][3], abs_r[3][3];
  btScalar t[3];
  for (int i = 0; i < 3; ++i) {
    // The offset between centres in a's frame. With r, the cosines between the axes of a and b, it
    // lets the tests below work on plain numbers.
    t[i] = d.dot(A.getColumn(i));
    for (int j = 0; j < 3; ++j) {
      r[i][j] = A.getColumn(i).dot(B.getColumn(j));
      abs_r[i][j] = std::fabs(r[i][j]) + btScalar(1e-6);  // parallel edges: no false zero cross axis
    }
  }
  depth = BT_LARGE_FLOAT;
  // Tests one axis and keeps the shallowest overlap. Half extents 1 and 1 with b 1.5 along +X from
  // a: reach 2, gap -0.5, depth 0.5, normal -X. Boxes that just touch count as overlapping.
  auto face = [&](btScalar distance, btScalar reach, const btVector3& axis, btScalar side) {
    const btScalar gap = std::fabs(distance) - reach;
    if (gap > 0) return false;
    if (-gap < depth) {
      depth = -gap;
      normal = axis * (distance * side > 0 ? btScalar(-1) : btScalar(1));
    }
    return true;
  };
  for (int i = 0; i < 3; ++i) {
    // Half of a's extent plus b's projected on the same axis; a unit half-extent cube turned 45
    // degrees about Z reaches about 1.41 along X.
    const btScalar reach = ha[i] + hb[0] * abs_r[i][0] + hb[1] * abs_r[i][1] + hb[2] * abs_r[i][2];
    if (!face(t[i], reach, A.getColumn(i), 1)) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    const btScalar reach = ha[0] * abs_r[0][j] + ha[1] * abs_r[1][j] + ha[2] * abs_r[2][j] + hb[j];
    if (!face(distance, reach, B.getColumn(j), 1)) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The nine cross products of edges can only separate. They are not normalised, so their gaps
      // are not lengths and cannot compete for the depth.
      const btScalar distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      const btScalar reach =
          ha[i1] * abs_r[i2][j] + ha[i2] * abs_r[i1][j] + hb[j1] * abs_r[i][j2] + hb[j2] * abs_r[i][j1];
      if (std::fabs(distance) > reach) return false;
    }
  }
  return true;
}

class BoxOverlap : public btActivatingCollisionAlgorithm {
 public:
  BoxOverlap(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
             const btCollisionObjectWrapper* b)
      : btActivatingCollisionAlgorithm(ci, a, b) {
    // Stays null when the dispatcher rules the pair out, and the other methods check for that.
    if (m_dispatcher->needsCollision(a->getCollisionObject(), b->getCollisionObject()))
      manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
  }
  ~BoxOverlap() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo&, btManifoldResult* result) override {
    if (!manifold_) return;
    result->setPersistentManifold(manifold_);
    // Drops the last pass's point, so boxes that have moved apart report no contact.
    manifold_->clearManifold();
    // The casts hold only while this algorithm is registered for box against box.
    const auto* box_a = static_cast<const btBoxShape*>(a->getCollisionShape());
    const auto* box_b = static_cast<const btBoxShape*>(b->getCollisionShape());
    btScalar depth;
    btVector3 normal;
    if (overlap(a->getWorldTransform(), box_a->getHalfExtentsWithMargin(), b->getWorldTransform(),
                box_b->getHalfExtentsWithMargin(), depth, normal))
      result->addContactPoint(normal, b->getWorldTransform().getOrigin(), -depth);
  }
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    // The whole step: no earlier time of impact is reported.
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& out) override {
    if (manifold_) out.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
};

class BoxPairs : public btCollisionAlgorithmCreateFunc {
 public:
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override {
    if (a->getCollisionObject()->hasContactResponse() && b->getCollisionObject()->hasContactResponse()) {
      // The memory comes from the dispatcher, hence the placement new.
      void* at = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(btBoxBoxCollisionAlgorithm));
      // With a null manifold Bullet's algorithm obtains and releases its own.
      return new (at) btBoxBoxCollisionAlgorithm(nullptr, ci, a, b);
    }
    void* at = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxOverlap));
    return new (at) BoxOverlap(ci, a, b);
  }
};

}  // namespace

btCollisionAlgorithmCreateFunc& box_pair_algorithms() {
  // One shared object that outlives the call, so the returned reference stays valid.
  static BoxPairs pairs;
  return pairs;
}

}  // namespace stv
