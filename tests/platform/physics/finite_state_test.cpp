// Nothing infinite or NaN reaches a body: bad inputs are refused, and a body that a step leaves
// non-finite comes back at rest where it last was finite, while the rest of the world goes on.
#include <cmath>
#include <functional>
#include <limits>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using stv::Vec3;

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

class FiniteStateTest : public PhysicsTest {
 protected:
  stv::SceneObject& ground = box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  static bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
};

TEST_F(FiniteStateTest, NonFiniteInputsAreRefusedWithALineNamingTheBody) {
  struct Case {
    const char* what;
    std::function<void(stv::RigidBody&)> apply;
  } cases[] = {
      {"velocity",
       [](stv::RigidBody& b) {
         b.set_velocity({kInf, 0, 0});
       }},
      {"angular velocity",
       [](stv::RigidBody& b) {
         b.set_angular_velocity({0, kNaN, 0});
       }},
      {"force",
       [](stv::RigidBody& b) {
         b.add_force({0, 0, -kInf});
       }},
      {"force",
       [](stv::RigidBody& b) {
         b.add_force({kNaN, 0, 0}, stv::ForceMode::VelocityChange);
       }},
      {"torque",
       [](stv::RigidBody& b) {
         b.add_torque({kNaN, 0, 0}, stv::ForceMode::Impulse);
       }},
      {"position",
       [](stv::RigidBody& b) {
         b.teleport({0, kInf, 0}, stv::Quat::identity(), false);
       }},
      {"rotation",
       [](stv::RigidBody& b) {
         b.teleport({}, {kNaN, 0, 0, 1}, true);
       }},
      {"position",
       [](stv::RigidBody& b) {
         b.move_position({kNaN, 0, 0});
       }},
      {"centre of mass",
       [](stv::RigidBody& b) {
         b.set_center_of_mass({0, kInf, 0});
       }},
  };
  for (const Case& c : cases) {
    stv::RigidBody& b = moving_box("Puck", {0, 10, 0}, {0, 0, 5});
    steps(1);
    const size_t before = engine.log().lines().size();
    c.apply(b);
    ASSERT_EQ(engine.log().lines().size(), before + 1) << c.what;
    EXPECT_NE(engine.log().lines().back().text.find("RigidBody on 'Puck': refused a non-finite " +
                                                    std::string(c.what)),
              std::string::npos)
        << engine.log().lines().back().text;
    steps(1);
    // Unchanged: still gliding at 5 along z from where it was.
    EXPECT_NEAR(b.velocity().z, 5, 1e-4f) << c.what;
    EXPECT_NEAR(b.transform().position().z, 0.2f, 1e-4f) << c.what;
    EXPECT_EQ(b.angular_velocity(), Vec3{}) << c.what;
    engine.destroy(b.object());
    steps(1);
  }
}

TEST_F(FiniteStateTest, BodyThatAStepLeavesNonFiniteComesBackToRestAtItsLastFinitePose) {
  // A finite force that no finite speed can follow: a gram pushed by nearly the largest float.
  stv::RigidBody& speck = moving_box("Speck", {0, 5, 0}, {1, 0, 0});
  speck.set_mass(0.001f);
  stv::RigidBody& other = moving_box("Other", {10, 5, 0}, {0, 0, 2});
  steps(3);
  const Vec3 before = speck.transform().position();
  speck.add_force({3e38f, 0, 0});
  steps(1);
  EXPECT_EQ(engine.log().count("RigidBody on 'Speck': its motion went non-finite; it is put back at rest"),
            1);
  EXPECT_EQ(speck.velocity(), Vec3{});
  EXPECT_EQ(speck.angular_velocity(), Vec3{});
  EXPECT_NEAR(distance(speck.transform().position(), before), 0, 1e-5f);

  // The world goes on: the other body glides, the speck falls onto the ground, rays still find it.
  speck.set_use_gravity(true);
  steps(150);
  EXPECT_NEAR(other.velocity().z, 2, 1e-4f);
  EXPECT_TRUE(finite(speck.transform().position()));
  EXPECT_NEAR(speck.transform().position().y, 0.5f, 0.05f);
  stv::RaycastHit hit;
  ASSERT_TRUE(world.raycast({0, 20, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object, &speck.object());
}

TEST_F(FiniteStateTest, NonFinitePoseWrittenByCodeIsUndoneBeforeTheStep) {
  stv::RigidBody& b = moving_box("Puck", {0, 10, 0}, {0, 0, 5});
  steps(2);
  const Vec3 before = b.transform().position();
  b.transform().set_position({kNaN, 10, 0});
  steps(1);
  EXPECT_EQ(engine.log().count("RigidBody on 'Puck': its pose, moved by code, went non-finite"), 1);
  EXPECT_TRUE(finite(b.transform().position()));
  EXPECT_NEAR(distance(b.transform().position(), before), 0, 1e-5f);
  EXPECT_EQ(b.velocity(), Vec3{});

  // A static collider moved to a non-finite place keeps its old one.
  ground.transform().set_position({0, kInf, 0});
  steps(1);
  EXPECT_EQ(engine.log().count("Collider on 'Ground': refused a non-finite pose"), 1);
  EXPECT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}, 10));
}

}  // namespace
}  // namespace physics_test
