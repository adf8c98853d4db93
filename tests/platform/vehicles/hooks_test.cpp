/*
 * Runs a simulated world with a player car and checks what the car's collision, stats and aero
 * code does to it and reports through the hooks. HooksTest adds a pole, installs collision
 * callbacks that write to vectors, and then either delivers collisions by hand or crashes the car
 * into a wall. UpsideDownTest puts the car on its roof through the manager's transport and watches
 * the automatic reset. DownforceTest builds on it to reuse its aero accessor. The base SetUp has
 * to run first, since it builds the world and lets the car settle.
 */
#include "platform/physics/collider.hpp"
#include "platform/vehicles/aero_dynamics.hpp"
#include "platform/vehicles/collision_particles.hpp"
#include "vehicle_fixture.hpp"

namespace vehicles_test {
namespace {

// Stands in for the game's per-vehicle data component.
class StatsMarker : public stv::Component {};

class HooksTest : public VehicleTest {
 protected:
  stv::SceneObject& pole = engine.create_object("Pole");
  std::vector<float> damage_speeds, spark_speeds;
  std::vector<int> spark_contacts;

  void SetUp() override {
    // The base SetUp comes first: it builds the world and settles the car for 50 frames. The
    // pole's collider and the recording hooks are added after that, so nothing from the settling
    // phase lands in the vectors.
    VehicleTest::SetUp();
    pole.transform().set_position({0, 1, 3});
    pole.add_component<stv::BoxCollider>();
    // The damage manager's rule: a hit counts when faster than its tolerance.
    hooks.controller_collision = [this](stv::VehicleController&, float speed) {
      if (speed > 25) damage_speeds.push_back(speed);
    };
    hooks.particles_collision = [this](stv::CollisionParticles&, float speed, int contacts) {
      spark_speeds.push_back(speed);
      spark_contacts.push_back(contacts);
    };
  }
  stv::CollisionParticles& particles() { return *car().object().get_component<stv::CollisionParticles>(); }
};

TEST_F(HooksTest, DamageHookHearsEveryImpactAndTheThresholdAt25IsStrict) {
  // The speeds bracket the limit: 24.99 and exactly 25 are dropped, 25.01 and 60 are kept.
  // last_impact_speed must then hold the 60 that was delivered last.
  for (float speed : {24.99f, 25.0f, 25.01f, 60.0f})
    engine.service<stv::PhysicsWorld>().deliver_collision(car().object(), pole, speed, 2);
  EXPECT_EQ(damage_speeds, (std::vector<float>{25.01f, 60.0f}));
  EXPECT_EQ(car().last_impact_speed(), 60.0f);
}

TEST_F(HooksTest, SparksNeedAnActiveComponentAContactAndASpeedOfFive) {
  stv::PhysicsWorld& w = engine.service<stv::PhysicsWorld>();
  // One condition fails at a time: 4.99 is too slow despite 3 contacts, and 30 is fast enough but
  // has 0 contacts. Speed 5 with 1 contact is the smallest hit that passes.
  w.deliver_collision(car().object(), pole, 4.99f, 3);
  w.deliver_collision(car().object(), pole, 30, 0);
  w.deliver_collision(car().object(), pole, 5, 1);
  w.deliver_collision(car().object(), pole, 60, 4);
  particles().set_enabled(false);
  // The same hit that passed two lines earlier is refused now that the component is disabled, so
  // the spark count stays at 2.
  w.deliver_collision(car().object(), pole, 60, 4);
  EXPECT_EQ(spark_speeds, (std::vector<float>{5, 60}));
  EXPECT_EQ(spark_contacts, (std::vector<int>{1, 4}));
  EXPECT_EQ(particles().sparks(), 2);
}

TEST_F(HooksTest, RealCrashReachesBothHooksWithItsSpeed) {
  // Driven into the wall behind the start, backwards at full reverse is too slow: teleport it facing it.
  stv::VehicleManager& m = engine.service<stv::VehicleManager>();
  m.transport({0, 0.4f, -20}, stv::Quat::euler(0, 180, 0), false);
  // Set after the transport, because transporting with false zeroes the velocity. At 20 m/s the
  // hit stays below the 25 of the damage rule.
  body().set_velocity({0, 0, -20});  // toward the wall at z = -40
  float approach = 0;
  ASSERT_TRUE(run_until(
      [&] {
        // Sampled before each step until a spark is recorded, so it ends up as the speed just
        // before the impact and not the speed after the bounce.
        if (spark_speeds.empty()) approach = body().velocity().magnitude();
        return !spark_speeds.empty();
      },
      200));
  EXPECT_GT(approach, 15);
  EXPECT_NEAR(spark_speeds[0], approach, 0.5f);
  EXPECT_GE(spark_contacts[0], 1);
  EXPECT_EQ(damage_speeds, std::vector<float>{});  // under the tolerance of 25
  EXPECT_EQ(car().last_impact_speed(), spark_speeds[0]);
}

TEST_F(HooksTest, ComponentsFindTheGamesDataOnTheirObjectOrAParent) {
  // The fixture's world has already run its frames, so a fresh engine is used: the lookup hook is
  // set before the world is built, and the marker is added before the first frame.
  stv::Engine e;
  stv::VehicleHooks& h = e.service<stv::VehicleHooks>();
  h.find_player_stats = [](stv::SceneObject& o) -> stv::Component* { return o.get_component<StatsMarker>(); };
  stv::TestWorld w = stv::build_test_world(e);
  StatsMarker& stats = w.player->object().add_component<StatsMarker>();
  e.frame(0.02f);
  stv::AeroDynamics& aero = *w.player->object().get_component_in_children<stv::AeroDynamics>();
  EXPECT_EQ(aero.playerStats.get(), &stats);  // found on the parent
  EXPECT_EQ(w.player->object().get_component<stv::CollisionParticles>()->playerStats.get(), &stats);
  EXPECT_EQ(aero.Wheels.size(), 4u);
}

class UpsideDownTest : public VehicleTest {
 protected:
  stv::AeroDynamics& aero() { return *car().object().get_component_in_children<stv::AeroDynamics>(); }
  void lay_on_roof() {
    engine.service<stv::VehicleManager>().transport({0, 1.5f, 10}, stv::Quat::euler(0, 30, 180), false);
    // 60 frames are 1.2 s for the car to drop from 1.5 m and come to rest on its roof.
    steps(60);
  }
};

TEST_F(UpsideDownTest, VehicleOnItsRoofIsSetBackOnItsWheelsAfterTheResetTimeKeepingItsHeading) {
  lay_on_roof();
  ASSERT_TRUE(aero().upside_down());
  EXPECT_EQ(car().grounded_wheels(), 0);
  // The reset comes 3 s after it came to lie still.
  ASSERT_TRUE(run_until([&] { return !aero().upside_down(); }, 200));
  // 1.0 s of settling plus 1.2 s in lay_on_roof plus 2.0 s gives 4.2 s, so a reset that came too
  // early fails here.
  EXPECT_GT(engine.time().time, 50 * 0.02 + 60 * 0.02 + 2.0);
  EXPECT_NEAR(car().transform().euler_angles().y, 30, 1);
  steps(100);
  EXPECT_EQ(car().grounded_wheels(), 4);
}

TEST_F(UpsideDownTest, WithoutAutomaticResetItStaysOnItsRoof) {
  aero().auto_reset = false;
  lay_on_roof();
  // 6 s, twice the reset time, and the timer must not even have started.
  steps(300);
  EXPECT_TRUE(aero().upside_down());
  EXPECT_EQ(aero().upside_down_time(), 0);
}

TEST_F(UpsideDownTest, RollIsReadBetween60And300Exclusive) {
  struct Case {
    float roll;
    bool upside_down;
  } cases[] = {{0, false}, {60, false}, {61, true}, {180, true}, {299, true}, {300, false}, {330, false}};
  for (const Case& c : cases) {
    // No frame runs between setting the roll and reading it, so physics cannot disturb the exact
    // limits 60 and 300, which both count as upright.
    car().transform().set_rotation(stv::Quat::euler(0, 0, c.roll));
    EXPECT_EQ(aero().upside_down(), c.upside_down) << c.roll;
  }
}

}  // namespace
}  // namespace vehicles_test

namespace vehicles_test {
namespace {

class DownforceTest : public UpsideDownTest {
 protected:
  // Averages over all wheels, so pitch or roll that loads one side more does not decide the
  // result.
  float mean_suspension() {
    float sum = 0;
    for (int w = 0; w < body().wheel_count(); ++w) sum += body().wheel_contact(w).suspension_length;
    return sum / static_cast<float>(body().wheel_count());
  }
};

TEST_F(DownforceTest, PressesTheVehicleOnlyWhileAWheelTouchesTheGround) {
  aero().downforce = 20;
  const float at_rest = mean_suspension();
  body().set_velocity(car().transform().forward() * 20.0f);
  steps(5);
  ASSERT_EQ(car().grounded_wheels(), 4);
  // 20 N per (m/s)^2 at 20 m/s is 8 kN on top of the vehicle's weight: the springs give way.
  EXPECT_LT(mean_suspension(), at_rest - 0.01f);

  // High in the air and fast, it falls as gravity alone pulls, however fast it flies.
  engine.service<stv::VehicleManager>().transport({0, 400, 0}, stv::Quat::identity(), false);
  body().drag = 0;
  // This step refreshes the wheel contacts. The velocity is set afterwards, which discards the
  // fall gained here and lets the next 50 steps make exactly 1 s of free fall.
  steps(1);  // the wheels find no ground from up there
  body().set_velocity({0, 0, 60});
  steps(50);
  ASSERT_EQ(car().grounded_wheels(), 0);
  // At 60 m/s the downforce would be 20 * 60 * 60 = 72 kN, so if it acted in the air the fall
  // would be far faster than 9.81 m/s.
  EXPECT_NEAR(body().velocity().y, -9.81f * 1.0f, 0.1f);
  EXPECT_NEAR(body().velocity().z, 60, 0.5f);
}

}  // namespace
}  // namespace vehicles_test
