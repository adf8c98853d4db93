// The game's code in the vehicle package's hooks, on the package's test world: a real flight over its
// ramp, a vehicle on its roof, axle reports for the player's and another vehicle, impacts and damage.
#include <gtest/gtest.h>

#include "core/game_controller.hpp"
#include "core/game_state.hpp"
#include "core/save_data.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/aero_dynamics.hpp"
#include "platform/vehicles/axle.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_hooks.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "support/test_world.hpp"
#include "vehicle/player_stats.hpp"
#include "vehicle/stress_receiver.hpp"
#include "vehicle/vehicle_physics_hooks.hpp"

namespace {

constexpr float kStep = stv::Time::kFixedDeltaTime;

class GameHooks : public GameStateTest {
 protected:
  GameHooks() {
    install_vehicle_hooks(engine);
    engine.begin_build();
    gc = &engine.create_object("GameController").add_component<GameController>();
    gc->minAirTimeThreshold = 0.5f;
    world = stv::build_test_world(engine, {.ai_vehicles = 1});
    stats = &car().object().add_component<PlayerStats>();
    stats->Rigidbody1 = car().rigid_body();
    stats->Camera = world.camera;
    stats->camShake = true;
    stats->IsRayCasting = true;
    // Kept still, so the stress it receives stays readable.
    shake = &world.camera->object().add_component<StressReceiver>();
    shake->set_enabled(false);
    stats->StressReceiver1 = shake;
    engine.end_build();
    steps(50);              // settled on its wheels, after a drop that shook the camera
    gc->airTimeStart = -1;  // no flight yet
    shake->_trauma = 0;
  }

  stv::VehicleController& car() { return *world.player; }
  stv::VehicleController& rival() { return *world.ai[0]; }
  stv::AeroDynamics& aero() { return *car().object().get_component_in_children<stv::AeroDynamics>(); }
  stv::VehicleHooks& hooks() { return engine.service<stv::VehicleHooks>(); }
  void steps(int n) { frames(n, kStep); }
  template <class F>
  bool run_until(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      steps(1);
      if (done()) return true;
    }
    return false;
  }
  int coins() { return SaveData::Instance().Coins(); }

  stv::TestWorld world;
  GameController* gc = nullptr;
  PlayerStats* stats = nullptr;
  StressReceiver* shake = nullptr;
};

TEST_F(GameHooks, AFlightOverTheRampIsTimedPaidOnLandingAndShakesTheCameraOnce) {
  car().drive({1, 0, 0, 0, 0});
  ASSERT_TRUE(run_until([&] { return gc->isInAir; }, 1500));
  const float take_off = gc->airTimeStart;
  ASSERT_TRUE(run_until([&] { return car().grounded_wheels() == 0; }, 100));
  steps(1);
  EXPECT_TRUE(aero().Inair && aero().temp && aero().CameraShake);
  EXPECT_EQ(shake->_trauma, 0);
  ASSERT_TRUE(run_until([&] { return !gc->isInAir; }, 500));
  const float flown = static_cast<float>(engine.time().time) - take_off;
  ASSERT_GT(flown, 1.0f);  // the test world's ramp throws a fast vehicle well over a second
  EXPECT_EQ(coins(), static_cast<int>(flown) * 2);
  EXPECT_FALSE(gc->isCalculatingAirTime);
  steps(5);
  EXPECT_FALSE(aero().temp || aero().CameraShake);
  EXPECT_FLOAT_EQ(shake->_trauma, kShakeStress);
  EXPECT_EQ(world.camera->camera_mode, stv::ChaseCamera::kThirdPerson);
}

TEST_F(GameHooks, AVehicleLyingOnItsRoofNeverStartsAirTime) {
  engine.service<stv::VehicleManager>().transport({0, 1.5f, 10}, stv::Quat::euler(0, 30, 180), false);
  steps(60);  // fallen onto its roof, wheels in the air
  ASSERT_LT(car().speed(), 5);
  gc->airTimeStart = -1;
  gc->isInAir = false;
  for (int i = 0; i < 50; ++i) {  // before the package's own reset sets it upright
    steps(1);
    ASSERT_EQ(gc->airTimeStart, -1) << i;
    ASSERT_FALSE(gc->isInAir) << i;
  }
  EXPECT_TRUE(gc->VehicleUpsideDown);
  EXPECT_EQ(car().grounded_wheels(), 0);
}

TEST_F(GameHooks, AxleReportsMoveAirTimeForThePlayersVehicleOnly) {
  const stv::AxleWheels up{true, true, false, true, true, false};
  const stv::AxleWheels down{true, true, true, true, true, true};
  const std::vector<stv::Ref<stv::Axle>>& axles = car().axles();
  ASSERT_EQ(axles.size(), 2u);
  const float now = static_cast<float>(engine.time().time);

  // Another vehicle's flight is not the player's.
  hooks().axle_frame(*rival().axles()[0], up);
  EXPECT_FALSE(gc->isInAir);
  EXPECT_EQ(gc->airTimeStart, -1);

  // One axle up and the other down in the same frame: started and stopped at once.
  hooks().axle_frame(*axles[0], up);
  EXPECT_TRUE(gc->isInAir);
  hooks().axle_frame(*axles[1], down);
  EXPECT_FALSE(gc->isInAir);
  EXPECT_EQ(gc->airTimeStart, now);

  // A wheel that is missing or disabled keeps its axle out of the air; so does a frozen vehicle.
  const stv::AxleWheels one_wheel{true, true, false, false, false, false};
  const stv::AxleWheels disabled{true, false, false, true, true, false};
  gc->airTimeStart = -1;
  hooks().axle_frame(*axles[0], one_wheel);
  hooks().axle_frame(*axles[0], disabled);
  car().rigid_body()->set_kinematic(true);
  hooks().axle_frame(*axles[0], up);
  EXPECT_EQ(gc->airTimeStart, -1);
  EXPECT_FALSE(gc->isInAir);

  // Without a controller in the scene the reports go nowhere.
  car().rigid_body()->set_kinematic(false);
  engine.destroy(gc->object());
  steps(1);
  hooks().axle_frame(*axles[0], up);
  EXPECT_EQ(error_lines(), 0);
}

TEST_F(GameHooks, ImpactsFasterThanFiftyShakeTheChaseCamera) {
  stv::PhysicsWorld& physics = engine.service<stv::PhysicsWorld>();
  struct Case {
    float speed;
    int contacts;
    float trauma;
  } cases[] = {{60, 2, kShakeStress}, {40, 2, 0}, {50, 3, 0}, {50.5f, 1, kShakeStress}, {90, 0, 0}};
  for (const Case& c : cases) {
    shake->_trauma = 0;
    physics.deliver_collision(car().object(), *world.wall, c.speed, c.contacts);
    EXPECT_FLOAT_EQ(shake->_trauma, c.trauma) << c.speed;
  }
}

TEST_F(GameHooks, DamageGoesToTheDamageManagerAboveItsToleranceForThePlayersVehicle) {
  std::vector<float> hits;
  float last = 0;
  VehicleDamage& damage = engine.service<VehicleDamage>();
  damage.tolerance = [] { return 25.0f; };
  damage.got_hit = [&] { hits.push_back(last); };
  stv::PhysicsWorld& physics = engine.service<stv::PhysicsWorld>();
  for (float speed : {24.0f, 25.0f, 25.01f, 60.0f}) {
    last = speed;
    physics.deliver_collision(car().object(), *world.wall, speed, 1);
  }
  last = 80;
  physics.deliver_collision(rival().object(), *world.wall, 80, 1);
  EXPECT_EQ(hits, (std::vector<float>{25.01f, 60.0f}));
}

}  // namespace
