/*
 * Runs a world with one computer-driven vehicle and watches it over many physics steps. One test
 * follows the waypoints it heads for and its highest speed; the other takes control away and gives
 * it back.
 */
#include "platform/vehicles/ai_driver.hpp"
#include "vehicle_fixture.hpp"

namespace vehicles_test {
namespace {

class AIDriverTest : public VehicleTest {
 protected:
  // Asks for a single AI vehicle, which is what makes index 0 in ai() valid.
  stv::TestWorldOptions options() const override {
    stv::TestWorldOptions o;
    o.ai_vehicles = 1;
    return o;
  }
  stv::VehicleController& ai() { return *world.ai[0]; }
  stv::AIDriver& driver() { return *ai().object().get_component<stv::AIDriver>(); }
};

TEST_F(AIDriverTest, WithControlItLapsItsWaypointsAtTheTargetSpeed) {
  ASSERT_EQ(driver().waypoints.size(), 4u);
  float fastest = 0;
  std::vector<int> visited{driver().current_waypoint()};
  // Stops after six entries, one full lap and the start of the next. The limit of 3000 steps, 60
  // s, keeps a stuck vehicle from looping forever.
  for (int i = 0; i < 3000 && visited.size() < 6; ++i) {
    steps(1);
    fastest = std::max(fastest, ai().speed());
    if (driver().current_waypoint() != visited.back()) visited.push_back(driver().current_waypoint());
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0, 1}));
  EXPECT_GT(fastest, driver().target_speed - 10);
  EXPECT_LT(fastest, driver().target_speed + 10);
}

TEST_F(AIDriverTest, WithoutControlItStandsStill) {
  ai().can_control = false;
  steps(100);  // it had started off while the world settled
  const stv::Vec3 start = ai().transform().position();
  steps(300);
  EXPECT_LT(distance(ai().transform().position(), start), 0.1f);
  EXPECT_EQ(ai().inputs().throttle, 0);
  ai().can_control = true;
  steps(100);
  EXPECT_GT(ai().speed(), 20);
}

}  // namespace
}  // namespace vehicles_test
