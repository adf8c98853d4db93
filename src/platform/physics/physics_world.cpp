/*
 * Keeps a Bullet world in agreement with the scene's rigid bodies and colliders, and casts rays in
 * it. Joining or leaving marks the topology dirty; the next sync decides whether a collider is
 * part of a body's compound or an object of its own, then pushes in transforms that code has
 * moved. Each fixed step syncs, checks and damps the bodies, runs vehicles, integrates, writes
 * poses back to the scene and lastly sends contact events. Transform change stamps tell the poses
 * written here from moves made elsewhere, so both directions must record them.
 */
#include "platform/physics/physics_world.hpp"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/bullet_memory.hpp"
#include "platform/physics/detail/ray_query.hpp"
#include "platform/physics/detail/trigger_overlap.hpp"
#include "platform/physics/detail/world_impl.hpp"

namespace stv {

namespace {

// At static initialisation, before anything of Bullet exists.
const bool bullet_memory_pooled = (use_pooled_bullet_memory(), true);

constexpr int kBodyMask = kGroupBody | kGroupStatic | kGroupStaticTrigger | kGroupBodyTrigger;
constexpr float kFriction = 0.6f;

// Bullet places a body's origin at its centre of mass. With position (0, 1, 0), no rotation and
// centre (0, -0.5, 0), the native origin is (0, 0.5, 0). write_poses() and put_back() do the
// reverse.
btTransform body_frame(const RigidBody& b) {
  const Transform& t = b.object().transform();
  Quat r = t.rotation();
  return to_bt(t.position() + r * b.center_of_mass(), r);
}

Vec3 abs3(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Keeps the order of the remaining ids, which decides the order of compound children. An absent id
// changes nothing.
void erase_id(std::vector<SlotId>& ids, SlotId id) {
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it != ids.end()) ids.erase(it);
}

}  // namespace

// Stores the id in the native object's integer slots, so that contacts and queries can find their
// way back to the component. owner_of() reads it back, and the kind tells whether it names a body
// or a collider.
void set_owner(btCollisionObject& object, SlotId id, NativeKind kind) {
  object.setUserIndex(static_cast<int>(id.slot));
  object.setUserIndex2(static_cast<int>(id.generation));
  object.setUserIndex3(kind);
}

SlotId owner_of(const btCollisionObject& object) {
  return {static_cast<uint32_t>(object.getUserIndex()), static_cast<uint32_t>(object.getUserIndex2())};
}

namespace {

// A box sliding over a mesh meets the edges between its triangles, and a contact on such an inner edge
// pushes along the edge's own normal, so the box catches on a seam of a flat surface. Contacts with a
// triangle of a mesh that knows its inner edges are turned to the surface's normal there.
bool smooth_inner_edges(btManifoldPoint& point, const btCollisionObjectWrapper* a, int part_a, int index_a,
                        const btCollisionObjectWrapper* b, int part_b, int index_b) {
  if (a->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
    btAdjustInternalEdgeContacts(point, a, b, part_a, index_a);
  else if (b->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
    btAdjustInternalEdgeContacts(point, b, a, part_b, index_b);
  return true;
}

}  // namespace

PhysicsWorld::Impl::Impl(Engine& e)
    : engine(e), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config), placeholder(0.05f) {
  world.setGravity(btVector3(0, -kGravity, 0));
  // This callback is a global of Bullet, shared by all worlds in the process. It runs for objects
  // flagged for custom material callbacks, which attach() sets on meshes with edge information.
  gContactAddedCallback = smooth_inner_edges;
  // Static colliders are sleeping objects whose boxes change only when they are moved.
  world.setForceUpdateAllAabbs(false);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &box_pair_algorithms());
  // Room for the contact points of a few compound children's manifolds (four points each), so the first
  // collisions of steady play do not grow the lists.
  scan_seen_by_a.contacts.reserve(32);
  scan_seen_by_b.contacts.reserve(32);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
  impl_->system = engine.add_system(Phase::FixedStep, [this] { step(); });
}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
  return from_bt(impl_->world.getGravity());
}

void PhysicsWorld::set_gravity(Vec3 g) {
  impl_->world.setGravity(to_bt(g));
  // Bullet keeps gravity per body, so the registered bodies have their mass settings applied again
  // after the change.
  for (SlotId id : impl_->bodies)
    if (RigidBody* b = impl_->body(id)) b->apply_mass();
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::Impl::add_body(RigidBody& b) {
  auto& n = *b.native_;
  if (n.registered) return;
  n.registered = true;
  n.shape_dirty = true;
  // Marks the pose as not yet synced.
  n.synced_stamp = UINT64_MAX;
  set_owner(*n.body, b.slot_id(), kNativeBody);
  bodies.push_back(b.slot_id());
  // Nothing enters the Bullet world here; the next sync_topology() builds the compound and adds
  // the body.
  topology_dirty = true;
}

void PhysicsWorld::Impl::remove_body(RigidBody& b) {
  auto& n = *b.native_;
  if (!n.registered) return;
  n.registered = false;
  erase_id(bodies, b.slot_id());
  // The body leaves the world before its compound is emptied, so Bullet does not hold a shape that
  // is changing. Its former colliders find a new place at the next topology sync.
  remove_from_world(b);
  while (n.compound.getNumChildShapes() > 0)
    n.compound.removeChildShapeByIndex(n.compound.getNumChildShapes() - 1);
  n.children.clear();
  n.shape_dirty = true;
  topology_dirty = true;
}

void PhysicsWorld::Impl::add_collider(Collider& c) {
  auto& n = *c.native_;
  if (n.registered) return;
  n.registered = true;
  // Serials follow the order of joining and order the events. A collider that leaves and returns
  // gets a new one.
  n.serial = next_serial++;
  colliders.push_back(c.slot_id());
  topology_dirty = true;
}

void PhysicsWorld::Impl::remove_collider(Collider& c) {
  auto& n = *c.native_;
  if (!n.registered) return;
  n.registered = false;
  erase_id(colliders, c.slot_id());
  // Mode and body have to be read before detach(), which clears both.
  const bool was_child = n.mode == Collider::Native::Mode::Child;
  RigidBody* b = body(n.body);
  detach(c);
  // The body's compound must not keep a shape that is about to go.
  if (was_child && b && b->native_->registered) rebuild_compound(*b);
  // Comes last because it calls handlers; by then the collider is out of the list and the native
  // world.
  drop_pairs_of(c);
}

// Finds the nearest registered body at or above the collider. An unregistered one is passed over
// and the search goes on upward.
RigidBody* PhysicsWorld::Impl::owning_body(const Collider& c) const {
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    if (RigidBody* b = o->get_component<RigidBody>(); b && b->native_->registered) return b;
  return nullptr;
}

// Answers with the placement made at the last topology sync, if there is one; a collider not
// placed yet, or left out, falls back to its parents.
RigidBody* PhysicsWorld::Impl::attached(const Collider& c) const {
  if (c.native_->registered && c.native_->mode != Collider::Native::Mode::None) return body(c.native_->body);
  return owning_body(c);
}

// ---------------------------------------------------------------- shapes

bool PhysicsWorld::Impl::build_shape(Collider& c) {
  auto& n = *c.native_;
  const ShapeDesc d = c.shape();
  const Vec3 s = abs3(c.object().transform().lossy_scale());
  // Freed from the top down: the mesh shape refers to the edge map and the triangle array, and
  // that array points into the vertex and index lists.
  n.shape.reset();
  n.mesh_edges.reset();
  n.small_mesh.reset();
  n.mesh.reset();
  n.mesh_vertices.clear();
  n.mesh_indices.clear();
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      // Bullet takes half extents: size (2, 1, 4) at scale (1, 2, 1) gives (1, 1, 2).
      n.shape = std::make_unique<btBoxShape>(to_bt(scale(d.size, s) * 0.5f));
      break;
    case ShapeDesc::Kind::Sphere:
      n.shape = std::make_unique<btSphereShape>(d.radius * std::max({s.x, s.y, s.z}));
      break;
    case ShapeDesc::Kind::Capsule: {
      const CapsuleSize scaled = scaled_capsule(d, s);
      const float r = scaled.radius;
      // Bullet's capsule height leaves out the two caps. Height 2 with radius 0.5 gives a cylinder
      // of 1; a height below the diameter gives 0, which is a sphere.
      const float cylinder = std::max(0.0f, scaled.height - 2 * r);
      if (d.direction == 0)
        n.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (d.direction == 2)
        n.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else
        n.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ShapeDesc::Kind::Mesh: {
      // The shape stays empty and dirty, so attach() will try to build it again.
      if (!d.vertices || !d.triangles || d.triangles->empty()) return false;
      // Meshes keep the sign of the scale, so a mirrored object gets mirrored vertices; the other
      // shapes use absolute scale.
      const Vec3 signed_scale = c.object().transform().lossy_scale();
      for (Vec3 v : *d.vertices) n.mesh_vertices.push_back(to_bt(scale(v, signed_scale)));
      n.mesh_indices = *d.triangles;
      // The array points into mesh_vertices and mesh_indices without copying them, so both must
      // stay unchanged for as long as the shape lives.
      n.mesh = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(n.mesh_indices.size() / 3), n.mesh_indices.data(),
          3 * static_cast<int>(sizeof(int)), static_cast<int>(n.mesh_vertices.size()), &n.mesh_vertices[0][0],
          static_cast<int>(sizeof(btVector3)));
      auto mesh = std::make_unique<btBvhTriangleMeshShape>(n.mesh.get(), true);
      n.mesh_edges = std::make_unique<btTriangleInfoMap>();
      // Finds which triangle edges are shared, for smooth_inner_edges() to use.
      btGenerateInternalEdgeInfo(mesh.get(), n.mesh_edges.get());
      keep_small_mesh(*mesh, n.small_mesh);
      n.shape = std::move(mesh);
      break;
    }
  }
  n.shape_dirty = false;
  return true;
}

btTransform PhysicsWorld::Impl::collider_pose(const Collider& c) const {
  const Transform& t = c.object().transform();
  return to_bt(t.transform_point(c.shape().center), t.rotation());
}

// ---------------------------------------------------------------- attachment

void PhysicsWorld::Impl::detach(Collider& c) {
  using Mode = Collider::Native::Mode;
  // Undoes attach(). An own object leaves the world at once; a child only marks its body, whose
  // compound still holds the shape until it is rebuilt.
  auto& n = *c.native_;
  if (n.mode == Mode::Own && n.in_world) world.removeCollisionObject(n.object.get());
  n.in_world = false;
  if (n.mode == Mode::Child)
    if (RigidBody* b = body(n.body)) b->native_->shape_dirty = true;
  n.mode = Mode::None;
  n.body = {};
}

// Solid colliders under a body become children of its compound; triggers and colliders without a
// body get their own object. The collider must be detached beforehand. On refusal the mode stays
// None, so each later topology sync tries again, while `refused` keeps the error from being logged
// each time.
void PhysicsWorld::Impl::attach(Collider& c, RigidBody* b) {
  using Mode = Collider::Native::Mode;
  auto& n = *c.native_;
  if ((n.shape_dirty || !n.shape) && !build_shape(c)) {
    if (!n.refused)
      engine.log().error("Collider on '" + c.object().path() +
                         "' has no usable shape; it is left out of the physics world.");
    n.refused = true;
    return;
  }
  const bool mesh = c.shape().kind == ShapeDesc::Kind::Mesh;
  if (b && !c.is_trigger()) {
    if (mesh) {
      if (!n.refused)
        engine.log().error("MeshCollider on '" + c.object().path() +
                           "' is static only; it cannot move with the rigid body of '" + b->object().path() +
                           "' and is left out of the physics world.");
      n.refused = true;
      return;
    }
    n.mode = Mode::Child;
    n.body = b->slot_id();
    // The child is added later by rebuild_compound(), which sync_topology() runs after all
    // colliders are placed.
    b->native_->shape_dirty = true;
    return;
  }
  n.refused = false;
  n.mode = Mode::Own;
  n.body = b ? b->slot_id() : SlotId{};
  n.object = std::make_unique<btCollisionObject>();  // fresh, so no stale collision-check exceptions remain
  btCollisionObject& o = *n.object;
  o.setCollisionShape(n.shape.get());
  set_owner(o, c.slot_id(), kNativeCollider);
  o.setFriction(kFriction);
  // Triggers still produce contacts, which the event scan reads, but push nothing.
  int flags = c.is_trigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  int group, mask;
  if (b) {
    // Only a trigger gets here with a body. It is kinematic because sync_poses() moves it along
    // with its transform.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    group = kGroupBodyTrigger;
    mask = kGroupBody | kGroupStatic | kGroupStaticTrigger | kGroupBodyTrigger;
    // Otherwise a trigger would report the very body it rides on.
    o.setIgnoreCollisionCheck(b->native_->body.get(), true);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    group = c.is_trigger() ? kGroupStaticTrigger : kGroupStatic;
    // Static groups are absent from the mask, so fixed objects are not paired with each other.
    mask = kGroupBody | kGroupBodyTrigger;
  }
  if (n.mesh_edges) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;  // see smooth_inner_edges
  o.setCollisionFlags(flags);
  o.setWorldTransform(collider_pose(c));
  world.addCollisionObject(&o, group, mask);
  o.forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  n.in_world = true;
  n.synced_stamp = c.object().transform().change_stamp();
}

void PhysicsWorld::Impl::add_to_world(RigidBody& b) {
  auto& n = *b.native_;
  if (n.in_world) return;
  // A body without children gets mask 0: it is simulated but collides with nothing, so its
  // placeholder shape has no effect on others.
  world.addRigidBody(n.body.get(), kGroupBody, n.children.empty() ? 0 : kBodyMask);
  b.apply_mass();  // adding may change the activation state
  n.in_world = true;
}

void PhysicsWorld::Impl::remove_from_world(RigidBody& b) {
  auto& n = *b.native_;
  if (!n.in_world) return;
  world.removeRigidBody(n.body.get());
  n.in_world = false;
}

// Takes the body out of the world, refills its compound from the colliders marked as its children,
// and puts it back. `children` gets its ids in the same order as the compound its shapes, because
// the event scan uses a contact's child index to look up the collider.
void PhysicsWorld::Impl::rebuild_compound(RigidBody& b) {
  using Mode = Collider::Native::Mode;
  auto& n = *b.native_;
  remove_from_world(b);
  while (n.compound.getNumChildShapes() > 0)
    n.compound.removeChildShapeByIndex(n.compound.getNumChildShapes() - 1);
  n.children.clear();
  n.shape_dirty = false;
  if (!n.registered) return;
  // Child poses are relative to the native frame, whose origin is the centre of mass, not the
  // object's position.
  const btTransform to_body = body_frame(b).inverse();
  for (SlotId id : colliders) {
    Collider* c = collider(id);
    if (!c || c->native_->mode != Mode::Child || c->native_->body != b.slot_id()) continue;
    n.compound.addChildShape(to_body * collider_pose(*c), c->native_->shape.get());
    n.children.push_back(id);
  }
  n.body->setCollisionShape(n.children.empty() ? static_cast<btCollisionShape*>(&placeholder) : &n.compound);
  n.body->setWorldTransform(body_frame(b));
  // Set along with the pose, so that Bullet does not take the change for movement from the old
  // place.
  n.body->setInterpolationWorldTransform(n.body->getWorldTransform());
  n.synced_stamp = b.object().transform().change_stamp();
  b.apply_mass();
  add_to_world(b);
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::Impl::sync() {
  sync_topology();
  sync_poses();
}

// Compares where each collider should be with where it is and moves those that differ or have a
// dirty shape. Bodies follow in a second loop, so one that gains several children is rebuilt once.
void PhysicsWorld::Impl::sync_topology() {
  using Mode = Collider::Native::Mode;
  if (!topology_dirty) return;
  topology_dirty = false;
  for (SlotId id : colliders) {
    Collider* c = collider(id);
    if (!c) continue;
    auto& n = *c->native_;
    RigidBody* b = owning_body(*c);
    const SlotId want = b ? b->slot_id() : SlotId{};
    const Mode want_mode = (c->is_trigger() || !b) ? Mode::Own : Mode::Child;
    if (n.shape_dirty || n.mode != want_mode || n.body != want) {
      detach(*c);
      attach(*c, b);
    }
  }
  for (SlotId id : bodies)
    if (RigidBody* b = body(id); b && b->native_->shape_dirty) rebuild_compound(*b);
}

// Pushes transforms into Bullet when their change stamp differs from the recorded one. Child
// colliders are not covered here; they move with their body's compound.
void PhysicsWorld::Impl::sync_poses() {
  for (SlotId id : bodies) {
    RigidBody* b = body(id);
    if (!b) continue;
    auto& n = *b->native_;
    const uint64_t stamp = b->object().transform().change_stamp();
    if (stamp == n.synced_stamp) continue;
    n.synced_stamp = stamp;
    const btTransform pose = body_frame(*b);
    if (!finite(pose)) {
      put_back(*b, "its pose, moved by code,");
      continue;
    }
    n.body->setWorldTransform(pose);
    n.body->setInterpolationWorldTransform(pose);
    // A sleeping body would otherwise hang where it was put, without falling or meeting anything.
    if (!b->is_kinematic()) n.body->activate(true);
  }
  for (SlotId id : colliders) {
    Collider* c = collider(id);
    if (!c || c->native_->mode != Collider::Native::Mode::Own || !c->native_->in_world) continue;
    auto& n = *c->native_;
    const uint64_t stamp = c->object().transform().change_stamp();
    if (stamp == n.synced_stamp) continue;
    // Recorded even if the pose is refused below, so the error comes once per change and not on
    // every sync.
    n.synced_stamp = stamp;
    const btTransform pose = collider_pose(*c);
    if (!finite(pose)) {
      engine.log().error("Collider on '" + c->object().path() +
                         "': refused a non-finite pose; it stays where it was.");
      continue;
    }
    n.object->setWorldTransform(pose);
    // The world does not refresh the boxes of resting objects by itself, so without this the
    // broadphase would go on finding the collider at its old place.
    world.updateSingleAabb(n.object.get());
  }
}

void PhysicsWorld::Impl::write_poses() {
  for (SlotId id : bodies) {
    RigidBody* b = body(id);
    if (!b || b->is_kinematic()) continue;
    auto& n = *b->native_;
    if (!n.in_world) continue;
    // Bullet takes a body whose box overflows out of the simulation; here that is a body gone wrong too.
    if (!finite(n.body->getWorldTransform()) || !finite(n.body->getLinearVelocity()) ||
        !finite(n.body->getAngularVelocity()) || n.body->getActivationState() == DISABLE_SIMULATION) {
      put_back(*b, "its motion");
      continue;
    }
    // A sleeping body has not moved, and leaving its transform alone keeps the change stamp as it
    // is.
    if (!n.body->isActive()) continue;
    const btTransform& t = n.body->getWorldTransform();
    n.last_finite = t;
    const Quat q = from_bt(t.getRotation());
    Transform& tr = b->object().transform();
    // Reverse of body_frame(): origin (0, 0.5, 0) and centre (0, -0.5, 0) give position (0, 1, 0)
    // again.
    tr.set_position_and_rotation(from_bt(t.getOrigin()) - q * b->center_of_mass(), q);
    // Without this the next sync would take the write for a move by code and wake the body every
    // step, so it could not come to rest.
    n.synced_stamp = tr.change_stamp();
  }
}

// Resets everything that could carry a bad value on: pose, velocities, forces, wheel rotation and
// suspension. The transform is rewritten too and its stamp recorded, so the next sync does not
// push the bad pose in again.
void PhysicsWorld::Impl::put_back(RigidBody& b, const char* what) {
  auto& n = *b.native_;
  engine.log().error("RigidBody on '" + b.object().path() + "': " + what +
                     " went non-finite; it is put back at rest at its last finite pose.");
  btRigidBody& body = *n.body;
  body.setWorldTransform(n.last_finite);
  body.setInterpolationWorldTransform(n.last_finite);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  if (n.vehicle) {
    for (int w = 0; w < n.vehicle->getNumWheels(); ++w) {
      btWheelInfo& info = n.vehicle->getWheelInfo(w);
      info.m_rotation = 0;
      info.m_deltaRotation = 0;
    }
    n.vehicle->resetSuspension();
  }
  n.pre_step_velocity = {};
  b.apply_mass();  // back into the simulation, awake
  const Quat q = from_bt(n.last_finite.getRotation());
  Transform& tr = b.object().transform();
  tr.set_position_and_rotation(from_bt(n.last_finite.getOrigin()) - q * b.center_of_mass(), q);
  n.synced_stamp = tr.change_stamp();
  if (n.in_world) world.updateSingleAabb(&body);
}

// ---------------------------------------------------------------- step

void PhysicsWorld::step() {
  Impl& im = *impl_;
  // Comes first so that the step runs on the current hierarchy and poses.
  im.sync();
  const float dt = im.engine.time().fixed_delta_time;
  for (SlotId id : im.bodies) {
    RigidBody* b = im.body(id);
    if (!b) continue;
    btRigidBody& body = *b->native_->body;
    // Nothing non-finite enters the step; what is finite now is where a body that goes wrong returns.
    if (!finite(body.getWorldTransform()) || !finite(body.getLinearVelocity()) ||
        !finite(body.getAngularVelocity()) || !finite(body.getTotalForce()) || !finite(body.getTotalTorque()))
      im.put_back(*b, "its state before the step");
    else
      b->native_->last_finite = body.getWorldTransform();
    if (!b->is_kinematic() && body.isActive()) {
      // Dividing by 1 + drag * dt cannot reverse the velocity, however large the drag. Drag 5 at a
      // 0.02 s step keeps 1 / 1.1, about 91 percent.
      if (b->drag > 0) body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + b->drag * dt)));
      if (b->angular_drag > 0)
        body.setAngularVelocity(body.getAngularVelocity() * (1.0f / (1.0f + b->angular_drag * dt)));
    }
    // Saved after drag but before wheels and solver; the event scan takes impact speeds from it.
    b->native_->pre_step_velocity = from_bt(body.getLinearVelocity());
    // Wheels push before the step integrates, so the velocities read after it are the body's own.
    if (b->native_->vehicle && b->native_->in_world) {
      b->native_->raycaster->next_wheel = 0;
      b->native_->vehicle->updateVehicle(dt);
    }
  }
  // With 0 substeps Bullet advances once by exactly dt, without its own time accumulator; the
  // engine already fixes the step length.
  im.world.stepSimulation(dt, 0);
  // Poses go out before the events, so handlers see transforms that belong to this step.
  im.write_poses();
  im.scan_and_deliver();
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float max_distance, int layer_mask,
                           QueryTriggers triggers, const SceneObject* ignore) {
  // Written as a negation so that a NaN distance is refused too. Refusing before the sync spares
  // the work for a ray that cannot hit.
  if (direction.normalized() == Vec3::zero() || !(max_distance > 0)) return false;
  impl_->sync();
  return cast(origin, direction, hit, max_distance, layer_mask, triggers, ignore);
}

// Skips the sync, so moves made by code since the last one are not seen.
bool PhysicsWorld::raycast_as_stepped(Vec3 origin, Vec3 direction, RaycastHit& hit, float max_distance,
                                      int layer_mask, QueryTriggers triggers,
                                      const SceneObject* ignore) const {
  return cast(origin, direction, hit, max_distance, layer_mask, triggers, ignore);
}

bool PhysicsWorld::cast(Vec3 origin, Vec3 direction, RaycastHit& hit, float max_distance, int layer_mask,
                        QueryTriggers triggers, const SceneObject* ignore) const {
  Impl& im = *impl_;
  const Vec3 dir = direction.normalized();
  if (dir == Vec3::zero() || !(max_distance > 0)) return false;
  float length = max_distance;
  if (!std::isfinite(length)) {
    // Unbounded: far enough to leave everything in the world behind.
    btVector3 lo, hi;
    im.broadphase.getBroadphaseAabb(lo, hi);
    float far = 0;
    // The three bits of `corner` choose low or high on each axis: 5, binary 101, takes high x, low
    // y and high z. The farthest corner bounds any distance worth searching.
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 p{(corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z()};
      far = std::max(far, distance(p, origin));
    }
    length = far + 1.0f;
  }
  const btVector3 from = to_bt(origin);
  // Writes `hit` only on success, so a miss leaves the caller's value as it was.
  auto cast = [&](float reach) {
    const btVector3 to = to_bt(origin + dir * reach);
    RayQuery query(im, from, to, layer_mask, triggers, nullptr);
    query.ignore = ignore;
    ray_test(im.world, from, to, query);
    if (!query.hasHit()) return false;
    Collider* c = im.collider(query.hit_collider);
    hit.collider = c;
    hit.rigidbody = c ? im.attached(*c) : nullptr;
    hit.object = c ? &c->object() : nullptr;
    hit.point = from_bt(query.m_hitPointWorld);
    hit.normal = from_bt(query.m_hitNormalWorld).normalized();
    // The fraction is relative to this cast's own reach: 0.2 of the 50 unit stretch is 10 units.
    hit.distance = query.m_closestHitFraction * reach;
    return true;
  };
  // A hit near the start is the nearest of all: a long ray looks there first, since walking the
  // broadphase along a ray across the whole world costs far more than along its first stretch.
  constexpr float kNearStretch = 50;
  // A 1000 unit ray tries the first 50 and, if that misses, is cast again in full from the origin.
  // At 100 units or less there is a single cast.
  if (length > 2 * kNearStretch && cast(kNearStretch)) return true;
  return cast(length);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance, int layer_mask,
                           QueryTriggers triggers) {
  RaycastHit ignored;
  return raycast(origin, direction, ignored, max_distance, layer_mask, triggers);
}

// Looks for a body on the object itself, not on its parents. The result tells whether one was
// moved; without one, the transform is set directly.
bool PhysicsWorld::teleport(SceneObject& object, Vec3 position, Quat rotation) {
  RigidBody* b = object.get_component<RigidBody>();
  if (!b) {
    object.transform().set_position_and_rotation(position, rotation);
    return false;
  }
  b->teleport(position, rotation, false);
  return true;
}

}  // namespace stv
