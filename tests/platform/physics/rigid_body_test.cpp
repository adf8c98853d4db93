/*
 * Puts boxes, bodies and wheels into a world, advances it in steps of 0.02 s and compares the
 * outcome with values that follow from the step length. The fixture base supplies the engine, the
 * world and the helpers that build objects and run steps; the class below adds a ground and a
 * crate that falls onto it. Motion shows up after steps() has run, while a switch such as
 * kinematic, a freeze hold or a teleport is checked straight after the call as well. The wheel
 * tests look at which object lies under each wheel and at whether settings read back unchanged.
 */
#include "physics_fixture.hpp"
#include "platform/physics/freeze_hold.hpp"

namespace physics_test {
namespace {

using stv::Vec3;

class RigidBodyTest : public PhysicsTest {
 protected:
  // The top face lies at y = 0: centre -0.5 plus half the height of 1. A 1-unit crate therefore
  // rests with its centre at y = 0.5, the height the tests below expect.
  stv::SceneObject& ground = box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  // Leaves the new body at its default settings, so gravity pulls it and its mass is 1.
  stv::RigidBody& falling_crate(Vec3 at) {
    stv::SceneObject& o = box("Crate", at, {1, 1, 1});
    return o.add_component<stv::RigidBody>();
  }
};

TEST_F(RigidBodyTest, BodyFallsUnderGravityAndComesToRestOnTheGround) {
  stv::RigidBody& crate = falling_crate({0, 5, 0});
  // Stepping adds speed before it moves the body, or after, so the drop differs a little from the
  // formula: 9.81 * 0.02^2 * (1 + ... + 10) = 0.216 against 0.196. The position tolerance of 0.03
  // covers that; speed grows linearly and gets a tight one.
  steps(10);
  // Free fall for 0.2 s: about g t^2 / 2 = 0.196 below the start, moving down at about 1.96.
  EXPECT_NEAR(crate.transform().position().y, 5 - 0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
  EXPECT_NEAR(crate.velocity().y, -9.81f * 0.2f, 1e-3f);
  // Falling 4.5 units takes just under 1 s, so 4 s leave about 3 s to settle.
  steps(200);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate.velocity().magnitude(), 0, 0.05f);
}

TEST_F(RigidBodyTest, KinematicBodyStopsDeadAndFallsAgainWhenReleased) {
  stv::RigidBody& crate = falling_crate({0, 20, 0});
  steps(20);
  // After 0.4 s the speed is about -3.9. Without real motion here, the stop checked below would
  // prove nothing.
  ASSERT_LT(crate.velocity().y, -3);
  crate.set_kinematic(true);
  const Vec3 frozen = crate.transform().position();
  steps(50);
  // Compared exactly: even one step of leftover motion would fail.
  EXPECT_EQ(crate.transform().position(), frozen);
  EXPECT_EQ(crate.velocity(), Vec3{});
  // Moved only by code: the body goes where the transform is put.
  crate.transform().set_position({3, 15, 0});
  steps(5);
  EXPECT_EQ(crate.transform().position(), (Vec3{3, 15, 0}));
  crate.set_kinematic(false);
  // The fall restarts from rest at the height set by code: 0.2 s gives a drop of about 0.2 and a
  // speed near -1.96, well past both bounds.
  steps(10);
  EXPECT_LT(crate.transform().position().y, 15 - 0.1f);
  EXPECT_LT(crate.velocity().y, -1);
}

// A body counts as kinematic while its own setting is on or at least one named hold remains. The
// test removes these reasons in different orders and checks that motion returns only when the last
// is gone.
TEST_F(RigidBodyTest, FreezeHoldsKeepTheBodyKinematicUntilTheLastOneIsReleased) {
  stv::RigidBody& crate = falling_crate({0, 20, 0});
  steps(20);
  crate.hold_freeze("countdown");
  crate.hold_freeze("offer");
  crate.hold_freeze("offer");  // a second take of one hold is still one hold
  const Vec3 frozen = crate.transform().position();
  EXPECT_EQ(crate.velocity(), Vec3{});

  // Each release lets go of its own hold only; an unknown name changes nothing.
  crate.release_freeze("offer");
  crate.release_freeze("water");
  steps(20);
  // "offer" was taken twice and released once, yet just "countdown" is left, so holds are a set of
  // names and not a count.
  EXPECT_TRUE(crate.is_kinematic());
  EXPECT_EQ(crate.transform().position(), frozen);
  EXPECT_EQ(crate.freeze_holds(), std::vector<std::string>{"countdown"});

  // The body's own setting is a separate say: releasing every hold leaves a kinematic body kinematic.
  crate.set_kinematic(true);
  crate.release_freeze("countdown");
  steps(5);
  EXPECT_TRUE(crate.is_kinematic());
  crate.hold_freeze("finish");
  // The reverse order: the own setting goes off first, and "finish" alone keeps the body frozen.
  crate.set_kinematic(false);
  EXPECT_TRUE(crate.is_kinematic());
  crate.release_freeze("finish");
  EXPECT_FALSE(crate.is_kinematic());
  steps(10);
  EXPECT_LT(crate.transform().position().y, frozen.y - 0.1f);
}

// A FreezeHold carries one name and follows one body at a time. It must forget a body that is
// destroyed, because it would otherwise release a hold through a dead pointer.
TEST_F(RigidBodyTest, FreezeHoldReleasesTheBodyItFrozeAndSurvivesItsDestruction) {
  stv::RigidBody& first = falling_crate({0, 20, 0});
  stv::RigidBody& second = falling_crate({5, 20, 0});
  stv::FreezeHold hold("parking");
  hold.take(&first);
  EXPECT_TRUE(first.has_freeze_hold("parking"));
  // Taking another body moves the hold; the first is free again.
  hold.take(&second);
  EXPECT_FALSE(first.is_kinematic());
  EXPECT_TRUE(second.is_kinematic());
  EXPECT_EQ(hold.body(), &second);

  engine.destroy(second.object());
  steps(1);
  EXPECT_EQ(hold.body(), nullptr);
  hold.release();  // nothing left to release
  // Taking null is allowed and leaves the hold empty.
  hold.take(nullptr);
  EXPECT_EQ(hold.body(), nullptr);
}

TEST_F(RigidBodyTest, TransformMovedByCodeTeleportsTheBodyKeepingItsVelocity) {
  stv::RigidBody& b = moving_box("Puck", {0, 10, 0}, {5, 0, 0});
  steps(1);
  b.transform().set_position({0, 10, 40});
  steps(1);
  EXPECT_NEAR(b.transform().position().z, 40, 1e-4f);
  // The new position also put x back to 0, so one step at speed 5 gives 5 * 0.02 = 0.1; without
  // that reset x would be 0.2.
  EXPECT_NEAR(b.transform().position().x, 0.1f, 1e-4f);
  EXPECT_NEAR(b.velocity().x, 5, 1e-4f);
}

// Unlike a plain set_position, a world teleport clears both velocities. Had they survived, three
// steps would carry the body 0.3 along x and turn it by about 7 degrees, far outside the
// tolerances.
TEST_F(RigidBodyTest, WorldTeleportStopsTheBody) {
  stv::RigidBody& b = moving_box("Puck", {0, 10, 0}, {5, 0, 0});
  b.set_angular_velocity({0, 2, 0});
  steps(3);
  EXPECT_TRUE(world.teleport(b.object(), {7, 12, 7}, stv::Quat::euler(0, 90, 0)));
  EXPECT_EQ(b.velocity(), Vec3{});
  EXPECT_EQ(b.angular_velocity(), Vec3{});
  steps(3);
  EXPECT_NEAR(distance(b.transform().position(), {7, 12, 7}), 0, 1e-4f);
  EXPECT_NEAR(b.transform().euler_angles().y, 90, 1e-2f);
  // The ground has no rigid body, so the result is false, but the object is still moved.
  EXPECT_FALSE(world.teleport(ground, {0, -1, 0}, stv::Quat::identity()));
  EXPECT_EQ(ground.transform().position(), (Vec3{0, -1, 0}));
}

TEST_F(RigidBodyTest, DragSlowsEveryStepByOnePlusDragTimesTheStep) {
  stv::RigidBody& b = moving_box("Puck", {0, 10, 0}, {0, 0, 10});
  b.drag = 5;
  steps(1);
  // Speed is divided by 1.1, giving 9.091 and then 8.264. Multiplying by 1 - 0.1 would give 9 and
  // fail.
  EXPECT_NEAR(b.velocity().z, 10 / (1 + 5 * 0.02f), 1e-4f);
  steps(1);
  EXPECT_NEAR(b.velocity().z, 10 / ((1 + 5 * 0.02f) * (1 + 5 * 0.02f)), 1e-4f);
}

// The two modes that ignore mass differ from the two that divide by it, and the continuous ones
// also scale with the 0.02 s step. On a 2 kg body the speeds are 5, 10, 1 and 2. A push through
// the centre must cause no spin.
TEST_F(RigidBodyTest, ForcesAndImpulsesAtTheCentreOfMass) {
  struct Case {
    stv::ForceMode mode;
    Vec3 amount;
    float expected_vz;  // after one step, 2 kg body
  } cases[] = {
      {stv::ForceMode::Impulse, {0, 0, 10}, 5},
      {stv::ForceMode::VelocityChange, {0, 0, 10}, 10},
      {stv::ForceMode::Force, {0, 0, 100}, 100 / 2.0f * 0.02f},
      {stv::ForceMode::Acceleration, {0, 0, 100}, 100 * 0.02f},
  };
  for (const Case& c : cases) {
    stv::RigidBody& b = moving_box("Puck", {0, 10, 0}, {});
    b.set_mass(2);
    b.add_force(c.amount, c.mode);
    steps(1);
    EXPECT_NEAR(b.velocity().z, c.expected_vz, 1e-4f) << static_cast<int>(c.mode);
    EXPECT_NEAR(b.angular_velocity().magnitude(), 0, 1e-6f);
    // Each puck starts at the same spot, so the previous one has to go before the next is made.
    engine.destroy(b.object());
  }
}

TEST_F(RigidBodyTest, ConstraintsFreezeTheirAxes) {
  stv::RigidBody& b = moving_box("Puck", {0, 10, 0}, {3, 3, 3});
  b.set_constraints(stv::kFreezePositionX | stv::kFreezePositionY | stv::kFreezeRotation);
  b.add_torque({0, 50, 0}, stv::ForceMode::Impulse);
  steps(5);
  EXPECT_NEAR(b.transform().position().x, 0, 1e-5f);
  EXPECT_NEAR(b.transform().position().y, 10, 1e-5f);
  // Only z is free: 3 * 0.02 * 5 = 0.3. The x and y speeds and the torque must have no effect.
  EXPECT_NEAR(b.transform().position().z, 0.3f, 1e-4f);
  EXPECT_NEAR(b.angular_velocity().magnitude(), 0, 1e-6f);
}

TEST_F(RigidBodyTest, SleepingBodyStaysUntilSomethingHitsIt) {
  stv::RigidBody& pole = falling_crate({0, 0.5f, 0});
  steps(1);
  pole.sleep();
  EXPECT_TRUE(pole.is_sleeping());
  steps(20);
  EXPECT_TRUE(pole.is_sleeping());
  stv::RigidBody& ball = moving_box("Ball", {-5, 0.5f, 0}, {10, 0, 0});
  (void)ball;
  // The faces start 4 units apart and the ball covers at most 0.2 per step, so contact takes about
  // 20 steps; the rest is time for the push to show.
  steps(60);
  EXPECT_FALSE(pole.is_sleeping());
  EXPECT_GT(pole.transform().position().x, 0.1f);
}

// The cart has no collider of its own, and its children arrive after the body was added. If either
// were missed, the cart would tip or sink.
TEST_F(RigidBodyTest, ChildCollidersMoveWithTheirBody) {
  stv::SceneObject& cart = engine.create_object("Cart");
  cart.transform().set_position({0, 3, 0});
  cart.add_component<stv::RigidBody>();
  box("Left", {-1, 0, 0}, {1, 1, 1}, false, &cart);
  box("Right", {1, 0, 0}, {1, 1, 1}, false, &cart);
  steps(200);
  // Resting on both children, not sunk through the ground between them.
  EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(cart.transform().euler_angles().z, 0, 0.5f);
}

TEST_F(RigidBodyTest, MeshUnderABodyIsRefusedAndInvalidMassIsRefused) {
  stv::SceneObject& o = engine.create_object("Blob");
  auto& b = o.add_component<stv::RigidBody>();
  o.add_component<stv::MeshCollider>().set_mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
  steps(1);
  EXPECT_EQ(engine.log().count("MeshCollider on 'Blob' is static only"), 1);
  // A refused mass leaves the old value in place, here the default of 1.
  b.set_mass(-3);
  EXPECT_EQ(b.mass(), 1);
  EXPECT_EQ(engine.log().count("mass must be above zero"), 1);
}

TEST_F(RigidBodyTest, EachWheelStandsOnWhatLiesUnderItAndNotOnTriggersOrIgnoredLayers) {
  // A cart over the ground, its wheels each over something else; a region trigger around it all.
  box("Region", {0, 0, 0}, {30, 10, 30}, true);
  box("Pad", {0.8f, 0.1f, 1.5f}, {0.8f, 0.2f, 0.8f});
  box("Ignored", {-0.8f, 0.1f, 1.5f}, {0.8f, 0.2f, 0.8f}).set_layer(stv::kIgnoreRaycastLayer);
  stv::SceneObject& kerb = box("Kerb", {0.8f, 0, -1.5f}, {0.8f, 0.5f, 0.8f});
  kerb.transform().set_euler_angles({0, 0, 20});
  // Held where it is, so each ray's length decides what it reaches: from 0.9 down to -0.05.
  stv::SceneObject& cart = box("Cart", {0, 0.9f, 0}, {2, 0.4f, 4});
  auto& body = cart.add_component<stv::RigidBody>();
  body.set_kinematic(true);
  // Listed in wheel order. Wheel 1 is above the "Ignored" box, so its ray must pass through to the
  // ground. Wheel 3 is left out because it is switched off.
  const char* over[] = {"Pad", "Ground", "Kerb"};
  for (Vec3 at : {Vec3{0.8f, 0, 1.5f}, Vec3{-0.8f, 0, 1.5f}, Vec3{0.8f, 0, -1.5f}, Vec3{-0.8f, 0, -1.5f}}) {
    stv::WheelSetup w;
    w.connection = at;
    w.rest_length = 0.6f;
    body.add_wheel(w);
  }
  // This wheel has bare ground within reach, so its missing contact below can come only from being
  // disabled.
  body.set_wheel_enabled(3, false);
  steps(3);
  for (int i = 0; i < 3; ++i) {
    const stv::WheelContact c = body.wheel_contact(i);
    ASSERT_TRUE(c.grounded) << "wheel " << i;
    ASSERT_TRUE(c.ground.get()) << "wheel " << i;
    EXPECT_EQ(c.ground->object().name(), over[i]) << "wheel " << i;
  }
  EXPECT_FALSE(body.wheel_contact(3).grounded);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(RigidBodyTest, WheelSetupAndDriveReadBackAsGiven) {
  stv::RigidBody& cart = falling_crate({0, 5, 0});
  // Set before the wheel is added, so a connection point stored relative to the centre of mass
  // would read back with y = -0.1 instead of 0.2.
  cart.set_center_of_mass({0, 0.3f, 0});
  stv::WheelSetup setup;
  setup.connection = {0.8f, 0.2f, -1.2f};
  setup.radius = 0.41f;
  setup.rest_length = 0.33f;
  setup.max_travel = 0.18f;
  setup.stiffness = 35;
  setup.damping_compression = 2.5f;
  setup.damping_relaxation = 3.5f;
  setup.friction_slip = 1.7f;
  setup.roll_influence = 0.2f;
  setup.max_suspension_force = 50000;
  setup.front = true;
  const int wheel = cart.add_wheel(setup);
  cart.set_wheel_drive(wheel, {1200, 30, -12});
  const stv::WheelSetup s = cart.wheel_setup(wheel);
  EXPECT_LT(distance(s.connection, setup.connection), 1e-6f);
  const float got[] = {s.radius,        s.rest_length,         s.max_travel,
                       s.stiffness,     s.damping_compression, s.damping_relaxation,
                       s.friction_slip, s.roll_influence,      s.max_suspension_force};
  // No two values are equal, so fields swapped on the way in or out would show.
  const float want[] = {0.41f, 0.33f, 0.18f, 35, 2.5f, 3.5f, 1.7f, 0.2f, 50000};
  for (size_t i = 0; i < std::size(got); ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << i;
  EXPECT_TRUE(s.front);
  const stv::WheelDrive d = cart.wheel_drive(wheel);
  EXPECT_FLOAT_EQ(d.engine_force, 1200);
  EXPECT_FLOAT_EQ(d.brake, 30);
  EXPECT_NEAR(d.steering_deg, -12, 1e-4f);
  // A wheel that does not exist reads as the defaults.
  EXPECT_EQ(cart.wheel_setup(5).radius, stv::WheelSetup{}.radius);
  EXPECT_EQ(cart.wheel_drive(-1).engine_force, 0);
}

}  // namespace
}  // namespace physics_test
