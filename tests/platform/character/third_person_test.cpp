#include "platform/character/third_person.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/physics/rigid_body.hpp"
#include "support/engine_fixture.hpp"
#include "support/test_world.hpp"

namespace {

using stv::Key;
using stv::Vec3;

class ThirdPersonTest : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  stv::SceneObject* walker = nullptr;
  stv::ThirdPersonCharacter* character = nullptr;
  stv::RigidBody* body = nullptr;

  void SetUp() override {
    stv::register_physics_types();
    stv::register_character_types();
    stv::build_test_world(engine);
    walker = &engine.create_object("Walker");
    walker->transform().set_position({-20, 0, 0});
    body = &walker->add_component<stv::RigidBody>();
    body->set_mass(70);
    body->set_constraints(stv::kFreezeRotation);
    auto& capsule = walker->add_component<stv::CapsuleCollider>();
    capsule.set_center({0, 0.9f, 0});
    capsule.set_radius(0.3f);
    capsule.set_height(1.8f);
    character = &walker->add_component<stv::ThirdPersonCharacter>();
    steps(25);
  }

  stv::Input& input() { return engine.service<stv::Input>(); }
  void steps(int n) { frames(n, stv::Time::kFixedDeltaTime); }
  Vec3 at() const { return walker->transform().position(); }
  Vec3 facing() const { return walker->transform().forward(); }
  float flat_speed() const {
    const Vec3 v = body->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
  }
};

// The keys and a pad's axes walk and turn the character alike: forward along where it faces, at its speeds.
TEST_F(ThirdPersonTest, KeysAndAxesWalkAndTurnIt) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    float horizontal, vertical;
    float speed;      // after one second
    float turned;     // degrees to the right, after one second
    float advance_z;  // sign of the move along the world's z (it starts facing +z)
  };
  const std::vector<Case> cases = {
      {"up", {Key::Up}, 0, 0, 4, 0, 1},
      {"w", {Key::W}, 0, 0, 4, 0, 1},
      {"down walks back slower", {Key::S}, 0, 0, 2, 0, -1},
      {"right turns in place", {Key::D}, 0, 0, 0, 150, 0},
      {"left", {Key::Left}, 0, 0, 0, -150, 0},
      {"the stick turns by its share", {}, 0.5f, 0, 0, 75, 0},
      {"the pedals walk by their share", {}, 0, 0.5f, 2, 0, 1},
  };
  for (const Case& c : cases) {
    walker->transform().set_rotation(stv::Quat::identity());
    steps(5);
    const Vec3 from = at();
    for (Key k : c.keys) input().press_key(k);
    input().set_axis("Horizontal", c.horizontal);
    input().set_axis("Vertical", c.vertical);
    steps(50);
    EXPECT_NEAR(flat_speed(), c.speed, 0.1f) << c.what;
    const Vec3 f = facing();
    EXPECT_NEAR(std::atan2(f.x, f.z) * stv::kRad2Deg, c.turned, 4) << c.what;  // a step's turn
    EXPECT_NEAR(f.y, 0, 1e-4f) << c.what << ": it stays upright";
    const float moved = at().z - from.z;
    if (c.advance_z == 0)
      EXPECT_NEAR(moved, 0, 0.05f) << c.what;
    else
      EXPECT_GT(moved * c.advance_z, c.speed * 0.8f) << c.what;
    for (Key k : c.keys) input().release_key(k);
    input().set_axis("Horizontal", 0);
    input().set_axis("Vertical", 0);
    steps(2);
    EXPECT_LT(flat_speed(), 0.05f) << c.what << ": it stops when let go";
  }
}

// With nothing held the body is left to whatever else moves it, and a frozen body does not walk.
TEST_F(ThirdPersonTest, ItLeavesTheBodyAloneUnlessWalkedAndNeverWalksAFrozenBody) {
  body->set_velocity({3, 0, 0});
  steps(1);
  EXPECT_GT(body->velocity().x, 2.5f) << "a push was undone";

  body->set_velocity({});
  body->hold_freeze("test");
  const Vec3 from = at();
  input().press_key(Key::Up);
  steps(25);
  EXPECT_LT(distance(at(), from), 1e-3f);
  EXPECT_FALSE(character->walking());
  body->release_freeze("test");
  steps(25);
  EXPECT_TRUE(character->walking());
  EXPECT_GT(distance(at(), from), 1);

  // Turned off, the keys do nothing.
  input().release_key(Key::Up);
  steps(5);
  character->set_enabled(false);
  input().press_key(Key::Up);
  const Vec3 parked = at();
  steps(25);
  EXPECT_LT(flat_speed(), 0.5f);
  EXPECT_LT(distance(at(), parked), 0.2f);
}

TEST_F(ThirdPersonTest, TheCameraFollowsFromBehindAndJumpsWhenTheTargetIsPutFarAway) {
  stv::SceneObject& eye = engine.create_object("Eye");
  auto& camera = eye.add_component<stv::FollowCamera>();
  camera.target = *walker;
  steps(1);
  Vec3 goal, look_at;
  camera.goal(goal, look_at);
  // It starts in its place, behind (the walker faces +z) and above, looking at the walker's head.
  EXPECT_LT(distance(eye.transform().position(), at() + Vec3{0, 3, -6}), 1e-3f);
  EXPECT_LT(distance(goal, eye.transform().position()), 1e-3f);
  EXPECT_NEAR(dot(eye.transform().forward(), (look_at - goal).normalized()), 1, 1e-4f);

  // Walking on, it trails behind and catches up once the walk ends.
  input().press_key(Key::Up);
  steps(50);
  camera.goal(goal, look_at);
  const float lag = distance(eye.transform().position(), goal);
  EXPECT_GT(lag, 0.3f);
  EXPECT_LT(lag, 3.0f);
  input().release_key(Key::Up);
  steps(150);
  camera.goal(goal, look_at);
  EXPECT_LT(distance(eye.transform().position(), goal), 0.05f);

  // The walker turned round: the camera comes round behind it.
  walker->transform().set_rotation(stv::Quat::euler(0, 180, 0));
  steps(200);
  EXPECT_NEAR(eye.transform().position().z - at().z, 6, 0.1f);

  // Put far away, the walker is not chased across the map.
  body->teleport({200, 0, 200}, stv::Quat::identity(), false);
  steps(1);
  camera.goal(goal, look_at);
  EXPECT_LT(distance(eye.transform().position(), goal), 1e-3f);
}

}  // namespace
