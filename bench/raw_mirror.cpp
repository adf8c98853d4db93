/*
 * Rebuilds an engine's physics world object by object in a separate Bullet world and steps it
 * there. The constructor clones the shapes, then copies native bodies with their drag and wheels,
 * and the remaining objects as plain collision objects. step() applies drag, updates each vehicle
 * through its WheelRays and runs one Bullet step. record_frame() appends wheel drives in body
 * order, and frame() reads them back in that same order before stepping, so the body list must not
 * change once recording has begun.
 */
#include "raw_mirror.hpp"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/physics/detail/ray_walk.hpp"
#include "platform/physics/detail/trigger_overlap.hpp"
#include "platform/physics/detail/world_impl.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"

namespace bench {

namespace {

btVector3 bt(stv::Vec3 v) {
  return {v.x, v.y, v.z};
}

// Closest hit that is neither the chassis nor a trigger.
struct WheelQuery : btCollisionWorld::ClosestRayResultCallback {
  WheelQuery(const btVector3& a, const btVector3& b, const btCollisionObject& self)
      : ClosestRayResultCallback(a, b), self_(self) {}
  // Replaces Bullet's group and mask test instead of adding to it, so collision filters play no
  // part in wheel rays.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != &self_ && !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  const btCollisionObject& self_;
};

// One per vehicle, since both the chassis to ignore and the gathered candidates belong to a single
// car.
class WheelRays : public btVehicleRaycaster {
 public:
  WheelRays(btDynamicsWorld& world, const btCollisionObject& chassis, Algorithms algorithms)
      : world_(world), chassis_(chassis), algorithms_(algorithms) {}
  // A null return tells btRaycastVehicle that the wheel is in the air. The fraction runs from 0 at
  // `from` to 1 at `to`, and the vehicle turns it into suspension length.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    WheelQuery query(from, to, chassis_);
    if (algorithms_ == Algorithms::Stock)
      world_.rayTest(from, to, query);
    else
      engine_ray(from, to, query);
    if (!query.hasHit()) return nullptr;
    result.m_hitPointInWorld = query.m_hitPointWorld;
    result.m_hitNormalInWorld = query.m_hitNormalWorld.normalized();
    result.m_distFraction = query.m_closestHitFraction;
    return const_cast<btCollisionObject*>(query.m_collisionObject);
  }
  // Set after construction because the vehicle's own constructor needs the raycaster first. The
  // Engine path reads it on each cast, so it must be set before the first update.
  btRaycastVehicle* vehicle = nullptr;

 private:
  // As the engine's wheel caster: the first wheel's cast gathers the candidates of every wheel's reach,
  // and each wheel's ray is cut against those with the slab test.
  void engine_ray(const btVector3& from, const btVector3& to, WheelQuery& query) {
    // A ray starting at wheel 0's hard point marks a new round of casts. btRaycastVehicle
    // refreshes the hard points of all wheels before it casts the first, so the box built here
    // uses current positions for the others too.
    if (vehicle->getNumWheels() > 0 && vehicle->getWheelInfo(0).m_raycastInfo.m_hardPointWS == from) {
      lo_ = from;
      hi_ = from;
      lo_.setMin(to);
      hi_.setMax(to);
      for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        const btWheelInfo& w = vehicle->getWheelInfo(i);
        const btVector3& source = w.m_raycastInfo.m_hardPointWS;
        // The same reach btRaycastVehicle casts: rest length 0.3 and radius 0.35 give a ray of
        // 0.65.
        const btVector3 target =
            source + w.m_raycastInfo.m_wheelDirectionWS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
        lo_.setMin(source);
        lo_.setMin(target);
        hi_.setMax(source);
        hi_.setMax(target);
      }
      stv::gather_candidates(*world_.getBroadphase(), lo_, hi_, query, candidates_);
    }
    auto within = [this](const btVector3& p) {
      return p.x() >= lo_.x() && p.y() >= lo_.y() && p.z() >= lo_.z() && p.x() <= hi_.x() &&
             p.y() <= hi_.y() && p.z() <= hi_.z();
    };
    // The candidates cover only the gathered box. A box is convex, so a ray with both ends inside
    // lies wholly inside; one that leaves it could hit something not gathered and goes to the
    // whole world instead.
    if (within(from) && within(to))
      stv::ray_test(candidates_, from, to, query);
    else
      stv::ray_test(world_, from, to, query);
  }

  btDynamicsWorld& world_;
  const btCollisionObject& chassis_;
  Algorithms algorithms_;
  // Kept from wheel 0's cast for the wheels after it, and refilled at the next round.
  std::vector<btCollisionObject*> candidates_;
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
};

// Holds the storage of one copied triangle mesh. Bullet's vertex array points into these vectors
// without copying, so they must not be resized afterwards and must live as long as the shape is
// used.
struct Mesh {
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<stv::SmallMesh> few;  // as the engine keeps it, for its ray cut
};

}  // namespace

// Bullet owns none of the shapes or objects handed to it, so they are held here. Members are
// destroyed in reverse order: the bodies and statics go before the shapes they point to, and the
// world goes before its solver, broadphase and dispatcher.
struct RawMirror::World {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<Mesh>> meshes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  struct Body {
    std::unique_ptr<btRigidBody> body;
    // Applied by step(); Bullet's own damping stays at its default of zero, so drag is not counted
    // twice.
    float drag = 0, angular_drag = 0;
    std::unique_ptr<WheelRays> rays;
    std::unique_ptr<btRaycastVehicle> vehicle;
    stv::SlotId owner;  // the engine's body it copies
  };
  std::vector<std::unique_ptr<Body>> bodies;
  std::vector<stv::WheelDrive> recording;  // frames of every vehicle's wheels, in body order
  // Zero until a frame with wheels is recorded, in which case frame() leaves the current drive
  // alone.
  size_t wheels_per_frame = 0;
  size_t next_frame = 0;
  // Frame time not yet stepped; below one step when frame() returns.
  float carry = 0;

  // Makes a new copy on each call, even of a shape that several objects share. `shapes` owns the
  // result, and the returned pointer stays valid as that vector grows because it holds pointers.
  btCollisionShape* clone(const btCollisionShape* s) {
    std::unique_ptr<btCollisionShape> made;
    switch (s->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        const auto* box = static_cast<const btBoxShape*>(s);
        // The constructor expects the margin to be included and subtracts it again. A half extent
        // of 1 with margin 0.04 is stored as a 0.96 core and still measures 1.
        made = std::make_unique<btBoxShape>(box->getHalfExtentsWithMargin());
        break;
      }
      case SPHERE_SHAPE_PROXYTYPE:
        made = std::make_unique<btSphereShape>(static_cast<const btSphereShape*>(s)->getRadius());
        break;
      case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* c = static_cast<const btCapsuleShape*>(s);
        // Bullet's constructors take the full distance between the cap centres: a half height of
        // 0.5 gives h = 1, and with radius 0.3 the capsule is 1.6 long.
        const float r = c->getRadius(), h = 2 * c->getHalfHeight();
        if (c->getUpAxis() == 0)
          made = std::make_unique<btCapsuleShapeX>(r, h);
        else if (c->getUpAxis() == 2)
          made = std::make_unique<btCapsuleShapeZ>(r, h);
        else
          made = std::make_unique<btCapsuleShape>(r, h);
        break;
      }
      case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
        const auto* tri = static_cast<const btBvhTriangleMeshShape*>(s);
        // Takes the source to be a single part with btVector3 vertices and int indices. Only part
        // 0 is read, using its byte strides; another layout would be misread.
        const auto* source = static_cast<const btTriangleIndexVertexArray*>(tri->getMeshInterface());
        const btIndexedMesh& part = source->getIndexedMeshArray()[0];
        auto mesh = std::make_unique<Mesh>();
        for (int v = 0; v < part.m_numVertices; ++v)
          mesh->vertices.push_back(*reinterpret_cast<const btVector3*>(
              part.m_vertexBase + static_cast<size_t>(v) * part.m_vertexStride));
        for (int t = 0; t < part.m_numTriangles; ++t)
          for (int k = 0; k < 3; ++k)
            mesh->indices.push_back(reinterpret_cast<const int*>(
                part.m_triangleIndexBase + static_cast<size_t>(t) * part.m_triangleIndexStride)[k]);
        mesh->array = std::make_unique<btTriangleIndexVertexArray>(
            part.m_numTriangles, mesh->indices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(mesh->vertices.size()), &mesh->vertices[0][0],
            static_cast<int>(sizeof(btVector3)));
        // The constructor builds the bounding tree from the triangles, so the vectors must already
        // be filled.
        auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
        stv::keep_small_mesh(*shape, mesh->few);
        made = std::move(shape);
        meshes.push_back(std::move(mesh));
        break;
      }
      case COMPOUND_SHAPE_PROXYTYPE: {
        const auto* c = static_cast<const btCompoundShape*>(s);
        auto compound = std::make_unique<btCompoundShape>(false);
        // Children are cloned first and land in `shapes` ahead of their compound, which does not
        // own them.
        for (int i = 0; i < c->getNumChildShapes(); ++i)
          compound->addChildShape(c->getChildTransform(i), clone(c->getChildShape(i)));
        made = std::move(compound);
        break;
      }
      default:
        throw std::runtime_error("the raw mirror cannot copy shape type " +
                                 std::to_string(s->getShapeType()));
    }
    // The constructors above start from Bullet's default margin, so the source's is copied over
    // for each type.
    made->setMargin(s->getMargin());
    shapes.push_back(std::move(made));
    return shapes.back().get();
  }
};

RawMirror::RawMirror(stv::Engine& engine, Algorithms algorithms) : world_(std::make_unique<World>()) {
  stv::PhysicsWorld::Impl& source = engine.service<stv::PhysicsWorld>().impl();
  source.sync();  // what the next step would see
  World& w = *world_;
  if (algorithms == Algorithms::Engine)
    w.dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                             &stv::box_pair_algorithms());
  // addRigidBody() hands the world's gravity to bodies it adds, so this comes before the loop.
  w.world.setGravity(source.world.getGravity());
  // Only active objects get their bounds refreshed in a step; resting statics keep the bounds
  // computed when they were added.
  w.world.setForceUpdateAllAabbs(false);
  const btCollisionObjectArray& objects = source.world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject& o = *objects[i];
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    const int group = proxy->m_collisionFilterGroup, mask = proxy->m_collisionFilterMask;
    btCollisionShape* shape = w.clone(o.getCollisionShape());
    if (const btRigidBody* b = btRigidBody::upcast(&o); b && stv::kind_of(o) == stv::kNativeBody) {
      auto copy = std::make_unique<World::Body>();
      // Bullet keeps the inverse: 0.001 becomes 1000, while 0 stays 0 and marks a body that forces
      // do not move.
      const float mass = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, b->getLocalInertia());
      info.m_friction = b->getFriction();
      info.m_restitution = b->getRestitution();
      info.m_linearSleepingThreshold = b->getLinearSleepingThreshold();
      info.m_angularSleepingThreshold = b->getAngularSleepingThreshold();
      info.m_startWorldTransform = b->getWorldTransform();
      copy->body = std::make_unique<btRigidBody>(info);
      btRigidBody& r = *copy->body;
      // Flags go in before the body is added, because addRigidBody() looks at them to sort out
      // static bodies and those exempt from world gravity.
      r.setCollisionFlags(b->getCollisionFlags());
      r.setFlags(b->getFlags());
      r.setLinearFactor(b->getLinearFactor());
      r.setAngularFactor(b->getAngularFactor());
      r.setLinearVelocity(b->getLinearVelocity());
      r.setAngularVelocity(b->getAngularVelocity());
      w.world.addRigidBody(&r, group, mask);
      // After addRigidBody(), which would otherwise overwrite a gravity of the body's own.
      r.setGravity(b->getGravity());
      // Forced, since the plain setter refuses to leave the states that disable sleeping or
      // simulation.
      r.forceActivationState(b->getActivationState());
      // Drag and wheel setup are read from the component, as the Bullet body does not hold them.
      const auto* owner = static_cast<const stv::RigidBody*>(engine.resolve_component(stv::owner_of(o)));
      if (!owner) throw std::runtime_error("the raw mirror found a body without its component");
      copy->owner = stv::owner_of(o);
      copy->drag = owner->drag;
      copy->angular_drag = owner->angular_drag;
      if (owner->wheel_count() > 0) {
        copy->rays = std::make_unique<WheelRays>(w.world, r, algorithms);
        copy->vehicle =
            std::make_unique<btRaycastVehicle>(btRaycastVehicle::btVehicleTuning(), &r, copy->rays.get());
        copy->rays->vehicle = copy->vehicle.get();
        // Right is x, up is y and forward is z.
        copy->vehicle->setCoordinateSystem(0, 1, 2);
        for (int k = 0; k < owner->wheel_count(); ++k) {
          const stv::WheelSetup s = owner->wheel_setup(k);
          btRaycastVehicle::btVehicleTuning t;
          t.m_suspensionStiffness = s.stiffness;
          t.m_suspensionCompression = s.damping_compression;
          t.m_suspensionDamping = s.damping_relaxation;
          // Bullet wants centimetres: a travel of 0.2 m becomes 20.
          t.m_maxSuspensionTravelCm = s.max_travel * 100.0f;
          t.m_frictionSlip = s.friction_slip;
          t.m_maxSuspensionForce = s.max_suspension_force;
          // A Bullet body's origin is its centre of mass, so the connection point is shifted:
          // height 0.3 with the centre at 0.5 becomes -0.2.
          btWheelInfo& wi =
              copy->vehicle->addWheel(bt(s.connection - owner->center_of_mass()), btVector3(0, -1, 0),
                                      btVector3(-1, 0, 0), s.rest_length, s.radius, t, s.front);
          wi.m_rollInfluence = s.roll_influence;
          const stv::WheelDrive d = owner->wheel_drive(k);
          copy->vehicle->applyEngineForce(d.engine_force, k);
          copy->vehicle->setBrake(d.brake, k);
          copy->vehicle->setSteeringValue(d.steering_deg * stv::kDeg2Rad, k);
        }
      }
      w.bodies.push_back(std::move(copy));
    } else {
      // Triggers and other objects that are not native bodies land here, keeping their flags, so a
      // trigger still gives no contact response.
      auto copy = std::make_unique<btCollisionObject>();
      copy->setCollisionShape(shape);
      copy->setWorldTransform(o.getWorldTransform());
      copy->setCollisionFlags(o.getCollisionFlags());
      copy->setFriction(o.getFriction());
      w.world.addCollisionObject(copy.get(), group, mask);
      copy->forceActivationState(o.getActivationState());
      w.statics.push_back(std::move(copy));
    }
  }
  if (w.world.getNumCollisionObjects() != objects.size())
    throw std::runtime_error("the raw mirror holds " + std::to_string(w.world.getNumCollisionObjects()) +
                             " objects, the engine's world " + std::to_string(objects.size()));
}

// Objects leave the world while both still exist. Vehicles were not registered with it, so they
// need no removal.
RawMirror::~RawMirror() {
  World& w = *world_;
  for (auto& b : w.bodies) w.world.removeRigidBody(b->body.get());
  for (auto& o : w.statics) w.world.removeCollisionObject(o.get());
}

void RawMirror::step(float dt) {
  World& w = *world_;
  for (auto& b : w.bodies) {
    btRigidBody& r = *b->body;
    if (!r.isStaticOrKinematicObject() && r.isActive()) {
      // Dividing by 1 + drag * dt cannot reverse the motion however large the drag. Drag 0.5 at dt
      // 0.02 scales the velocity by 1 / 1.01, about 0.990.
      if (b->drag > 0) r.setLinearVelocity(r.getLinearVelocity() * (1.0f / (1.0f + b->drag * dt)));
      if (b->angular_drag > 0)
        r.setAngularVelocity(r.getAngularVelocity() * (1.0f / (1.0f + b->angular_drag * dt)));
    }
    // Called by hand because the vehicle is not added to the world as an action. Its suspension
    // and tyre impulses are in the velocities before the solver runs.
    if (b->vehicle) b->vehicle->updateVehicle(dt);
  }
  // Zero substeps makes Bullet take one step of exactly dt, bypassing its own accumulator.
  w.world.stepSimulation(dt, 0);
}

void RawMirror::record_frame(stv::Engine& engine) {
  World& w = *world_;
  size_t wheels = 0;
  for (const auto& b : w.bodies) {
    if (!b->vehicle) continue;
    const auto* owner = static_cast<const stv::RigidBody*>(engine.resolve_component(b->owner));
    for (int k = 0; k < b->vehicle->getNumWheels(); ++k)
      w.recording.push_back(owner ? owner->wheel_drive(k) : stv::WheelDrive{});
    wheels += static_cast<size_t>(b->vehicle->getNumWheels());
  }
  w.wheels_per_frame = wheels;
}

int RawMirror::recorded_frames() const {
  const World& w = *world_;
  return w.wheels_per_frame ? static_cast<int>(w.recording.size() / w.wheels_per_frame) : 0;
}

void RawMirror::frame(float frame_dt, float step_dt) {
  World& w = *world_;
  if (w.wheels_per_frame) {
    // Frames lie end to end: with 20 wheels, frame 3 starts at entry 60.
    const stv::WheelDrive* d = &w.recording[w.next_frame * w.wheels_per_frame];
    for (auto& b : w.bodies) {
      if (!b->vehicle) continue;
      for (int k = 0; k < b->vehicle->getNumWheels(); ++k, ++d) {
        b->vehicle->applyEngineForce(d->engine_force, k);
        b->vehicle->setBrake(d->brake, k);
        b->vehicle->setSteeringValue(d->steering_deg * stv::kDeg2Rad, k);
      }
    }
    w.next_frame = (w.next_frame + 1) % static_cast<size_t>(recorded_frames());
  }
  w.carry += frame_dt;
  // With frames of 1/60 s and steps of 0.02 s, the first frame runs no step and the second runs
  // one, leaving about 0.013 s. step_dt must be above zero or the loop does not end.
  while (w.carry >= step_dt) {
    w.carry -= step_dt;
    step(step_dt);
  }
}

int RawMirror::vehicles() const {
  int n = 0;
  for (const auto& b : world_->bodies) n += b->vehicle != nullptr;
  return n;
}

int RawMirror::wheels() const {
  int n = 0;
  for (const auto& b : world_->bodies)
    if (b->vehicle) n += b->vehicle->getNumWheels();
  return n;
}

// Reads the flags left by the latest vehicle update, so it gives 0 before the first step().
int RawMirror::wheels_in_contact() const {
  int n = 0;
  for (const auto& b : world_->bodies)
    if (b->vehicle)
      for (int k = 0; k < b->vehicle->getNumWheels(); ++k)
        n += b->vehicle->getWheelInfo(k).m_raycastInfo.m_isInContact;
  return n;
}

float RawMirror::mean_vehicle_speed() const {
  float sum = 0;
  int n = 0;
  for (const auto& b : world_->bodies)
    if (b->vehicle) {
      sum += b->body->getLinearVelocity().length();
      ++n;
    }
  // Without vehicles the mean is 0 rather than a division by zero.
  return n ? sum / static_cast<float>(n) : 0;
}

int RawMirror::bodies() const {
  return static_cast<int>(world_->bodies.size());
}

int RawMirror::objects() const {
  return world_->world.getNumCollisionObjects();
}

}  // namespace bench
