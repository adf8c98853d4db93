// The physics step of a driving world (one player vehicle, four AI vehicles, 200 static colliders, 50
// trigger volumes, the game's vehicle hooks) against the same bodies copied into bare Bullet, both
// driving the same circles.
#include <cmath>
#include <memory>
#include <string>

#include "core/game_controller.hpp"
#include "core/game_prefs.hpp"
#include "harness.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/vehicles/ai_driver.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "raw_mirror.hpp"
#include "scenes/game_types.hpp"
#include "support/simulated_engine.hpp"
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

struct EngineWorld {
  stv::Log store_log;
  stv::PrefStore store{store_log};       // outlives the engine that commits to it
  test_support::SimulatedEngine engine;  // the platform services, as a game session provides them
  stv::TestWorld world;

  EngineWorld() {
    register_game_types();
    use_prefs(store);
    // The game's hooks run in every vehicle's steps and frames, as in the Gameplay scene: a controller
    // hears the player's air time, and the player's vehicle carries the game's per-vehicle data.
    install_vehicle_hooks(engine);
    engine.create_object("GameController").add_component<GameController>();
    world = stv::build_test_world(engine, bench_world());
    PlayerStats& stats = world.player->object().add_component<PlayerStats>();
    stats.Rigidbody1 = world.player->rigid_body();
    stats.camShake = true;
    stats.IsRayCasting = true;
    // Every vehicle drives the same circles; the AI drivers stay on board with no route.
    world.player->drive(kCircling);
    for (const auto& ai : world.ai) {
      ai->object().get_component<stv::AIDriver>()->waypoints.clear();
      ai->drive(kCircling);
    }
    steps(kWarmUp);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kStep);
  }
  std::vector<stv::VehicleController*> vehicles() const {
    std::vector<stv::VehicleController*> out{world.player.get()};
    for (const auto& ai : world.ai) out.push_back(ai.get());
    return out;
  }
  int wheels_in_contact() const {
    int n = 0;
    for (auto* v : vehicles()) n += v->grounded_wheels();
    return n;
  }
  float mean_speed() const {
    float sum = 0;
    for (auto* v : vehicles()) sum += v->rigid_body()->velocity().magnitude();
    return sum / static_cast<float>(vehicles().size());
  }
};

// One item is one frame of one physics step: the components' fixed updates, the step, the events, the
// frame's updates.
bench::Setup engine_step() {
  return [] {
    auto w = std::make_shared<EngineWorld>();
    bench::require(w->wheels_in_contact() == 20, "engine world: " + std::to_string(w->wheels_in_contact()) +
                                                     " of 20 wheels on the ground after warm-up");
    return bench::Batch([w](int64_t n) { w->steps(static_cast<int>(n)); });
  };
}

// The copy is taken after the same warm-up; both then run on side by side for a while and must agree.
bench::Setup raw_step(bench::Algorithms algorithms) {
  return [algorithms] {
    std::shared_ptr<bench::RawMirror> raw;
    {
      EngineWorld w;
      raw = std::make_shared<bench::RawMirror>(w.engine, algorithms);
      w.steps(kWarmUp);
      for (int i = 0; i < kWarmUp; ++i) raw->step(kStep);
      bench::require(raw->vehicles() == 5 && raw->wheels_in_contact() == 20 && w.wheels_in_contact() == 20,
                     "wheels on the ground: raw " + std::to_string(raw->wheels_in_contact()) + ", engine " +
                         std::to_string(w.wheels_in_contact()) + ", of 20");
      const float a = w.mean_speed(), b = raw->mean_vehicle_speed();
      bench::require(
          std::fabs(a - b) <= 0.05f * std::max(a, b),
          "mean speeds differ: engine " + std::to_string(a) + " m/s, raw " + std::to_string(b) + " m/s");
    }
    return bench::Batch([raw](int64_t n) {
      for (int64_t i = 0; i < n; ++i) raw->step(kStep);
    });
  };
}

STV_BENCH_REGISTER(bench::ratio("physics step vs the same bodies in raw Bullet", engine_step(),
                                raw_step(bench::Algorithms::Stock), 1.2))
// The same, with the raw side given the engine's slab rays and trigger overlap test: what the engine
// costs around the same algorithms.
STV_BENCH_REGISTER(bench::ratio("physics step vs the same bodies in raw Bullet with the engine's algorithms",
                                engine_step(), raw_step(bench::Algorithms::Engine), 1.2))
// Simulated seconds per wall second: one step's 20 ms of game time over the time a step takes.
STV_BENCH_REGISTER(bench::real_time("physics world simulated seconds per wall second", engine_step(),
                                    kStep * 1e9, 0))

}  // namespace
