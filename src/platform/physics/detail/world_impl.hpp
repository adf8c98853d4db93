// Private to the physics layer: the state of a physics world.
#pragma once

#include <deque>
#include <vector>

#include "platform/engine/registration.hpp"
#include "platform/physics/detail/bullet_native.hpp"

namespace stv {

// Touching, for contacts and trigger overlaps: separations up to this distance count.
constexpr float kContactOffset = 0.01f;

struct PhysicsWorld::Impl {
  explicit Impl(Engine& e);

  Engine& engine;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btSphereShape placeholder;  // the shape of a body without colliders (it pairs with nothing)
  Registration system;

  std::vector<SlotId> bodies;     // in the order they joined
  std::vector<SlotId> colliders;  // in the order they joined
  bool topology_dirty = false;
  uint64_t next_serial = 1;

  struct TriggerPair {
    uint64_t a, b;  // serials: trigger, other
    SlotId trigger, other;
    friend bool operator<(const TriggerPair& x, const TriggerPair& y) {
      return x.a != y.a ? x.a < y.a : x.b < y.b;
    }
  };
  struct ContactPair {
    uint64_t a, b;  // serials, a < b
    SlotId ca, cb;
    friend bool operator<(const ContactPair& x, const ContactPair& y) {
      return x.a != y.a ? x.a < y.a : x.b < y.b;
    }
  };
  std::vector<TriggerPair> trigger_pairs;  // sorted
  std::vector<ContactPair> contact_pairs;  // sorted

  // What one step's scan found between a collider pair that touches (a joined before b).
  struct Hit {
    ContactPair key;
    Vec3 relative_a;              // a's velocity minus b's
    size_t first = 0, count = 0;  // its contact points in scan_points, normals toward a
  };
  // Scratch of the scan, kept so a steady step allocates nothing.
  std::vector<TriggerPair> scan_now, scan_enters, scan_stays, scan_exits;
  std::vector<Hit> scan_hits;
  std::vector<ContactPoint> scan_points;
  std::vector<ContactPair> scan_touching;
  std::vector<size_t> scan_new_hits;
  Collision scan_seen_by_a, scan_seen_by_b;  // a new hit as each side sees it
  // Receivers of the events being delivered, one list per nesting level (a handler's deactivation
  // delivers exits inside a delivery).
  std::deque<std::vector<SlotId>> receiver_lists;  // a deque: a deeper level never moves an outer one
  std::vector<Component*> receiver_scratch;
  size_t receiver_depth = 0;

  RigidBody* body(SlotId id) const { return static_cast<RigidBody*>(engine.resolve_component(id)); }
  Collider* collider(SlotId id) const { return static_cast<Collider*>(engine.resolve_component(id)); }
  // The nearest registered body on the collider's object or a parent.
  RigidBody* owning_body(const Collider& c) const;
  // The body a collider currently rides on, for events.
  RigidBody* attached(const Collider& c) const;

  // ---- membership and poses (physics_world.cpp)
  void add_body(RigidBody& b);
  void remove_body(RigidBody& b);
  void add_collider(Collider& c);
  void remove_collider(Collider& c);
  void mark_dirty() { topology_dirty = true; }
  void sync();
  void sync_topology();
  void sync_poses();
  void write_poses();
  void attach(Collider& c, RigidBody* b);
  void detach(Collider& c);
  void rebuild_compound(RigidBody& b);
  void add_to_world(RigidBody& b);
  void remove_from_world(RigidBody& b);
  bool build_shape(Collider& c);
  btTransform collider_pose(const Collider& c) const;
  // Puts a body that went non-finite back at rest at its last finite pose, with an error line naming it.
  void put_back(RigidBody& b, const char* what);

  // ---- events (physics_events.cpp)
  void scan_and_deliver();
  void drop_pairs_of(Collider& c);
  void deliver_trigger(Collider& trigger, Collider& other, TriggerPhase phase, bool to_trigger_side = true,
                       bool to_other_side = true, const TriggerPair* pair = nullptr);
  void deliver_collision(SceneObject& self, RigidBody* self_body, const Collision& collision);
  const std::vector<SlotId>& receivers(const SceneObject& object, const RigidBody* body);
};

}  // namespace stv
