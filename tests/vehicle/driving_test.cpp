// Driving as a player expects it, for every shipped vehicle in the Gameplay scene on level ground: it sets
// off at once at any steering angle however it was brought to rest, the brake stops it whichever way it
// rolls before it reverses, and the walking character cannot push it while it is parked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/shipped_gameplay.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigid_body.hpp"
#include "vehicle/shipped_vehicles.hpp"

namespace {

using stv::Vec3;

class Driving : public testing::TestWithParam<int> {
 protected:
  ShippedGameplay game{true, GetParam()};
  stv::VehicleController& car = game.vehicle();
  std::string name = game.stats->CarName;

  void drive_in() {
    game.get_in();
    home = car.transform().position();
  }
  // Each case from the same place on the open road, clear of the mission triggers further on (placed
  // directly, at rest, and settled on its springs).
  void back_home() {
    car.drive({});
    game.engine.service<stv::PhysicsWorld>().teleport(car.object(), home, stv::Quat::identity());
    game.seconds(1);
  }
  Vec3 home;
  float along() const { return car.forward_speed(); }
  // On the brake until it stands, then off it (held on, it would go on to reverse).
  void brake_to_rest() {
    car.drive({0, 1, 0, 0, 0});
    for (int i = 0; i < 500 && car.speed() > 1; ++i) game.seconds(0.02);
    car.drive({});
  }
};

// How a vehicle came to stand still before the throttle goes down.
enum class Rest { JustEntered, BrakedToRest, Released };

const char* rest_name(Rest r) {
  switch (r) {
    case Rest::JustEntered:
      return "just entered";
    case Rest::BrakedToRest:
      return "braked to rest";
    default:
      return "released from a freeze";
  }
}

TEST_P(Driving, FromRestFullThrottleMovesWithinAThirdOfASecondAtAnySteeringAngle) {
  drive_in();
  for (Rest rest : {Rest::JustEntered, Rest::BrakedToRest, Rest::Released})
    for (float steer : {0.0f, 1.0f, -1.0f, 0.5f}) {
      SCOPED_TRACE(name + ", " + rest_name(rest) + ", steering " + std::to_string(steer));
      back_home();
      if (rest == Rest::BrakedToRest) {
        car.drive({1, 0, 0, 0, 0});
        game.seconds(2);
        brake_to_rest();
      } else if (rest == Rest::Released) {
        // As a start countdown holds the vehicle and lets it go.
        car.rigid_body()->hold_freeze("countdown");
        game.seconds(1);
        car.rigid_body()->release_freeze("countdown");
      }
      car.drive({0, 0, steer, 0, 0});  // the wheels already turned
      game.seconds(1);
      ASSERT_LT(car.speed(), 1.5f);
      const Vec3 from = car.transform().position();
      car.drive({1, 0, steer, 0, 0});
      game.seconds(0.3);
      EXPECT_GT(stv::distance(from, car.transform().position()), 0.15f);
      EXPECT_GT(along(), 3);
    }
}

// The brake held from a rolling start: it always brakes to a standstill first; only then, still held, does
// it drive backwards, no faster than the reverse speed.
struct Roll {
  const char* what;
  float kmh;  // along the vehicle's forward, negative rolling backwards
};

TEST_P(Driving, TheBrakeStopsTheVehicleWhicheverWayItRollsBeforeItReverses) {
  drive_in();
  for (Roll roll : {Roll{"forwards at 60 km/h", 60}, Roll{"backwards at 40 km/h after a spin", -40},
                    Roll{"backwards at 15 km/h", -15}, Roll{"at a standstill", 0}}) {
    SCOPED_TRACE(name + ", rolling " + roll.what);
    back_home();
    car.rigid_body()->set_velocity(car.transform().forward() * (roll.kmh / 3.6f));
    car.drive({0, 1, 0, 0, 0});
    float slowest = std::abs(along());
    int steps = 0;
    while (std::abs(along()) > 1.5f && steps++ < 250) {
      game.seconds(0.02);
      EXPECT_LE(std::abs(along()), slowest + 0.5f) << "the brake drove it on";
      slowest = std::min(slowest, std::abs(along()));
      EXPECT_FALSE(car.reversing());
    }
    EXPECT_LT(std::abs(along()), 1.5f) << "not stopped within 5 s";
    game.seconds(3);
    EXPECT_TRUE(car.reversing());
    EXPECT_LT(along(), -5);
    EXPECT_GT(along(), -car.reverse_speed - 2);
    // Let go: it no longer reverses; the throttle takes it forwards again.
    car.drive({1, 0, 0, 0, 0});
    game.seconds(0.02);
    EXPECT_FALSE(car.reversing());
    game.seconds(3);
    EXPECT_GT(along(), 5);
    car.drive({0, 1, 0, 0, 0});
    game.seconds(0.5);
    EXPECT_FALSE(car.reversing()) << "reverse engaged while still rolling forwards";
  }
}

TEST_P(Driving, TheWalkingCharacterCannotPushTheParkedVehicle) {
  game.seconds(1);
  stv::SceneObject& body = car.object();
  const stv::Transform& t = body.transform();
  const Vec3 size = game.content.vehicles.gameplay[static_cast<size_t>(GetParam())].size;
  struct Side {
    const char* what;
    Vec3 offset;   // from the vehicle, in its frame, where the character starts walking toward its middle
    bool head_on;  // else it glances off the corner and walks on along the side
  };
  for (Side side :
       {Side{"its side", {-(size.x / 2 + 2), 0, 0}, true}, Side{"its front", {0, 0, size.z / 2 + 2}, true},
        Side{"its back", {0, 0, -(size.z / 2 + 2)}, true},
        Side{"a front corner", {-(size.x / 2 + 1.5f), 0, size.z / 2 + 1.5f}, false}}) {
    SCOPED_TRACE(name + ", walking into " + side.what);
    const Vec3 start = t.transform_point(side.offset);
    const Vec3 toward = body.transform().position() - start;
    game.place_character({start.x, 0.05f, start.z});
    game.character_object().transform().set_rotation(stv::Quat::look_rotation({toward.x, 0, toward.z}));
    const Vec3 parked = t.position();
    const stv::Quat parked_turn = t.rotation();
    game.engine.service<stv::Input>().set_axis("Vertical", 1);
    game.seconds(3);  // 2 m to walk, then 2 s against it
    game.engine.service<stv::Input>().set_axis("Vertical", 0);
    game.seconds(0.5);
    EXPECT_LT(stv::distance(parked, t.position()), 0.02f);
    EXPECT_LT(stv::angle(parked_turn, t.rotation()), 0.5f);
    if (!side.head_on) continue;
    // It did walk up to the vehicle and stands against it.
    const Vec3 walked = game.character_object().transform().position();
    EXPECT_LT(stv::distance(walked, t.position()), stv::distance(start, t.position()) - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedVehicles, Driving, testing::ValuesIn(shipped_vehicles()),
                         shipped_vehicle_name);

}  // namespace
