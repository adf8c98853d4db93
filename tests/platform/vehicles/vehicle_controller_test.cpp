/*
 * Drives the player car through the test world and checks its speed, engine, brake, boost,
 * steering, grip and input handling. Most tests set inputs with drive, run a number of fixed steps
 * of 0.02 s, and compare speed or heading with a tolerance. Inputs given to drive stay in force
 * until they are replaced, so a later phase of a test often goes on with the earlier ones. The
 * values are in the order throttle, brake, steer, handbrake, nos.
 */
#include <algorithm>
#include <cmath>

#include "platform/vehicles/behavior_presets.hpp"
#include "platform/vehicles/wheel.hpp"
#include "vehicle_fixture.hpp"

namespace vehicles_test {
namespace {

class VehicleControllerTest : public VehicleTest {
 protected:
  float speed_after(int frames) {
    steps(frames);
    return car().speed();
  }
};

TEST_F(VehicleControllerTest, SpeedIsTheBodysSpeedInKilometresPerHour) {
  car().rigid_body()->set_velocity({0, 0, 10});
  // 10 m/s * 3.6 = 36 km/h. speed() has no sign, so driving backwards also gives 36, while
  // forward_speed() gives -36.
  EXPECT_NEAR(car().speed(), 36, 1e-3f);
  car().rigid_body()->set_velocity({0, 0, -10});
  EXPECT_NEAR(car().speed(), 36, 1e-3f);
  EXPECT_NEAR(car().forward_speed(), -36, 1e-3f);
}

TEST_F(VehicleControllerTest, WithoutTheControlFlagInputsAreIgnoredAndTheVehicleBrakesToRest) {
  car().drive({1, 0, 0, 0, 0});
  ASSERT_GT(speed_after(150), 50);
  car().can_control = false;
  EXPECT_LT(speed_after(150), 1);
  // A second window shows that the car stays at rest and does not just pass through a low speed.
  EXPECT_LT(speed_after(100), 1);
  car().can_control = true;
  // No new drive call is needed: the full throttle from the start was kept and acts again once
  // control returns.
  EXPECT_GT(speed_after(100), 20);
}

TEST_F(VehicleControllerTest, StoppedEngineGivesNoDrive) {
  car().stop_engine();
  car().drive({1, 0, 0, 0, 0});
  EXPECT_LT(speed_after(100), 1);
  car().start_engine();
  EXPECT_GT(speed_after(100), 20);
}

TEST_F(VehicleControllerTest, DisabledControllerHoldsTheVehicle) {
  car().drive({1, 0, 0, 0, 0});
  ASSERT_GT(speed_after(100), 30);
  car().set_enabled(false);
  EXPECT_LT(speed_after(200), 1);
}

TEST_F(VehicleControllerTest, TopSpeedHoldsAndNosBoostsPastIt) {
  car().max_speed = 60;
  car().drive({1, 0, 0, 0, 0});
  // 16 s at full throttle, long enough to reach the limit of 60 and show that it holds.
  steps(800);
  EXPECT_LT(car().speed(), 61);
  EXPECT_GT(car().speed(), 54);
  EXPECT_EQ(car().nos_gauge(), 1);
  // Boosting burns the gauge at its rate and pushes past the top speed.
  car().drive({1, 0, 0, 0, 1});
  const float before = car().speed();
  steps(100);  // 2 s at 0.25 per second
  EXPECT_TRUE(car().boosting());
  EXPECT_NEAR(car().nos_gauge(), 0.5f, 0.01f);
  EXPECT_GT(car().speed(), before + 5);
  EXPECT_GT(car().speed(), 61);
  // Let go: the gauge refills slowly.
  car().drive({1, 0, 0, 0, 0});
  steps(100);
  EXPECT_FALSE(car().boosting());
  // From 0.5 to 0.6 in 2 s is a refill of 0.05 per second, a fifth of the burn rate.
  EXPECT_NEAR(car().nos_gauge(), 0.6f, 0.01f);
  // An empty gauge gives no boost.
  car().set_nos_gauge(0);
  car().drive({1, 0, 0, 0, 1});
  steps(1);
  EXPECT_FALSE(car().boosting());
}

TEST_F(VehicleControllerTest, BrakeStopsThenReverses) {
  car().drive({1, 0, 0, 0, 0});
  steps(100);
  car().drive({0, 1, 0, 0, 0});
  // The brake input is held throughout: it first stops the car and then, still pressed, drives it
  // backwards.
  ASSERT_TRUE(run_until([&] { return car().speed() < 1; }, 200));
  steps(200);
  EXPECT_LT(car().forward_speed(), -20);
  // Reverse has its own limit, checked here with 1 km/h to spare.
  EXPECT_GT(car().forward_speed(), -car().reverse_speed - 1);
}

TEST_F(VehicleControllerTest, SteeringRightTurnsTheHeadingRight) {
  car().drive({0.5f, 0, 0, 0, 0});
  steps(100);
  car().drive({0.3f, 0, 1, 0, 0});
  steps(40);
  const float yaw = car().transform().euler_angles().y;
  EXPECT_GT(yaw, 20);
  // Headings run from 0 to 360, so a small turn to the left would read close to 360 and fail here.
  EXPECT_LT(yaw, 180);
  EXPECT_GT(car().transform().position().x, 0.5f);
  // The lock falls linearly with speed, from the preset's full factor at standstill to its
  // high_speed_steer share at max_speed. With a share of 0.5 and half the top speed, for example,
  // 1 + (0.5 - 1) * 0.5 leaves 0.75 of the angle.
  EXPECT_NEAR(car().steer_angle(),
              car().max_steer_angle * stv::behavior_presets()[1].steer_factor *
                  (1 + (stv::behavior_presets()[1].high_speed_steer - 1) * car().speed() / car().max_speed),
              1.0f);
}

TEST_F(VehicleControllerTest, UnderALightHandbrakeTheGripPresetHoldsItsLineAndTheDriftPresetSlides) {
  // Largest angle between heading and travel in a full-lock turn at 60 km/h with the handbrake at 0.3.
  auto slip_with = [](int preset) {
    // Each preset gets its own engine and world, so both runs start from the same state and differ
    // only in the preset.
    stv::Engine e;
    stv::TestWorld w = stv::build_test_world(e);
    stv::VehicleController& c = *w.player;
    EXPECT_TRUE(c.set_behavior(preset));
    for (int i = 0; i < 50; ++i) e.frame(0.02f);
    c.drive({1, 0, 0, 0, 0});
    for (int i = 0; i < 150; ++i) e.frame(0.02f);
    c.drive({0.6f, 0, 1, 0.3f, 0});
    float slip = 0;
    for (int i = 0; i < 100; ++i) {
      e.frame(0.02f);
      stv::Vec3 v = c.rigid_body()->velocity(), f = c.transform().forward();
      // Height is removed from both vectors, so bouncing or pitching does not count as slip.
      v.y = f.y = 0;
      // Below 2 m/s the direction of travel says little, and a nearly stopped car could report a
      // large angle.
      if (v.magnitude() > 2) slip = std::max(slip, stv::angle(v, f));
    }
    return slip;
  };
  EXPECT_LT(slip_with(1), 10);
  EXPECT_GT(slip_with(4), 30);
  EXPECT_LT(stv::behavior_presets()[4].rear_grip, stv::behavior_presets()[1].rear_grip);
}

TEST_F(VehicleControllerTest, BadPresetIsRefused) {
  // Five presets are numbered 0 to 4, so 5 is the first one out of range. Both refusals leave the
  // default, 1, in place.
  EXPECT_FALSE(car().set_behavior(5));
  EXPECT_FALSE(car().set_behavior(-1));
  EXPECT_EQ(car().behavior(), 1);
  EXPECT_EQ(engine.log().count("no behaviour preset 5 (there are 5)"), 1);
}

TEST_F(VehicleControllerTest, ScriptedAndDeviceInputsAddUpAndClamp) {
  car().drive({0.7f, 0, 0.5f, 0, 0});
  car().set_device_inputs({0.6f, 0.2f, 0.8f, 0, 0.1f});
  const stv::DriveInputs in = car().inputs();
  // 0.7 + 0.6 = 1.3 is clamped to 1, and so is the steer of 0.5 + 0.8. In the second round -1.5 is
  // clamped to -1.
  EXPECT_FLOAT_EQ(in.throttle, 1);
  EXPECT_FLOAT_EQ(in.brake, 0.2f);
  EXPECT_FLOAT_EQ(in.steer, 1);
  EXPECT_FLOAT_EQ(in.nos, 0.1f);
  car().drive({0, 0, -1, 0, 0});
  car().set_device_inputs({0, 0, -0.5f, 0, 0});
  EXPECT_FLOAT_EQ(car().inputs().steer, -1);
}

TEST_F(VehicleControllerTest, DisabledWheelLeavesItsCornerUnsupported) {
  stv::Wheel& front_left = *car().wheels()[0];
  // Taken before the wheel is disabled, so the angle below measures the sag alone.
  const stv::Vec3 level = car().transform().up();
  front_left.set_enabled(false);
  steps(100);
  EXPECT_FALSE(front_left.grounded());
  EXPECT_LT(car().grounded_wheels(), 4);
  EXPECT_GT(stv::angle(level, car().transform().up()), 2);  // it sagged onto that corner
  front_left.set_enabled(true);
  steps(100);
  EXPECT_EQ(car().grounded_wheels(), 4);
}

TEST_F(VehicleControllerTest, ControllerWithoutABodySaysSo) {
  stv::SceneObject& cart = engine.create_object("Cart");
  cart.add_component<stv::VehicleController>();
  steps(1);
  // The missing body is logged once, and speed() must still answer with 0.
  EXPECT_EQ(engine.log().count("VehicleController on 'Cart' has no RigidBody"), 1);
  EXPECT_EQ(cart.get_component<stv::VehicleController>()->speed(), 0);
}

}  // namespace
}  // namespace vehicles_test
