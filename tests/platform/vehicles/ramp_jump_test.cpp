#include <algorithm>

#include "platform/engine/scenes.hpp"
#include "platform/vehicles/aero_dynamics.hpp"
#include "platform/vehicles/axle.hpp"
#include "vehicle_fixture.hpp"

namespace vehicles_test {
namespace {

// What the hooks saw: their calls in order, and per frame how many axles reported both wheels in the air.
struct Flight {
  std::vector<std::string> calls;                    // "aero" / "axle FrontAxle" ..., in call order
  std::vector<std::pair<long, int>> airborne_axles;  // (frame, axles airborne), one entry per frame

  // Engine frames of the first frame with every axle airborne and of the first frame after it without.
  std::pair<long, long> flight(int axles) const {
    long up = -1;
    for (auto [frame, count] : airborne_axles) {
      if (up < 0 && count == axles) up = frame;
      if (up >= 0 && count < axles) return {up, frame};
    }
    return {up, -1};
  }
};

float tilt(float euler) {
  return std::min(euler, 360 - euler);
}

class RampJumpTest : public VehicleTest {
 protected:
  Flight flight;
  void SetUp() override {
    VehicleTest::SetUp();
    hooks.aero_step = [this](stv::AeroDynamics& a) {
      if (&a.object().parent()->transform() == &car().transform()) flight.calls.push_back("aero");
    };
    hooks.axle_frame = [this](stv::Axle& axle, const stv::AxleWheels& w) {
      flight.calls.push_back("axle " + axle.object().name());
      const bool airborne = w.left_exists && w.right_exists && w.left_enabled && w.right_enabled &&
                            !w.left_grounded && !w.right_grounded;
      const long frame = engine.time().frame_count;
      if (flight.airborne_axles.empty() || flight.airborne_axles.back().first != frame)
        flight.airborne_axles.push_back({frame, 0});
      flight.airborne_axles.back().second += airborne;
    };
  }
};

TEST_F(RampJumpTest, FastVehicleLeavesTheRampFliesAndLands) {
  ASSERT_EQ(car().grounded_wheels(), 4);
  car().drive({1, 0, 0, 0, 0});
  bool all_grounded_before_ramp = true;
  ASSERT_TRUE(run_until(
      [&] {
        if (car().transform().position().z < 95 && car().grounded_wheels() != 4)
          all_grounded_before_ramp = false;
        return car().grounded_wheels() == 0;
      },
      600));
  EXPECT_TRUE(all_grounded_before_ramp);
  EXPECT_GT(car().speed(), 80);
  EXPECT_GT(car().transform().position().z, 115);  // it left at the lip, not on the slope
  // In the air: every wheel free, every axle reporting so, until the wheels find the ground again.
  int flight_steps = 0;
  while (car().grounded_wheels() == 0 && flight_steps < 400) {
    for (const auto& a : car().axles()) EXPECT_FALSE(a->grounded());
    steps(1);
    ++flight_steps;
  }
  EXPECT_GT(flight_steps * 0.02, 1.0);
  EXPECT_LT(flight_steps * 0.02, 2.5);
  steps(100);
  EXPECT_EQ(car().grounded_wheels(), 4);
  EXPECT_GT(car().transform().position().z, 160);
  EXPECT_LT(tilt(car().transform().euler_angles().z), 3);  // landed on its wheels
  // The axle hooks saw the same flight as the wheels.
  auto [up, down] = flight.flight(2);
  ASSERT_GT(up, 0);
  ASSERT_GT(down, up);
  EXPECT_NEAR(static_cast<double>(down - up), flight_steps, 2);
}

TEST_F(RampJumpTest, AeroHookRunsEachStepBeforeTheFramesAxleHooks) {
  flight.calls.clear();
  steps(3);
  const std::vector<std::string> frame{"aero", "axle FrontAxle", "axle RearAxle"};
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(flight.calls, expected);
}

TEST_F(RampJumpTest, UpwardImpulseOf12000LiftsADefaultVehicleClearOfTheGround) {
  ASSERT_EQ(body().mass(), 1350.0f);
  const float rest = car().transform().position().y;
  body().add_force({0, 12000, 0}, stv::ForceMode::Impulse);
  float highest = rest;
  int airborne_steps = 0;
  for (int i = 0; i < 150; ++i) {
    steps(1);
    highest = std::max(highest, car().transform().position().y);
    airborne_steps += car().grounded_wheels() == 0;
  }
  EXPECT_GT(highest - rest, 3.0f);  // v = 8.9 m/s: about 4 m up
  EXPECT_GT(airborne_steps * 0.02, 1.2);
  EXPECT_EQ(car().grounded_wheels(), 4);
}

TEST(TestWorldSceneTest, LoadsWithThePlayerVehicleRegistered) {
  stv::Engine engine;
  engine.scenes().register_scene(stv::test_world_scene(5));
  ASSERT_TRUE(engine.scenes().load_scene("TestWorld"));
  EXPECT_EQ(engine.scenes().active_scene_build_index(), 5);
  stv::VehicleController* player = engine.service<stv::VehicleManager>().active_player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->object().name(), "Player");
  EXPECT_NE(engine.find("Ramp"), nullptr);
}

}  // namespace
}  // namespace vehicles_test
