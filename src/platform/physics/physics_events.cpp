// Trigger and collision events: found in Bullet's contact manifolds after each step, compared with the
// previous step's pairs, and delivered in the order the colliders joined the world.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/physics/detail/world_impl.hpp"

namespace stv {

namespace {

// One side of a contact. An empty collider means the native object led to no live collider, and
// the scan then skips the manifold.
struct Side {
  Collider* collider = nullptr;
  RigidBody* body = nullptr;
};

// Resolves each id right before its call, so a component that an earlier handler destroyed is
// passed over.
template <class Fn>
void deliver_to(Engine& engine, const std::vector<SlotId>& ids, Fn fn) {
  for (SlotId id : ids)
    if (Component* c = engine.resolve_component(id)) fn(*c);
}

void call_trigger(Component& c, Collider& other, TriggerPhase phase) {
  switch (phase) {
    case TriggerPhase::Enter:
      c.on_trigger_enter(other);
      break;
    case TriggerPhase::Stay:
      c.on_trigger_stay(other);
      break;
    case TriggerPhase::Exit:
      c.on_trigger_exit(other);
      break;
  }
}

}  // namespace

// Every live component of the object and, when it differs, of the rigid body's object, in order, in the
// receiver list of this nesting level (released by the caller with release_receivers).
const std::vector<SlotId>& PhysicsWorld::Impl::receivers(const SceneObject& object, const RigidBody* body) {
  // A handler that deactivates a collider causes further deliveries while the outer list is still
  // being walked. Each nesting level therefore has its own list: the outer delivery uses index 0,
  // one started inside it uses index 1. Every call must be matched by one decrement of
  // receiver_depth.
  if (receiver_lists.size() <= receiver_depth) receiver_lists.emplace_back();
  std::vector<SlotId>& ids = receiver_lists[receiver_depth++];
  ids.clear();
  // One scratch list serves all levels, because it is filled and copied to ids before any handler
  // runs.
  receiver_scratch.clear();
  object.get_components(receiver_scratch);
  if (body && &body->object() != &object) body->object().get_components(receiver_scratch);
  for (Component* c : receiver_scratch) ids.push_back(c->slot_id());
  return ids;
}

// Calls the trigger's side first, then the other's. The scan passes `pair` for enter and stay;
// exits and crafted events pass none, so for them it is enough that both colliders are alive.
void PhysicsWorld::Impl::deliver_trigger(Collider& trigger, Collider& other, TriggerPhase phase,
                                         bool to_trigger_side, bool to_other_side, const TriggerPair* pair) {
  const Ref<Collider> t(trigger), o(other);
  // A step's enter or stay stops as soon as a handler ends its pair (the exit has gone out then).
  auto live = [&] {
    return t.get() && o.get() &&
           (!pair || std::binary_search(trigger_pairs.begin(), trigger_pairs.end(), *pair));
  };
  if (to_trigger_side) {
    deliver_to(engine, receivers(trigger.object(), attached(trigger)), [&](Component& c) {
      if (live()) call_trigger(c, *o.get(), phase);
    });
    --receiver_depth;
  }
  // live() is tested before `o` is dereferenced, since handlers on the trigger's side may have
  // destroyed it.
  if (to_other_side && live()) {
    deliver_to(engine, receivers(o->object(), attached(*o)), [&](Component& c) {
      if (live()) call_trigger(c, *t.get(), phase);
    });
    --receiver_depth;
  }
}

// All receivers on this side get the same Collision. Unlike triggers, nothing here checks between
// calls whether the pair still stands.
void PhysicsWorld::Impl::deliver_collision(SceneObject& self, RigidBody* self_body,
                                           const Collision& collision) {
  deliver_to(engine, receivers(self, self_body), [&](Component& c) { c.on_collision_enter(collision); });
  --receiver_depth;
}

// Takes out every pair of the collider first and sends the exits afterwards. A handler that gets
// here again thus finds the pairs gone and cannot cause a second exit. Contact pairs go silently,
// as collisions have no exit event.
void PhysicsWorld::Impl::drop_pairs_of(Collider& c) {
  const SlotId id = c.slot_id();
  std::vector<TriggerPair> gone;
  std::erase_if(trigger_pairs, [&](const TriggerPair& p) {
    if (p.trigger != id && p.other != id) return false;
    gone.push_back(p);
    return true;
  });
  std::erase_if(contact_pairs, [&](const ContactPair& p) { return p.ca == id || p.cb == id; });
  // A destroyed object's own components are on their way out: only the other side hears of it.
  const bool own_side = !c.object().destroy_pending();
  for (const TriggerPair& p : gone) {
    Collider* t = collider(p.trigger);
    Collider* o = collider(p.other);
    // The flag is false just for the side that is `c` itself while its object is being destroyed.
    // If `c` is the trigger, the other side still hears the exit.
    if (t && o)
      deliver_trigger(*t, *o, TriggerPhase::Exit, p.trigger != id || own_side, p.other != id || own_side);
  }
}

// Reads the manifolds into trigger pairs and solid hits, sorts both, compares them with the last
// step's lists, stores the new lists and then calls handlers. All reading is done before the first
// handler, because handlers may change the world.
void PhysicsWorld::Impl::scan_and_deliver() {
  auto side_of = [this](const btCollisionObject& object, int child) -> Side {
    // A collider with its own native object is named by that object directly. A body's object
    // stands for a whole compound, so there the contact's child index picks the collider from
    // `children`, which must match the compound's order.
    if (kind_of(object) == kNativeCollider) {
      Collider* c = collider(owner_of(object));
      return c ? Side{c, body(c->native_->body)} : Side{};
    }
    RigidBody* b = body(owner_of(object));
    if (!b || child < 0 || child >= static_cast<int>(b->native_->children.size())) return {};
    return {collider(b->native_->children[static_cast<size_t>(child)]), b};
  };
  // The solver has already changed the velocities by now, so impact speed comes from the value
  // saved before the step. A side without a body counts as at rest.
  auto velocity = [](const Side& s) { return s.body ? s.body->native_->pre_step_velocity : Vec3{}; };

  std::vector<TriggerPair>& now = scan_now;
  std::vector<Hit>& hits = scan_hits;
  now.clear();
  hits.clear();
  scan_points.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int first = -1;
    // Bullet also keeps points whose surfaces are still some way apart. A manifold counts once one
    // point is within kContactOffset, and that point names the children that touch.
    for (int k = 0; k < m->getNumContacts() && first < 0; ++k)
      if (m->getContactPoint(k).getDistance() <= kContactOffset) first = k;
    if (first < 0) continue;
    const btManifoldPoint& p0 = m->getContactPoint(first);
    Side a = side_of(*m->getBody0(), p0.m_index0);
    Side b = side_of(*m->getBody1(), p0.m_index1);
    if (!a.collider || !b.collider) continue;

    if (a.collider->is_trigger() || b.collider->is_trigger()) {
      if (!a.body && !b.body) continue;
      Collider* t = a.collider;
      Collider* o = b.collider;
      // Fixes which side is stored as the trigger, so a pair has the same key every step. Of two
      // triggers the lower serial goes first: 9 and 4 give {4, 9}. A trigger 9 against a solid 4
      // stays {9, 4}.
      if (!t->is_trigger() || (o->is_trigger() && o->native_->serial < t->native_->serial)) std::swap(t, o);
      now.push_back({t->native_->serial, o->native_->serial, t->slot_id(), o->slot_id()});
      continue;
    }

    const bool dynamic_a = a.body && !a.body->is_kinematic();
    const bool dynamic_b = b.body && !b.body->is_kinematic();
    // Solid contacts need at least one body that is not kinematic; kinematic against static or
    // kinematic is no collision event.
    if (!dynamic_a && !dynamic_b) continue;
    const bool swap = b.collider->native_->serial < a.collider->native_->serial;
    const Side& ha = swap ? b : a;
    const Side& hb = swap ? a : b;
    Hit hit;
    hit.key = {ha.collider->native_->serial, hb.collider->native_->serial, ha.collider->slot_id(),
               hb.collider->slot_id()};
    hit.relative_a = velocity(ha) - velocity(hb);
    // An index and not a pointer, because scan_points may reallocate as more hits are added.
    hit.first = scan_points.size();
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() > kContactOffset) continue;
      // Bullet's normal points from body 1 toward body 0. It is turned round when the sides were
      // swapped, so that it points toward `ha`.
      const Vec3 toward_body0 = from_bt(p.m_normalWorldOnB);
      scan_points.push_back({from_bt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                             swap ? -toward_body0 : toward_body0, p.getDistance()});
    }
    hit.count = scan_points.size() - hit.first;
    hits.push_back(hit);
  }

  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end(), [](auto& x, auto& y) { return x.a == y.a && x.b == y.b; }),
            now.end());
  // Several manifolds of one pair (compound children) make one collision: runs of equal keys.
  // In manifold order within a pair (`first` grows with it), without the buffer a stable sort takes.
  std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
    return x.key < y.key || (!(y.key < x.key) && x.first < y.first);
  });
  auto same_pair = [](const Hit& x, const Hit& y) { return x.key.a == y.key.a && x.key.b == y.key.b; };

  scan_enters.clear();
  scan_stays.clear();
  scan_exits.clear();
  // With {A, B} before and {B, C} now, C enters, B stays and A exits. Both lists must be sorted by
  // the same order for this.
  std::set_difference(now.begin(), now.end(), trigger_pairs.begin(), trigger_pairs.end(),
                      std::back_inserter(scan_enters));
  std::set_intersection(now.begin(), now.end(), trigger_pairs.begin(), trigger_pairs.end(),
                        std::back_inserter(scan_stays));
  std::set_difference(trigger_pairs.begin(), trigger_pairs.end(), now.begin(), now.end(),
                      std::back_inserter(scan_exits));
  // Must happen before any handler runs: the live check and drop_pairs_of work on trigger_pairs,
  // which has to describe this step by then.
  trigger_pairs.swap(now);

  scan_touching.clear();
  scan_new_hits.clear();
  for (size_t i = 0; i < hits.size(); ++i) {
    // Records a run of equal keys once, by its first index. The keys stay sorted, which the binary
    // searches in contact_pairs rely on.
    if (i > 0 && same_pair(hits[i - 1], hits[i])) continue;
    scan_touching.push_back(hits[i].key);
    if (!std::binary_search(contact_pairs.begin(), contact_pairs.end(), hits[i].key))
      scan_new_hits.push_back(i);
  }
  contact_pairs.swap(scan_touching);

  // Handlers may deactivate colliders, which drops their pairs (with exits) at once: each event checks
  // that its pair still stands. The lists walked are the scan's scratch; no handler can start a scan.
  for (const TriggerPair& p : scan_exits) {
    Collider* t = collider(p.trigger);
    Collider* o = collider(p.other);
    if (t && o) deliver_trigger(*t, *o, TriggerPhase::Exit);
  }
  for (const auto* list : {&scan_enters, &scan_stays}) {
    const TriggerPhase phase = list == &scan_enters ? TriggerPhase::Enter : TriggerPhase::Stay;
    for (const TriggerPair& p : *list) {
      Collider* t = collider(p.trigger);
      Collider* o = collider(p.other);
      if (t && o) deliver_trigger(*t, *o, phase, true, true, &p);
    }
  }
  for (size_t i : scan_new_hits) {
    const Hit& h = hits[i];
    // An earlier handler may have deactivated one of the colliders, which removed this pair.
    if (!std::binary_search(contact_pairs.begin(), contact_pairs.end(), h.key)) continue;
    Collider* ca = collider(h.key.ca);
    Collider* cb = collider(h.key.cb);
    if (!ca || !cb) continue;
    // The two sides' collisions are scratch too: their contact lists keep their room.
    Collision& seen_by_a = scan_seen_by_a;
    Collision& seen_by_b = scan_seen_by_b;
    seen_by_a.contacts.clear();
    // Joins the points of all manifolds in the run, so a compound touching with several children
    // gives one collision with all its contacts.
    for (size_t j = i; j < hits.size() && same_pair(hits[j], h); ++j)
      seen_by_a.contacts.insert(
          seen_by_a.contacts.end(), scan_points.begin() + static_cast<std::ptrdiff_t>(hits[j].first),
          scan_points.begin() + static_cast<std::ptrdiff_t>(hits[j].first + hits[j].count));
    seen_by_b.contacts.assign(seen_by_a.contacts.begin(), seen_by_a.contacts.end());
    for (ContactPoint& p : seen_by_b.contacts) p.normal = -p.normal;
    seen_by_a.collider = cb;
    seen_by_a.rigidbody = attached(*cb);
    seen_by_a.object = &cb->object();
    // Own velocity minus the other's: if `ca` moves at (0, 0, 10) into a static wall, it sees (0,
    // 0, 10) and the wall sees the opposite.
    seen_by_a.relative_velocity = h.relative_a;
    seen_by_b.collider = ca;
    seen_by_b.rigidbody = attached(*ca);
    seen_by_b.object = &ca->object();
    seen_by_b.relative_velocity = -h.relative_a;
    deliver_collision(ca->object(), attached(*ca), seen_by_a);
    // Looked up again, since the handlers of the first side may have destroyed it.
    if ((cb = collider(h.key.cb))) deliver_collision(cb->object(), attached(*cb), seen_by_b);
  }
}

// ---------------------------------------------------------------- crafted events

void PhysicsWorld::deliver_trigger(Collider& trigger, Collider& body, TriggerPhase phase) {
  // Brings attachments up to date so that the right body's components are called. No pair is
  // recorded, so the event neither needs an overlap nor affects what the next step reports.
  impl_->sync_topology();
  impl_->deliver_trigger(trigger, body, phase);
}

void PhysicsWorld::deliver_collision(SceneObject& a, SceneObject& b, float relative_speed, int contacts) {
  Impl& im = *impl_;
  im.sync_topology();
  Collider* ca = a.get_component<Collider>();
  Collider* cb = b.get_component<Collider>();
  // An object without a collider can still take part, through the nearest body at or above it.
  RigidBody* ba = ca ? im.attached(*ca) : a.get_component_in_parent<RigidBody>();
  RigidBody* bb = cb ? im.attached(*cb) : b.get_component_in_parent<RigidBody>();
  const Vec3 pa = a.transform().position();
  const Vec3 pb = b.transform().position();
  Vec3 toward_a = (pa - pb).normalized();
  // Objects at the same position have no direction between them; up stands in so that the normals
  // are still unit vectors.
  if (toward_a == Vec3::zero()) toward_a = Vec3::up();
  // Along one axis the speed reads back exactly as given, so thresholds compare as the caller meant.
  const Vec3 d = toward_a;
  // Picks the signed main axis: for toward_a (0.6, -0.8, 0) that is (0, -1, 0), and speed 10 gives
  // (0, -10, 0), whose length is exactly 10. The contact normals keep the true direction.
  const Vec3 axis = std::fabs(d.x) >= std::fabs(d.y) && std::fabs(d.x) >= std::fabs(d.z)
                        ? Vec3{d.x < 0 ? -1.0f : 1.0f, 0, 0}
                        : (std::fabs(d.y) >= std::fabs(d.z) ? Vec3{0, d.y < 0 ? -1.0f : 1.0f, 0}
                                                            : Vec3{0, 0, d.z < 0 ? -1.0f : 1.0f});
  const Vec3 middle = (pa + pb) * 0.5f;
  Collision seen_by_a{cb, bb, &b, axis * relative_speed, {}};
  Collision seen_by_b{ca, ba, &a, axis * -relative_speed, {}};
  for (int i = 0; i < contacts; ++i) {
    seen_by_a.contacts.push_back({middle, toward_a, 0});
    seen_by_b.contacts.push_back({middle, -toward_a, 0});
  }
  // Handlers on `a` may destroy `b`, so it is reached through a reference for the second delivery.
  const Ref<SceneObject> other(b);
  im.deliver_collision(a, ba, seen_by_a);
  if (SceneObject* b_now = other.get()) im.deliver_collision(*b_now, bb, seen_by_b);
}

}  // namespace stv
