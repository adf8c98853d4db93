// The drive-to controller in the small test world, steering through the pad axes as a player's pad does:
// it reaches points ahead, behind and round a corner and rests there, and gives up at a wall.
#include "scenario/route_driver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/input/input.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/mobile_inputs.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "support/engine_fixture.hpp"
#include "support/test_world.hpp"

namespace scenario {
namespace {

class RouteDriverTest : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  stv::TestWorld world;

  void SetUp() override {
    world = stv::build_test_world(engine);
    engine.create_object("Hud").add_component<stv::MobileInputs>();
    frames(50, stv::Time::kFixedDeltaTime);  // settled on its wheels
  }
  stv::VehicleController& car() { return *world.player; }

  // Drives until the driver is done or `seconds` of game time have passed; the largest distance from the
  // route on the way is kept in `off_route`.
  RouteDriver::State drive(RouteDriver& driver, const std::vector<RoutePoint>& route, float seconds) {
    const float dt = stv::Time::kFixedDeltaTime;
    for (float t = 0; t < seconds && driver.state() == RouteDriver::State::Driving; t += dt) {
      set_pad(engine.service<stv::Input>(), driver.step(vehicle_state(car()), dt));
      frames(1, dt);
      off_route = std::max(off_route, distance_from(route, car().transform().position()));
    }
    return driver.state();
  }
  static float distance_from(const std::vector<RoutePoint>& route, stv::Vec3 p) {
    float best = 1e30f;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
      const stv::Vec3 a = route[i].position, b = route[i + 1].position, ab = b - a;
      const float t =
          std::clamp(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / (ab.x * ab.x + ab.z * ab.z), 0.f, 1.f);
      best = std::min(best, std::hypot(p.x - a.x - ab.x * t, p.z - a.z - ab.z * t));
    }
    return best;
  }
  float off_route = 0;
};

struct Reach {
  const char* name;
  std::vector<stv::Vec3> points;  // after the vehicle's own place, which faces +z
  float within, seconds, off_route;
};
const Reach kReaches[] = {
    {"Ahead", {{0, 0, 60}}, 3, 20, 2},
    {"BehindBetweenTheVehicleAndTheWall", {{10, 0, -25}}, 3, 30, 30},
    {"RoundACorner", {{0, 0, 50}, {50, 0, 50}}, 3, 30, 5},
    {"ATightReachToTheSide", {{-20, 0, 30}}, 1, 30, 30},
};

class RouteDriverReach : public RouteDriverTest, public ::testing::WithParamInterface<Reach> {};

TEST_P(RouteDriverReach, ReachesTheTargetAndRestsWithinReach) {
  const Reach& c = GetParam();
  std::vector<RoutePoint> route{{car().transform().position(), "start"}};
  for (stv::Vec3 p : c.points) route.push_back({p, "leg"});
  RouteDriver driver(route, c.within, vehicle_shape(car()));
  ASSERT_EQ(drive(driver, route, c.seconds), RouteDriver::State::Arrived);
  const stv::Vec3 at = car().transform().position(), target = c.points.back();
  EXPECT_LE(std::hypot(at.x - target.x, at.z - target.z), c.within);
  EXPECT_LT(car().speed(), 1.5f);
  EXPECT_LE(off_route, c.off_route);
  // It drove through the pad, and lets go once there.
  EXPECT_EQ(engine.service<stv::Input>().get_axis("Vertical"), 0);
  EXPECT_EQ(car().inputs().throttle, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, RouteDriverReach, ::testing::ValuesIn(kReaches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RouteDriverTest, HeldUpByAWallItBacksOffTriesAgainAndGivesUpSayingWhere) {
  // Straight through the wall across z = -40: the vehicle turns round, meets the wall, backs off and
  // tries again, and then gives up in front of it.
  std::vector<RoutePoint> route{{car().transform().position(), "start"}, {{0, 0, -80}, "through the wall"}};
  RouteDriver driver(route, 3, vehicle_shape(car()));
  ASSERT_EQ(drive(driver, route, 120), RouteDriver::State::Stuck);
  const stv::Vec3 at = car().transform().position();
  EXPECT_GT(at.z, -40);
  EXPECT_LT(at.z, -30);
  EXPECT_NEAR(driver.distance_left(), at.z + 80, 3);
  EXPECT_EQ(driver.piece(), "through the wall");
  EXPECT_EQ(driver.step(vehicle_state(car()), 0.02f).pedals, 0);  // given up: it asks for nothing more
}

// Passing through a point on the way (a race's checkpoint), the drive ends there at speed, not at rest.
TEST_F(RouteDriverTest, PassingThroughItEndsNearThePointWithoutStopping) {
  std::vector<RoutePoint> route{{car().transform().position(), "start"}, {{0, 0, 80}, "ahead"}};
  RouteDriver driver(route, 5, vehicle_shape(car()), true);
  ASSERT_EQ(drive(driver, route, 20), RouteDriver::State::Arrived);
  EXPECT_LE(std::hypot(car().transform().position().x, car().transform().position().z - 80), 5);
  EXPECT_GT(car().speed(), 30);
}

TEST_F(RouteDriverTest, TimeTheGameHoldsTheVehicleStillDoesNotCountAsHeldUp) {
  std::vector<RoutePoint> route{{car().transform().position(), "start"}, {{0, 0, 60}, "ahead"}};
  RouteDriver driver(route, 3, vehicle_shape(car()));
  // A countdown's hold, far longer than the driver waits before backing off.
  car().rigid_body()->hold_freeze("countdown");
  EXPECT_EQ(drive(driver, route, 30), RouteDriver::State::Driving);
  EXPECT_LT(car().transform().position().z, 1);
  car().rigid_body()->release_freeze("countdown");
  EXPECT_EQ(drive(driver, route, 20), RouteDriver::State::Arrived);
}

}  // namespace
}  // namespace scenario
