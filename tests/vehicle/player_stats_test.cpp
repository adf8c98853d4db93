#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/aero_dynamics.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_hooks.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "support/engine_fixture.hpp"
#include "support/test_world.hpp"
#include "vehicle/player_stats.hpp"
#include "vehicle/renderer_materials.hpp"

namespace {

using stv::Vec3;

// Angle in degrees between the vehicle's up and the world's up. Heading does not affect it: a
// vehicle rolled by 40 gives 40 whichever way it faces.
float tilt_from_upright(const stv::Transform& t) {
  return stv::angle(t.up(), Vec3::up());
}

// The members initialize one another, so their order of declaration matters: the world comes
// first, the car is taken from it, and stats, aero and probe hang on the car.
class PlayerStatsTest : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  stv::TestWorld world = stv::build_test_world(engine);
  stv::VehicleController& car = *world.player;
  PlayerStats& stats = car.object().add_component<PlayerStats>();
  stv::AeroDynamics& aero = *car.object().get_component_in_children<stv::AeroDynamics>();
  stv::SceneObject& probe = engine.create_object("Point1Z", &car.object());

  void SetUp() override {
    stats.Point1Z = probe;
    stats.Rigidbody1 = car.rigid_body();
    stats.Camera = world.camera;
    stats.IsRayCasting = true;
    stats.camShake = true;
    stats.temp = 3.5f;
    stats.TimeForRot = 2.0f;
    // What the aerodynamics hook does for these behaviours: no wheel on the ground means in the air and the
    // probe runs; on the ground the drag comes back.
    engine.service<stv::VehicleHooks>().aero_step = [this](stv::AeroDynamics& a) {
      // The hook belongs to the engine, not to one vehicle, so another vehicle's aerodynamics must
      // not drive these stats.
      if (&a != &aero) return;
      // One wheel on the ground is enough to count as grounded; only with all of them off does the
      // levelling run.
      a.isGrounded = a.GroundHit = car.grounded_wheels() > 0;
      a.Inair = !a.isGrounded;
      if (a.Inair)
        stats.ApplyDownForce();
      else
        car.rigid_body()->drag = stats.currentDrag;
    };
    steps(20);
  }
  // Each frame lasts one fixed step of 0.02 s, so the counts in the tests are physics steps: 50 of
  // them are one second.
  void steps(int n) { frames(n, stv::Time::kFixedDeltaTime); }
  // Holds the vehicle tilted in the air at this height, with nothing but the levelling turning it.
  void hang_tilted(float height) {
    // Without gravity the vehicle stays at the given height, so the probe's distance holds still
    // while the tilt is measured.
    car.rigid_body()->set_use_gravity(false);
    car.rigid_body()->angular_drag = 0;
    engine.service<stv::VehicleManager>().transport({0, height, 10}, stv::Quat::euler(0, 0, 40), false);
  }
};

TEST_F(PlayerStatsTest, StartRegistersTheInstanceAndKeepsTheBodysDrag) {
  EXPECT_EQ(PlayerStats::Instance.get(), &stats);
  EXPECT_FLOAT_EQ(stats.currentDrag, 0.05f);
  PlayerStats& later = engine.create_object("Other").add_component<PlayerStats>();
  steps(1);
  EXPECT_EQ(PlayerStats::Instance.get(), &later);
}

TEST_F(PlayerStatsTest, InTheAirOverGroundTheVehicleLevelsWithTheLevellingDrag) {
  hang_tilted(50);
  steps(2);  // the wheels find no ground in the first step, the hook hears of it in the second
  ASSERT_TRUE(aero.Inair);
  ASSERT_TRUE(stats.GroundHit);
  EXPECT_NEAR(stats.Point1ZRay.distance, 50, 0.1f);
  EXPECT_EQ(stats.Point1ZRay.object.get(), world.ground.get());
  const float before = tilt_from_upright(car.transform());
  steps(1);
  // One step turns TimeForRot x 0.02 of the way toward the ground's normal.
  EXPECT_NEAR(tilt_from_upright(car.transform()), before * (1 - 2.0f * 0.02f), 0.05f);
  // Each step leaves 0.96 of the tilt, and 0.96 to the power of 100 is about 0.017, so even a tilt
  // of 40 degrees falls to about 0.7.
  steps(100);
  EXPECT_LT(tilt_from_upright(car.transform()), 1);
  // 3.5 is `stats.temp` from SetUp: while levelling, the body carries that drag in place of its
  // own 0.05.
  EXPECT_FLOAT_EQ(car.rigid_body()->drag, 3.5f);
}

TEST_F(PlayerStatsTest, WithoutGroundWithin500TheVehicleDoesNotLevel) {
  hang_tilted(520);
  steps(50);
  EXPECT_TRUE(aero.Inair);
  // Two flags with the same name: the one in stats tells whether the probe's ray found ground, the
  // one in aero is set by the hook from the wheels. In the test at height 50 the first is true
  // while the vehicle is in the air.
  EXPECT_FALSE(stats.GroundHit);
  EXPECT_FALSE(aero.GroundHit);
  EXPECT_NEAR(tilt_from_upright(car.transform()), 40, 0.01f);
  EXPECT_FLOAT_EQ(car.rigid_body()->drag, 0.05f);
}

TEST_F(PlayerStatsTest, NoLevellingWhileNotRayCastingOrOnTheGround) {
  stats.IsRayCasting = false;
  hang_tilted(50);
  steps(20);
  // The probe still finds the ground with IsRayCasting off; what the flag holds back is the
  // turning.
  EXPECT_TRUE(stats.GroundHit);
  EXPECT_NEAR(tilt_from_upright(car.transform()), 40, 0.01f);
  // On the ground the hook reports grounded: no levelling either, whatever the flags.
  stats.IsRayCasting = true;
  // Gravity was switched off by hang_tilted. Without it the vehicle would hover at height 2 and
  // never come to rest on its wheels.
  car.rigid_body()->set_use_gravity(true);
  engine.service<stv::VehicleManager>().transport({0, 2, 10}, stv::Quat::identity(), false);
  steps(200);
  EXPECT_FALSE(aero.Inair);
  EXPECT_FLOAT_EQ(car.rigid_body()->drag, 0.05f);
}

// On its roof (or its side) on the ground no wheel touches, so the hook reports it in the air; turning it
// there pushed it into the ground, and the ground pushing back rolled it along the ground at a walking pace
// for good, paying air time as it went.
TEST_F(PlayerStatsTest, AVehicleLyingOnItsRoofIsNotLevelledIntoTheGround) {
  aero.auto_reset = false;  // the package's own reset would right it after a while
  // Set down on its roof (its box 0.8 deep, 0.6 above the origin), as a roll-over leaves it.
  engine.service<stv::VehicleManager>().transport({0, 1.02f, 10}, stv::Quat::euler(0, 30, 180), false);
  steps(10);
  ASSERT_TRUE(aero.Inair);
  ASSERT_TRUE(stats.GroundHit);
  const Vec3 lying = car.transform().position();
  steps(150);
  EXPECT_LT(stv::distance(lying, car.transform().position()), 0.05f);
  EXPECT_GT(tilt_from_upright(car.transform()), 179);
  EXPECT_LT(car.rigid_body()->angular_velocity().magnitude(), 0.01f);
}

TEST_F(PlayerStatsTest, ResetCarSetsTheVehicleUprightKeepingItsHeadingThreeUnitsHigher) {
  struct Case {
    Vec3 euler;
  } cases[] = {{{0, 0, 90}}, {{0, 90, 270}}, {{180, 30, 0}}, {{20, 200, 170}}, {{0, 0, 0}}};
  for (const Case& c : cases) {
    const Vec3 at{5, 0.8f, 20};
    car.transform().set_position_and_rotation(at, stv::Quat::euler(c.euler));
    // Read back from the transform and not taken from the case, since a rotation can return as a
    // different but equal set of angles, above all for the cases that are upside down.
    const float heading = car.transform().euler_angles().y;
    stats.ResetCar();
    // Only the height changes: {5, 0.8, 20} becomes {5, 3.8, 20}.
    EXPECT_NEAR(distance(car.transform().position(), at + Vec3{0, 3, 0}), 0, 1e-4f);
    EXPECT_NEAR(stv::angle(car.transform().rotation(), stv::Quat::euler(0, heading, 0)), 0, 1e-2f);
    EXPECT_NEAR(tilt_from_upright(car.transform()), 0, 1e-2f);
  }
  // The vehicle reset is the package's active player vehicle, not necessarily the one carrying these stats.
  engine.service<stv::VehicleManager>().deregister_player();
  // With no player vehicle registered the position must not change at all, hence the exact
  // comparison.
  const Vec3 before = car.transform().position();
  stats.ResetCar();
  EXPECT_EQ(car.transform().position(), before);
}

TEST_F(PlayerStatsTest, BothCameraSwitchesSelectTheThirdPersonView) {
  // Each switch starts from a view other than the third-person one, so the expected mode cannot be
  // left over from before.
  world.camera->set_mode(stv::ChaseCamera::kTop);
  stats.SwitchCamtoCinematic();
  EXPECT_EQ(world.camera->camera_mode, stv::ChaseCamera::kThirdPerson);
  world.camera->set_mode(stv::ChaseCamera::kCinematic);
  stats.SwitchCameratoTPS();
  EXPECT_EQ(world.camera->camera_mode, stv::ChaseCamera::kThirdPerson);
  stats.Camera.reset();
  stats.SwitchCamtoCinematic();  // no camera: nothing to do
}

TEST_F(PlayerStatsTest, BrakeLightsChangeOnlyTheBrakeLightMaterialsEmission) {
  auto& body = engine.create_object("Body", &car.object()).add_component<RendererMaterials>();
  // A glow that is neither black nor white, so a brake light colour written to the wrong material
  // would show.
  const stv::Color paint_glow{0.2f, 0.1f, 0, 1};
  body.materials = {{"Paint", {{"_EmissionColor", paint_glow}, {"_Color", stv::Color::red()}}},
                    {"BrakeLight", {{"_EmissionColor", {0, 0, 0, 1}}, {"_Color", stv::Color::red()}}},
                    {"Glass", {}}};
  stats.myBody = body;
  stats.BrakLightIndex = 1;
  // Covers the neighbours on both sides of the brake light and its own `_Color`. Glass starts with
  // no colours, and its empty map shows that none was added.
  const auto untouched = [&] {
    EXPECT_EQ(body.materials[0].get_color("_EmissionColor"), paint_glow);
    EXPECT_EQ(body.materials[0].get_color("_Color"), stv::Color::red());
    EXPECT_EQ(body.materials[1].get_color("_Color"), stv::Color::red());
    EXPECT_TRUE(body.materials[2].colors.empty());
  };
  stats.OnBrakeDown();
  EXPECT_EQ(body.materials[1].get_color("_EmissionColor"), (stv::Color{1, 1, 1, 1}));
  untouched();
  stats.OnBrakeUp();
  EXPECT_EQ(body.materials[1].get_color("_EmissionColor"), (stv::Color{0, 0, 0, 1}));
  untouched();
  // One past the last of three materials, whose indexes are 0 to 2. The call is expected to log a
  // line and leave the colours alone.
  stats.BrakLightIndex = 3;
  stats.OnBrakeDown();
  EXPECT_EQ(engine.log().count("Renderer 'Player/Body' has no material 3 (it has 3)."), 1);
  untouched();
}

}  // namespace
