/*
 * Checks what an impact between 3D bodies reports to the two objects involved: who met whom, how
 * fast and through which contacts. Scenes are built from the fixture's boxes and stepped, and the
 * Recorders on the objects fill the shared EventLog that the tests read afterwards. The
 * crafted-impact test takes no steps and hands the world a ready-made impact instead.
 */
#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using stv::Vec3;
using Lines = std::vector<std::string>;

class CollisionTest : public PhysicsTest {
 protected:
  std::vector<stv::Collision>& collisions() { return engine.service<EventLog>().collisions; }
};

TEST_F(CollisionTest, ImpactReportsItsSpeedAndContactsOnceToBothObjects) {
  stv::SceneObject& wall = box("Wall", {0, 0, 10}, {10, 10, 1});
  wall.add_component<Recorder>();
  stv::RigidBody& ball = moving_box("Ball", {0, 0, 0}, {0, 0, 30});
  ball.object().add_component<Recorder>();
  steps(40);
  ASSERT_EQ(lines(), (Lines{"Wall collision Ball", "Ball collision Wall"}));
  ASSERT_EQ(collisions().size(), 2u);
  // A Recorder writes its line and stores its collision in the same callback, so the order of
  // lines() checked above also tells whose view each entry is.
  const stv::Collision& seen_by_wall = collisions()[0];
  const stv::Collision& seen_by_ball = collisions()[1];
  EXPECT_NEAR(seen_by_ball.relative_speed(), 30, 1e-3f);
  // Each side gets its own velocity minus the other's: 30 - 0 for the ball, 0 - 30 for the wall.
  EXPECT_NEAR(seen_by_ball.relative_velocity.z, 30, 1e-3f);
  EXPECT_NEAR(seen_by_wall.relative_velocity.z, -30, 1e-3f);
  EXPECT_GE(seen_by_ball.contact_count(), 1);
  EXPECT_EQ(seen_by_ball.rigidbody.get(), nullptr);
  EXPECT_EQ(seen_by_wall.rigidbody.get(), &ball);
  // Normals point from the other object toward the one that sees the contact.
  EXPECT_LT(seen_by_ball.contacts[0].normal.z, -0.9f);
  EXPECT_GT(seen_by_wall.contacts[0].normal.z, 0.9f);
  EXPECT_NEAR(seen_by_ball.contacts[0].point.z, 9.5f, 0.05f);
}

TEST_F(CollisionTest, RestingContactIsOneEnterAndANewTouchIsAnother) {
  stv::SceneObject& ground = box("Ground", {0, -0.5f, 0}, {50, 1, 50});
  ground.add_component<Recorder>();
  stv::SceneObject& crate = box("Crate", {0, 2, 0}, {1, 1, 1});
  auto& body = crate.add_component<stv::RigidBody>();
  steps(150);
  EXPECT_EQ(lines(), (Lines{"Ground collision Crate"}));
  body.set_velocity({0, 6, 0});
  steps(150);
  EXPECT_EQ(lines(), (Lines{"Ground collision Crate", "Ground collision Crate"}));
}

TEST_F(CollisionTest, StaticAndKinematicPairsReportNothing) {
  box("Ground", {0, -0.5f, 0}, {50, 1, 50}).add_component<Recorder>();
  // The lift's underside lies at 0.4 - 0.5 = -0.1, so it overlaps the ground from the start and
  // the silence cannot come from a gap.
  stv::RigidBody& lift = moving_box("Lift", {0, 0.4f, 0}, {});
  lift.set_kinematic(true);
  lift.object().add_component<Recorder>();
  steps(10);
  EXPECT_EQ(lines(), Lines{});
}

TEST_F(CollisionTest, CraftedImpactCarriesExactlyTheGivenSpeedAndContacts) {
  stv::SceneObject& car = box("Car", {0, 0, 0}, {1, 1, 1});
  car.add_component<stv::RigidBody>();
  car.add_component<Recorder>();
  stv::SceneObject& pole = box("Pole", {3, 1, 2}, {1, 1, 1});
  pole.add_component<Recorder>();
  for (float speed : {24.999f, 25.0f, 25.001f, 60.0f}) {
    collisions().clear();
    world.deliver_collision(car, pole, speed, 3);
    ASSERT_EQ(collisions().size(), 2u);
    for (const stv::Collision& c : collisions()) {
      EXPECT_EQ(c.relative_speed(), speed);
      EXPECT_EQ(c.contact_count(), 3);
    }
    // The object passed first is told first, so entry 0 is the car's view and names the pole.
    EXPECT_EQ(collisions()[0].object.get(), &pole);
    EXPECT_EQ(collisions()[1].object.get(), &car);
    EXPECT_EQ(collisions()[1].rigidbody.get(), car.get_component<stv::RigidBody>());
  }
  collisions().clear();
  world.deliver_collision(car, pole, 10, 0);
  EXPECT_EQ(collisions()[0].contact_count(), 0);
}

}  // namespace
}  // namespace physics_test
