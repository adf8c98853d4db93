#include <algorithm>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using stv::Vec3;
using Lines = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
 protected:
  // A 4-unit volume at the origin with a recorder, and a 1-unit body with a recorder.
  stv::SceneObject& volume = box("Volume", {0, 0, 0}, {4, 4, 4}, true);
  void SetUp() override { volume.add_component<Recorder>(); }

  int count(const std::string& line) {
    return static_cast<int>(std::count(lines().begin(), lines().end(), line));
  }
};

TEST_F(TriggerTest, BodyDrivingThroughAVolumeEntersStaysEveryStepAndLeaves) {
  // 10 units per second: 0.2 per step. Overlap lasts while |z| < 2.5, which is 25 steps.
  stv::RigidBody& car = moving_box("Car", {0, 0, -4}, {0, 0, 10});
  car.object().add_component<Recorder>();
  steps(60);
  Lines volume_side, car_side;
  for (const std::string& l : lines()) (l.rfind("Volume", 0) == 0 ? volume_side : car_side).push_back(l);
  ASSERT_FALSE(volume_side.empty());
  EXPECT_EQ(volume_side.front(), "Volume enter Car");
  EXPECT_EQ(volume_side.back(), "Volume exit Car");
  EXPECT_EQ(count("Volume enter Car"), 1);
  EXPECT_EQ(count("Volume exit Car"), 1);
  EXPECT_NEAR(count("Volume stay Car"), 24, 1);
  // The body's side hears the same story, naming the volume.
  ASSERT_EQ(car_side.size(), volume_side.size());
  EXPECT_EQ(car_side.front(), "Car enter Volume");
  EXPECT_EQ(car_side.back(), "Car exit Volume");
  // Each step delivers to the trigger's object first.
  EXPECT_EQ(lines()[0], "Volume enter Car");
  EXPECT_EQ(lines()[1], "Car enter Volume");
}

TEST_F(TriggerTest, TurnedBoxesTouchTheVolumeOnlyWhereTheirShapesOverlap) {
  // The volume turned a quarter about y reaches 2.83 out along x and z at its corners, but its faces
  // stand 2 from the centre along the diagonals; 1-unit boxes (some turned too) here and there.
  volume.transform().set_euler_angles({0, 45, 0});
  struct Case {
    const char* name;
    Vec3 at, euler;
    bool touches;
  } cases[] = {
      {"Inside", {0, 0, 0}, {}, true},
      {"OnACorner", {2.9f, 0, 0}, {}, true},
      {"OffAFace", {-2.4f, 0, -2.4f}, {}, false},  // inside the volume's bounding box
      {"TurnedOffAFace", {1.9f, 0, -1.9f}, {0, 45, 0}, false},
      {"TurnedIntoAFace", {1.6f, 0, -1.6f}, {0, 45, 0}, true},
      {"Above", {0, 2.6f, 1.5f}, {}, false},
      {"TiltedOnTop", {0, 2.6f, 0}, {0, 0, 45}, true},  // its lower edge dips below the top face
  };
  for (const Case& c : cases) {
    stv::SceneObject& o = box(c.name, c.at, {1, 1, 1});
    o.transform().set_euler_angles(c.euler);
    o.add_component<stv::RigidBody>().set_kinematic(true);
  }
  steps(2);
  for (const Case& c : cases)
    EXPECT_EQ(count(std::string("Volume enter ") + c.name), c.touches ? 1 : 0) << c.name;
}

TEST_F(TriggerTest, EventsReachEveryComponentOfBothObjectsAndTheBodysObject) {
  volume.add_component<Recorder>();
  stv::SceneObject& car = engine.create_object("Car");
  car.add_component<stv::RigidBody>().set_use_gravity(false);
  car.add_component<Recorder>();
  stv::SceneObject& hull = box("Hull", {0, 0, 0}, {1, 1, 1}, false, &car);
  hull.add_component<Recorder>();
  steps(1);
  EXPECT_EQ(lines(),
            (Lines{"Volume enter Hull", "Volume enter Hull", "Hull enter Volume", "Car enter Volume"}));
}

TEST_F(TriggerTest, DisabledComponentsStillHearTriggers) {
  volume.get_component<Recorder>()->set_enabled(false);
  moving_box("Car", {0, 0, 0}, {});
  steps(1);
  EXPECT_EQ(lines(), (Lines{"Volume enter Car"}));
}

TEST_F(TriggerTest, LeavingTheWorldInsideAVolumeProducesTheExitAtOnce) {
  struct Case {
    const char* name;
    void (*leave)(stv::Engine&, stv::SceneObject& car);
    Lines expected;  // after the leave, before any further step
  } cases[] = {
      {"deactivated",
       [](stv::Engine&, stv::SceneObject& car) { car.set_active(false); },
       {"Volume exit Car", "Car exit Volume"}},
      {"collider disabled",
       [](stv::Engine&, stv::SceneObject& car) { car.get_component<stv::BoxCollider>()->set_enabled(false); },
       {"Volume exit Car", "Car exit Volume"}},
      // A destroyed object's own components are on their way out; only the volume hears.
      {"destroyed",
       [](stv::Engine& e, stv::SceneObject& car) {
         e.destroy(car);
         e.flush_destroyed();
       },
       {"Volume exit Car"}},
  };
  for (const Case& c : cases) {
    lines().clear();
    stv::RigidBody& car = moving_box("Car", {0, 0, 0}, {});
    car.object().add_component<Recorder>();
    steps(2);
    ASSERT_EQ(lines(), (Lines{"Volume enter Car", "Car enter Volume", "Volume stay Car", "Car stay Volume"}))
        << c.name;
    lines().clear();
    stv::SceneObject& object = car.object();
    const stv::SlotId id = object.slot_id();
    c.leave(engine, object);
    EXPECT_EQ(lines(), c.expected) << c.name;
    lines().clear();
    steps(2);
    EXPECT_EQ(lines(), Lines{}) << c.name;
    if (stv::SceneObject* still = engine.resolve_object(id)) engine.destroy(*still);
    engine.flush_destroyed();
  }
}

TEST_F(TriggerTest, ReactivatedBodyEntersAgain) {
  stv::RigidBody& car = moving_box("Car", {0, 0, 0}, {});
  steps(1);
  car.object().set_active(false);
  car.object().set_active(true);
  lines().clear();
  steps(1);
  EXPECT_EQ(lines(), (Lines{"Volume enter Car"}));
}

TEST_F(TriggerTest, DeactivatedVolumeTellsTheBodyItLeft) {
  stv::RigidBody& car = moving_box("Car", {0, 0, 0}, {});
  car.object().add_component<Recorder>();
  steps(1);
  lines().clear();
  volume.set_active(false);
  EXPECT_EQ(lines(), (Lines{"Volume exit Car", "Car exit Volume"}));
}

TEST_F(TriggerTest, OnlyPairsWithARigidBodyCount) {
  box("Statue", {0, 0, 0}, {1, 1, 1});       // static collider inside the volume
  box("Other", {0, 0, 1}, {1, 1, 1}, true);  // static trigger overlapping it
  stv::RigidBody& kinematic = moving_box("Lift", {0, 0, -1}, {});
  kinematic.set_kinematic(true);
  steps(3);
  // Only the kinematic body is reported, by both volumes.
  for (const std::string& l : lines()) EXPECT_NE(l.find("Lift"), std::string::npos) << l;
  EXPECT_EQ(count("Volume enter Lift"), 1);
}

TEST_F(TriggerTest, CraftedEventsReachBothSidesLikeTheStepsDo) {
  stv::SceneObject& car = box("Car", {50, 0, 0}, {1, 1, 1});
  car.add_component<Recorder>();
  stv::Collider& trigger = *volume.get_component<stv::Collider>();
  stv::Collider& body = *car.get_component<stv::Collider>();
  world.deliver_trigger(trigger, body, stv::TriggerPhase::Enter);
  world.deliver_trigger(trigger, body, stv::TriggerPhase::Stay);
  world.deliver_trigger(trigger, body, stv::TriggerPhase::Exit);
  EXPECT_EQ(lines(), (Lines{"Volume enter Car", "Car enter Volume", "Volume stay Car", "Car stay Volume",
                            "Volume exit Car", "Car exit Volume"}));
}

// A handler that switches its own volume off: later events of the step must not name it any more.
class Switcher : public stv::Component {
 public:
  void on_trigger_enter(stv::Collider&) override { object().set_active(false); }
};

TEST_F(TriggerTest, HandlerThatDeactivatesItsVolumeEndsThePairCleanly) {
  volume.add_component<Switcher>();
  stv::RigidBody& car = moving_box("Car", {0, 0, 0}, {});
  car.object().add_component<Recorder>();
  steps(3);
  EXPECT_EQ(lines(), (Lines{"Volume enter Car", "Volume exit Car", "Car exit Volume"}));
}

}  // namespace
}  // namespace physics_test
