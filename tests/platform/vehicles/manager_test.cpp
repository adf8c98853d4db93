/*
 * Checks how the vehicle manager tracks the player's vehicle and applies presets, teleports and
 * view changes to it, and how the chase camera and dashboard follow that vehicle. The tests act
 * through the manager, run frames where a component needs them, and read the result from the car,
 * the camera or the gauge. A second vehicle is built where the player has to change vehicles.
 */
#include "platform/ui/image.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "platform/vehicles/vehicle_builder.hpp"
#include "platform/vehicles/vehicle_dashboard.hpp"
#include "vehicle_fixture.hpp"

namespace vehicles_test {
namespace {

class ManagerTest : public VehicleTest {
 protected:
  stv::VehicleManager& manager() { return engine.service<stv::VehicleManager>(); }
  stv::ChaseCamera& camera() { return *world.camera; }
};

TEST_F(ManagerTest, PlayerVehicleIsRegisteredAndDeregistered) {
  EXPECT_EQ(manager().active_player(), &car());
  manager().deregister_player();
  EXPECT_EQ(manager().active_player(), nullptr);
  // With no player registered there is nothing to move, and transport reports that by returning
  // false.
  EXPECT_FALSE(manager().transport({0, 5, 0}, stv::Quat::identity(), false));
  stv::VehicleBlueprint other;
  other.name = "Truck";
  other.position = {10, 0.3f, 0};
  auto& truck = *stv::build_vehicle(engine, other).get_component<stv::VehicleController>();
  manager().register_player(truck);
  EXPECT_EQ(manager().active_player(), &truck);
  // The truck is destroyed without being deregistered; after a frame the manager must report null
  // and not a dangling pointer.
  engine.destroy(truck.object());
  steps(1);
  EXPECT_EQ(manager().active_player(), nullptr);
}

TEST_F(ManagerTest, BehaviourPresetGoesToThePlayersVehicleNowAndLater) {
  EXPECT_TRUE(manager().set_behavior(4));
  EXPECT_EQ(car().behavior(), 4);
  stv::VehicleBlueprint other;
  other.position = {10, 0.3f, 0};
  auto& truck = *stv::build_vehicle(engine, other).get_component<stv::VehicleController>();
  // Building a vehicle does not give it the chosen preset: it starts with 1 and takes over 4 when
  // it is registered as the player's.
  EXPECT_EQ(truck.behavior(), 1);
  manager().register_player(truck);
  EXPECT_EQ(truck.behavior(), 4);
  // A refused preset leaves the stored choice at 4 and writes one log line.
  EXPECT_FALSE(manager().set_behavior(7));
  EXPECT_EQ(manager().behavior(), 4);
  EXPECT_EQ(engine.log().count("VehicleManager: no behaviour preset 7"), 1);
}

TEST_F(ManagerTest, TransportKeepsOrZeroesTheVelocity) {
  for (bool keep : {true, false}) {
    body().set_velocity({0, 0, 15});
    manager().transport({40, 5, 40}, stv::Quat::euler(0, 90, 0), keep);
    EXPECT_EQ(car().transform().position(), (stv::Vec3{40, 5, 40}));
    EXPECT_NEAR(car().transform().euler_angles().y, 90, 1e-3f);
    // Read before any frame runs, so this is the effect of transport alone.
    EXPECT_EQ(body().velocity().z, keep ? 15.0f : 0.0f) << keep;
    steps(1);
    // One step at 15 m/s covers 15 * 0.02 = 0.3 m, hence 40.3 when the velocity is kept.
    EXPECT_NEAR(car().transform().position().z, keep ? 40.3f : 40.0f, 1e-3f) << keep;
  }
}

TEST_F(ManagerTest, ChaseCameraSitsBehindAndAboveAndFollowsSmoothly) {
  steps(1);
  const stv::Vec3 car_at = car().transform().position();
  stv::Vec3 cam = camera().transform().position();
  EXPECT_NEAR(cam.z, car_at.z - camera().TPSDistance, 0.05f);
  EXPECT_NEAR(cam.y, car_at.y + camera().TPSHeight, 0.05f);
  EXPECT_NEAR(camera().transform().euler_angles().x, camera().TPSPitch, 0.1f);
  // A sudden move: the camera closes part of the gap each frame, not all of it.
  manager().transport(car_at + stv::Vec3{0, 0, 10}, stv::Quat::identity(), false);
  steps(1);
  // Distance from the camera to its resting place behind the car. It is about 10 m right after the
  // move, so a value above 5 means one frame closed less than half of it.
  const float gap = car().transform().position().z - camera().TPSDistance - camera().transform().position().z;
  EXPECT_GT(gap, 5);
  EXPECT_LT(gap, 10);
  // 2.4 s is enough for the smoothing to close the gap to within 5 cm.
  steps(120);
  EXPECT_NEAR(camera().transform().position().z, car().transform().position().z - camera().TPSDistance,
              0.05f);
}

TEST_F(ManagerTest, NextViewCyclesThroughTheModesStartingWithThirdPerson) {
  EXPECT_EQ(camera().camera_mode, stv::ChaseCamera::kThirdPerson);
  std::vector<int> seen;
  for (int i = 0; i < stv::ChaseCamera::kModeCount; ++i) {
    manager().change_camera();
    seen.push_back(camera().camera_mode);
  }
  // The camera starts in mode 0, so a full cycle gives 1, 2, 3 and wraps to 0. The next change
  // lands on 1, the hood view.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
  manager().change_camera();
  steps(1);
  // From the hood the camera looks where the vehicle looks.
  EXPECT_NEAR(stv::angle(camera().transform().rotation(), car().transform().rotation()), 0, 1e-2f);
  // An unknown mode is logged and leaves the current view in place.
  camera().set_mode(9);
  EXPECT_EQ(camera().camera_mode, stv::ChaseCamera::kHood);
  EXPECT_EQ(engine.log().count("no view 9"), 1);
}

TEST_F(ManagerTest, DashboardShowsThePlayersNosGauge) {
  stv::SceneObject& hud = engine.create_object("Hud");
  auto& gauge = engine.create_object("NosGauge", &hud).add_component<stv::Image>();
  // The gauge is assigned before the frame runs, because the fill is read back after that single
  // step.
  hud.add_component<stv::VehicleDashboard>().nos_gauge = gauge;
  car().set_nos_gauge(0.35f);
  steps(1);
  EXPECT_NEAR(gauge.fill_amount(), 0.35f, 1e-3f);
}

}  // namespace
}  // namespace vehicles_test
