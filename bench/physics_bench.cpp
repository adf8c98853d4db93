// The physics step of a driving world (one player vehicle, four AI vehicles, 200 static colliders, 50
// trigger volumes, the game's vehicle hooks) against raw Bullet stepping the same bodies, built directly
// with the same settings.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "core/game_controller.hpp"
#include "core/game_prefs.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/vehicles/ai_driver.hpp"
#include "platform/vehicles/vehicle_builder.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/wheel.hpp"
#include "ratio.hpp"
#include "scenes/game_types.hpp"
#include "support/test_world.hpp"
#include "vehicle/player_stats.hpp"
#include "vehicle/vehicle_physics_hooks.hpp"

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmUp = 100;
const stv::DriveInputs kCircling{0.5f, 0, 0.4f, 0, 0};

// Ground, wall and ramp are three of the static colliders; water, checkpoint and finish three of the
// triggers.
stv::TestWorldOptions bench_world() {
  stv::TestWorldOptions o;
  o.ai_vehicles = 4;
  o.extra_static = 197;
  o.extra_triggers = 47;
  return o;
}

btVector3 bt(stv::Vec3 v) {
  return {v.x, v.y, v.z};
}

// The same bodies in a bare Bullet world: sleeping statics, contact-free triggers, raycast vehicles.
class RawWorld {
 public:
  RawWorld() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);
    const stv::TestWorldLayout layout = stv::test_world_layout(bench_world());
    for (const stv::TestBox& b : layout.boxes) {
      add_static(std::make_unique<btBoxShape>(bt(b.size * 0.5f)), b.center, b.trigger);
    }
    for (stv::Vec3 v : layout.ramp_vertices) ramp_vertices_.push_back(bt(v));
    ramp_indices_ = layout.ramp_triangles;
    ramp_mesh_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(ramp_indices_.size() / 3), ramp_indices_.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(ramp_vertices_.size()), &ramp_vertices_[0][0], static_cast<int>(sizeof(btVector3)));
    add_static(std::make_unique<btBvhTriangleMeshShape>(ramp_mesh_.get(), true), layout.ramp_position, false);
    for (stv::Vec3 spawn : layout.spawns) add_car(spawn);
  }
  ~RawWorld() {
    for (auto& c : cars_) {
      world_.removeAction(c->vehicle.get());
      world_.removeRigidBody(c->body.get());
    }
    for (auto& o : statics_) world_.removeCollisionObject(o.get());
  }

  void step() {
    for (auto& c : cars_) {
      for (int w = 0; w < c->vehicle->getNumWheels(); ++w) {
        const bool front = w < 2;
        c->vehicle->applyEngineForce(front ? 0.0f : kCircling.throttle * 8000.0f / 2, w);
        c->vehicle->setSteeringValue(front ? kCircling.steer * 35.0f * stv::kDeg2Rad : 0.0f, w);
        c->vehicle->setBrake(0, w);
      }
    }
    world_.stepSimulation(kStep, 0);
  }

 private:
  struct Car {
    btCompoundShape compound{false};
    btBoxShape chassis{btVector3(0.9f, 0.4f, 2.1f)};
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
  };

  void add_static(std::unique_ptr<btCollisionShape> shape, stv::Vec3 at, bool trigger) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(at)));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    world_.addCollisionObject(o.get(), trigger ? 4 : 2, 1 | 8);
    o->forceActivationState(ISLAND_SLEEPING);
    shapes_.push_back(std::move(shape));
    statics_.push_back(std::move(o));
  }

  void add_car(stv::Vec3 spawn) {
    const stv::VehicleBlueprint bp;
    const stv::Wheel wheel;
    auto c = std::make_unique<Car>();
    c->compound.addChildShape(
        btTransform(btQuaternion::getIdentity(), bt(bp.chassis_center - bp.center_of_mass)), &c->chassis);
    btVector3 inertia;
    c->compound.calculateLocalInertia(bp.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(bp.mass, nullptr, &c->compound, inertia);
    c->body = std::make_unique<btRigidBody>(info);
    c->body->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(spawn + bp.center_of_mass)));
    c->body->setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(c->body.get(), 1, 1 | 2 | 4 | 8);
    c->raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world_);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = wheel.spring;
    tuning.m_suspensionCompression = wheel.damper;
    tuning.m_suspensionDamping = wheel.rebound_damper;
    tuning.m_maxSuspensionTravelCm = wheel.suspension_distance * 100;
    tuning.m_frictionSlip = 2.4f;
    tuning.m_maxSuspensionForce = 60000;
    c->vehicle = std::make_unique<btRaycastVehicle>(tuning, c->body.get(), c->raycaster.get());
    c->vehicle->setCoordinateSystem(0, 1, 2);
    const float x = bp.track / 2, z = bp.wheelbase / 2;
    for (stv::Vec3 at : {stv::Vec3{-x, bp.wheel_height, z},
                         {x, bp.wheel_height, z},
                         {-x, bp.wheel_height, -z},
                         {x, bp.wheel_height, -z}}) {
      btWheelInfo& w =
          c->vehicle->addWheel(bt(at - bp.center_of_mass), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                               wheel.rest_length, wheel.radius, tuning, at.z > 0);
      w.m_rollInfluence = 0.1f;
    }
    world_.addAction(c->vehicle.get());
    cars_.push_back(std::move(c));
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<btVector3> ramp_vertices_;
  std::vector<int> ramp_indices_;
  std::unique_ptr<btTriangleIndexVertexArray> ramp_mesh_;
  std::vector<std::unique_ptr<Car>> cars_;
};

// One frame of one physics step: the components' fixed updates, the step, the events, the frame's updates.
void BM_PhysicsWorldStep(benchmark::State& state) {
  register_game_types();
  stv::Log store_log;
  stv::PrefStore store{store_log};
  stv::Engine engine;
  use_prefs(store);
  // The game's hooks run in every vehicle's steps and frames, as in the Gameplay scene: a controller
  // hears the player's air time, and the player's vehicle carries the game's per-vehicle data.
  install_vehicle_hooks(engine);
  engine.create_object("GameController").add_component<GameController>();
  stv::TestWorld world = stv::build_test_world(engine, bench_world());
  PlayerStats& stats = world.player->object().add_component<PlayerStats>();
  stats.Rigidbody1 = world.player->rigid_body();
  stats.camShake = true;
  stats.IsRayCasting = true;
  // Every vehicle drives the same circles as in the raw world; the AI drivers stay on board with no route.
  world.player->drive(kCircling);
  for (const auto& ai : world.ai) {
    ai->object().get_component<stv::AIDriver>()->waypoints.clear();
    ai->drive(kCircling);
  }
  for (int i = 0; i < kWarmUp; ++i) engine.frame(kStep);
  for (auto _ : state) engine.frame(kStep);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsWorldStep);

void BM_RawBulletStep(benchmark::State& state) {
  RawWorld world;
  for (int i = 0; i < kWarmUp; ++i) world.step();
  for (auto _ : state) world.step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawBulletStep);

STV_RATIO("physics_step_vs_raw_bullet", "BM_PhysicsWorldStep", "BM_RawBulletStep", 1.2)
// Simulated seconds per wall second: one step's 20 ms of game time over the time a step takes.
STV_RATIO("physics_simulated_seconds_per_wall_second", "", "BM_PhysicsWorldStep", 0, kStep * 1e9)

}  // namespace
