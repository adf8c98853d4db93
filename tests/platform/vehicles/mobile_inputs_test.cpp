/*
 * Checks how on-screen controls, the steering wheel, device tilt, keyboard keys and pad axes
 * become the drive inputs of the player's vehicle. The fixture hangs the touch controls and the
 * wheel under one object and hands them to the input layer. Each test then sets a source, runs at
 * least one frame so that it is carried over, and reads the result from the vehicle or the wheel.
 */
#include "platform/vehicles/mobile_inputs.hpp"
#include "platform/input/input.hpp"
#include "platform/vehicles/steering_wheel.hpp"
#include "platform/vehicles/touch_control.hpp"
#include "platform/vehicles/vehicle_builder.hpp"
#include "vehicle_fixture.hpp"

namespace vehicles_test {
namespace {

class MobileInputsTest : public VehicleTest {
 protected:
  // Members initialise in declaration order: the controls and the wheel are created as children of
  // this object, so it must stay above them.
  stv::SceneObject& hud = engine.create_object("Hud");
  stv::MobileInputs& layer = hud.add_component<stv::MobileInputs>();
  stv::TouchControl &throttle = control("Throttle"), &brake = control("Brake"), &left = control("Left"),
                    &right = control("Right"), &handbrake = control("Handbrake"), &nos = control("Nos");
  stv::SteeringWheel& wheel = engine.create_object("Wheel", &hud).add_component<stv::SteeringWheel>();
  stv::Input& input = engine.service<stv::Input>();

  void SetUp() override {
    // The base builds the world and runs 50 frames to settle the vehicle, all before the layer is
    // given any control.
    VehicleTest::SetUp();
    layer.throttle = throttle;
    layer.brake = brake;
    layer.left = left;
    layer.right = right;
    layer.handbrake = handbrake;
    layer.nos = nos;
    layer.steering_wheel = wheel;
  }
  stv::TouchControl& control(const char* name) {
    return engine.create_object(name, &hud).add_component<stv::TouchControl>();
  }
  stv::VehicleManager& manager() { return engine.service<stv::VehicleManager>(); }
};

TEST_F(MobileInputsTest, TouchControlsBecomeTheVehiclesInputsEachFrame) {
  throttle.input = 0.8f;
  brake.input = 0.1f;
  left.input = 0.25f;
  right.input = 1;
  handbrake.input = 0.5f;
  nos.input = 1;
  steps(1);
  const stv::DriveInputs in = car().inputs();
  EXPECT_FLOAT_EQ(in.throttle, 0.8f);
  EXPECT_FLOAT_EQ(in.brake, 0.1f);
  // Both buttons are down, so they subtract: right 1 minus left 0.25.
  EXPECT_FLOAT_EQ(in.steer, 0.75f);
  EXPECT_FLOAT_EQ(in.handbrake, 0.5f);
  EXPECT_FLOAT_EQ(in.nos, 1);
  // Letting go must show in the very next frame, with no old value kept.
  throttle.input = 0;
  steps(1);
  EXPECT_FLOAT_EQ(car().inputs().throttle, 0);
}

// The controller type chooses where steering comes from; a held steering button steers in every type
// (the desktop shows them with all three, for a mouse has no wheel to turn nor a phone to tilt).
TEST_F(MobileInputsTest, ControllerTypeChoosesWhereSteeringComesFromAndHeldButtonsSteerInEveryType) {
  wheel.turn(135);  // half of 270
  // Only the Gyro case may use this tilt: x of -0.2 gives steering of -0.5, a factor of 2.5.
  input.set_acceleration({-0.2f, 0, -1});
  struct Case {
    stv::MobileController type;
    float released;  // steering with no button held
    float left_held;
  } cases[] = {{stv::MobileController::TouchScreen, 0, -1},
               {stv::MobileController::SteeringWheel, 0.5f, -1},
               {stv::MobileController::Gyro, -0.5f, -1}};
  for (const Case& c : cases) {
    manager().set_mobile_controller(c.type);
    wheel.on_pointer_down({});  // held, so it does not return while we look
    // The case before left the button held, which would hide the source under test.
    left.input = 0;
    steps(1);
    EXPECT_NEAR(car().inputs().steer, c.released, 1e-4f) << static_cast<int>(c.type);
    left.input = 1;
    steps(1);
    EXPECT_NEAR(car().inputs().steer, c.left_held, 1e-4f) << static_cast<int>(c.type);
  }
}

TEST_F(MobileInputsTest, ReleasedSteeringWheelReturnsToTheCentre) {
  manager().set_mobile_controller(stv::MobileController::SteeringWheel);
  wheel.on_pointer_down({});
  // Turning stops at the limit of 270, however far the finger goes.
  wheel.turn(500);
  EXPECT_EQ(wheel.angle(), 270);
  wheel.on_pointer_up({});
  steps(15);  // 0.3 s at 540 degrees per second
  EXPECT_NEAR(wheel.angle(), 270 - 0.3f * 540, 0.5f);
  // Another 0.3 s would take off 162 from the remaining 108, so the wheel must stop at exactly 0
  // and not swing past it.
  steps(15);
  EXPECT_EQ(wheel.angle(), 0);
}

TEST_F(MobileInputsTest, KeyboardDrivesOnTheDesktop) {
  struct Case {
    stv::Key key;
    // A pointer to member names the field each key should move, so one loop covers all of them.
    float stv::DriveInputs::*control;
    float value;
  } cases[] = {
      {stv::Key::Up, &stv::DriveInputs::throttle, 1},     {stv::Key::W, &stv::DriveInputs::throttle, 1},
      {stv::Key::Down, &stv::DriveInputs::brake, 1},      {stv::Key::S, &stv::DriveInputs::brake, 1},
      {stv::Key::Left, &stv::DriveInputs::steer, -1},     {stv::Key::A, &stv::DriveInputs::steer, -1},
      {stv::Key::Right, &stv::DriveInputs::steer, 1},     {stv::Key::D, &stv::DriveInputs::steer, 1},
      {stv::Key::Space, &stv::DriveInputs::handbrake, 1}, {stv::Key::Shift, &stv::DriveInputs::nos, 1},
  };
  for (const Case& c : cases) {
    input.press_key(c.key);
    steps(1);
    EXPECT_EQ(car().inputs().*c.control, c.value) << stv::key_name(c.key);
    // Neighbouring cases share a field, so a key left down would let the next one pass without
    // working.
    input.release_key(c.key);
    steps(1);
    EXPECT_EQ(car().inputs().*c.control, 0) << stv::key_name(c.key);
  }
}

// The vertical axis splits by sign: 0.6 is throttle 0.6, while -0.3 is brake 0.3 with throttle 0.
TEST_F(MobileInputsTest, PadAxesSteerAndDriveUnlessAKeySteers) {
  struct Case {
    float horizontal, vertical;
    bool left_key;
    float throttle, brake, steer;
  } cases[] = {
      {0.4f, 0.6f, false, 0.6f, 0, 0.4f},
      {-1, -0.3f, false, 0, 0.3f, -1},
      {3, 2, false, 1, 0, 1},     // out of range: clamped
      {0.5f, 0, true, 0, 0, -1},  // the key wins the steering
  };
  for (const Case& c : cases) {
    input.set_axis("Horizontal", c.horizontal);
    input.set_axis("Vertical", c.vertical);
    // The key replaces the axis and is not added to it: 0.5 with Left held gives -1, not -0.5.
    if (c.left_key) input.press_key(stv::Key::Left);
    steps(1);
    const stv::DriveInputs in = car().inputs();
    EXPECT_FLOAT_EQ(in.throttle, c.throttle) << c.horizontal << " " << c.vertical;
    EXPECT_FLOAT_EQ(in.brake, c.brake) << c.horizontal << " " << c.vertical;
    EXPECT_FLOAT_EQ(in.steer, c.steer) << c.horizontal << " " << c.vertical;
    if (c.left_key) input.release_key(stv::Key::Left);
  }
  input.set_axis("Horizontal", 0);
  input.set_axis("Vertical", 0);
  steps(1);
  EXPECT_EQ(car().inputs().throttle, 0);
  EXPECT_EQ(car().inputs().steer, 0);
}

TEST_F(MobileInputsTest, VehicleLeftByThePlayerKeepsNothingPressed) {
  throttle.input = 1;
  steps(1);
  // Without throttle here first, the zero expected later would prove nothing.
  ASSERT_EQ(car().inputs().throttle, 1);
  stv::VehicleBlueprint other;
  other.position = {10, 0.3f, 0};
  auto& truck = *stv::build_vehicle(engine, other).get_component<stv::VehicleController>();
  // The throttle stays held across the change: one frame later it drives the new vehicle, and the
  // old one has been cleared.
  manager().register_player(truck);
  steps(1);
  EXPECT_EQ(car().inputs().throttle, 0);
  EXPECT_EQ(truck.inputs().throttle, 1);
}

}  // namespace
}  // namespace vehicles_test
