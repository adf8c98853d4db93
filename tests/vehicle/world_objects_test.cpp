// The traffic areas that wake their parked vehicles for the player, the ground snap and the breakable
// poles.
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_builder.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "vehicle/move_to_ground.hpp"
#include "vehicle/pole_destroy.hpp"
#include "vehicle/trigger_for_vehicles.hpp"

namespace {

// Drives three components by hand in small built worlds: a trigger area that wakes and sleeps the
// vehicles on its list, one that drops its object onto the ground below, and a pole that the
// player's vehicle knocks down. A shared base supplies the physics service, vehicles and tagged
// bodies, and each derived fixture adds the component under test. Trigger and collision events are
// handed straight to the physics service, so no body has to travel into contact. The tests then
// read active flags, positions and log lines, stepping frames of 0.02 s where time matters.
struct World : ::testing::Test, GameState {
  stv::PhysicsWorld& physics() { return engine.service<stv::PhysicsWorld>(); }
  // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just below a
  // whole number loses none: 2.1 s gives 105.5, which is cut to 105 frames.
  void seconds(double s) { frames(static_cast<int>(s * 50 + 0.5), 0.02f); }

  // `driven` sets both can_control and the controller's enabled state, so a vehicle made with
  // false counts as parked even when its tag is "Player".
  stv::SceneObject& vehicle(const std::string& name, const std::string& tag, bool driven) {
    stv::VehicleBlueprint bp;
    bp.name = name;
    bp.tag = tag;
    stv::SceneObject& v = stv::build_vehicle(engine, bp);
    auto* controller = v.get_component<stv::VehicleController>();
    controller->can_control = driven;
    controller->set_enabled(driven);
    return v;
  }
  // Returns the collider because the trigger helpers take one; a test that needs the object gets
  // it back through object().
  stv::Collider& body(const std::string& name, const std::string& tag) {
    stv::SceneObject& o = engine.create_object(name);
    o.set_tag(tag);
    o.add_component<stv::RigidBody>();
    return o.add_component<stv::SphereCollider>();
  }
};

struct TrafficArea : World {
  void SetUp() override {
    stv::SceneObject& o = engine.create_object("Area");
    auto& box = o.add_component<stv::BoxCollider>();
    box.set_size({50, 10, 50});
    box.set_trigger(true);
    trigger = &box;
    area = &o.add_component<TriggerForVehicles>();
    for (int i = 0; i < 2; ++i) {
      // The second is a player vehicle parked in the area, which the player may drive out.
      stv::SceneObject& parked = vehicle("Parked" + std::to_string(i), i == 0 ? "Untagged" : "Player", false);
      parked.transform().set_position({100.0f + 10 * i, 0, 100});
      // Both vehicles start asleep, so awake() is 0 until the area wakes them.
      parked.set_active(false);
      area->Vehicles.push_back(parked);
    }
    // The frame runs after the list is filled, so whatever the area does in its first frame
    // already finds both vehicles.
    frames(1, 0.02f);
  }
  void enter(stv::Collider& c) { physics().deliver_trigger(*trigger, c, stv::TriggerPhase::Enter); }
  void leave(stv::Collider& c) { physics().deliver_trigger(*trigger, c, stv::TriggerPhase::Exit); }
  // Counts each vehicle's own active flag, a bool that adds 0 or 1, so the result runs from 0 to
  // 2.
  int awake() {
    int n = 0;
    for (const auto& v : area->Vehicles) n += v->active_self();
    return n;
  }

  stv::Collider* trigger = nullptr;
  TriggerForVehicles* area = nullptr;
};

// Every case ends with an exit that must leave the area at rest, also when the enter woke nothing,
// so the next case starts again from zero awake vehicles.
TEST_F(TrafficArea, OnlyTheCharacterOrADrivenPlayerVehicleWakesIt) {
  struct Case {
    const char* what;
    std::string tag;
    bool driven;  // for vehicles: controller on
    bool vehicle;
    bool wakes;
  };
  const Case cases[] = {
      {"the walking character", "Character", false, false, true},
      {"the driven player vehicle", "Player", true, true, true},
      {"a parked player vehicle pushed in", "Player", false, true, false},
      {"a race opponent", "AI", true, true, false},
      {"a traffic vehicle", "Untagged", true, true, false},
      {"a pet", "Pet", false, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "Body" + std::to_string(n++);
    stv::Collider& other =
        c.vehicle ? *vehicle(name, c.tag, c.driven).get_component<stv::BoxCollider>() : body(name, c.tag);
    enter(other);
    EXPECT_EQ(area->Onetime, c.wakes) << c.what;
    EXPECT_EQ(awake(), c.wakes ? 2 : 0) << c.what;
    leave(other);
    EXPECT_FALSE(area->Onetime) << c.what;
    EXPECT_EQ(awake(), 0) << c.what;
  }
}

TEST_F(TrafficArea, ASecondPlayerBodyChangesNothingAndTheFirstExitSleepsTheArea) {
  stv::Collider& walker = body("Walker", "Character");
  stv::Collider& car = *vehicle("Car", "Player", true).get_component<stv::BoxCollider>();
  enter(walker);
  // With one vehicle asleep by other means, a second wake would show as 2 rather than 1.
  area->Vehicles[0]->set_active(false);  // something else put one to sleep
  enter(car);
  EXPECT_EQ(awake(), 1) << "an active area does not wake again";
  // The car leaves while the walker is still inside, and that is enough to put the area to sleep:
  // bodies inside are not counted. The walker's later exit finds nothing left to change.
  leave(car);
  EXPECT_FALSE(area->Onetime);
  EXPECT_EQ(awake(), 0);
  leave(walker);
  EXPECT_EQ(awake(), 0);
}

TEST_F(TrafficArea, TheDrivenVehicleStaysAwakeWhenItDrivesOut) {
  // Index 1 is the vehicle tagged "Player"; index 0 is untagged and has to fall asleep on the same
  // exit.
  stv::SceneObject& driven = *area->Vehicles[1];
  stv::Collider& walker = body("Walker", "Character");
  enter(walker);
  ASSERT_EQ(awake(), 2);
  // The player got into one of the area's vehicles and drives it out.
  auto* controller = driven.get_component<stv::VehicleController>();
  controller->set_enabled(true);
  controller->can_control = true;
  leave(*driven.get_component<stv::BoxCollider>());
  EXPECT_FALSE(area->Onetime);
  EXPECT_FALSE(area->Vehicles[0]->active_self());
  EXPECT_TRUE(driven.active_self());

  area->SetVehiclesActive(true);
  EXPECT_EQ(awake(), 2);
  // The controller stays enabled here, so clearing can_control alone is enough to let the vehicle
  // sleep with the other one.
  controller->can_control = false;  // parked again: it may sleep
  area->SetVehiclesActive(false);
  EXPECT_EQ(awake(), 0);
}

struct Ground : World {
  void SetUp() override {
    stv::SceneObject& ground = engine.create_object("Ground");
    // The box is 1 high and centred at y = -0.5, which puts its top at y = 0. With Ofset at 0.25 a
    // snapped object therefore ends at y = 0.25.
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<stv::BoxCollider>().set_size({100, 1, 100});
    stv::SceneObject& o = engine.create_object("Sign");
    o.transform().set_position({3, 5, 3});
    snap = &o.add_component<MoveToGround>();
    snap->Ofset = {0, 0.25f, 0};
    frames(1, 0.02f);
  }
  stv::Vec3 at() const { return snap->transform().position(); }
  MoveToGround* snap = nullptr;
};

TEST_F(Ground, ASnapDownLandsAtTheOffsetAboveTheGround) {
  const size_t mark = log_mark();
  snap->SetPositionToGround();
  EXPECT_LT(stv::distance(at(), {3, 0.25f, 3}), 1e-3f);
  const std::vector<std::string> lines = lines_since(mark);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].rfind("Did hit ", 0), 0u) << lines[0];
  // "Did hit " is eight characters long, so the distance starts at index 8. The ray begins at 5 +
  // 1 = 6 and the ground's top is at 0, hence 6.
  EXPECT_NEAR(std::stof(lines[0].substr(8)), 6, 1e-3) << "from one unit above its place";
  // The result comes from the hit point plus the offset, not from the current height, so repeating
  // the snap does not climb by another 0.25.
  snap->SetPositionToGround();
  EXPECT_LT(stv::distance(at(), {3, 0.25f, 3}), 1e-3f) << "a second snap stays";
}

TEST_F(Ground, TheDirectionTurnsWithTheObjectAndItsOwnCollidersAreNoGround) {
  // Its own box and a child's box around its origin would stop the ray at once.
  snap->object().add_component<stv::BoxCollider>().set_size({2, 4, 2});
  stv::SceneObject& part = engine.create_object("Part", &snap->object());
  part.add_component<stv::BoxCollider>().set_size({1, 1, 1});
  // Turned upside down, "up" in its own axes points at the ground.
  snap->transform().set_rotation(stv::Quat::euler(180, 0, 0));
  // Half a turn about x maps (0, 1, 0) to (0, -1, 0). The object still lands at y = +0.25, so
  // Ofset is applied in world axes while Direction turns with the object.
  snap->Direction = {0, 1, 0};
  frames(1, 0.02f);
  snap->SetPositionToGround();
  EXPECT_LT(stv::distance(at(), {3, 0.25f, 3}), 1e-3f);
}

TEST_F(Ground, WithoutAHitTheObjectStaysWhereItWas) {
  snap->Direction = {0, 1, 0};  // nothing above
  const size_t mark = log_mark();
  // Repeated misses must not let the start height, one unit above the object, creep into its
  // position, and they must log nothing.
  for (int i = 0; i < 3; ++i) snap->SetPositionToGround();
  EXPECT_EQ(at(), (stv::Vec3{3, 5, 3}));
  EXPECT_TRUE(lines_since(mark).empty());

  snap->Direction = {0, -1, 0};
  snap->object().set_active(false);
  snap->SetPositionToGroundIfActive();
  EXPECT_EQ(at(), (stv::Vec3{3, 5, 3})) << "an inactive object is not snapped";
  snap->object().set_active(true);
  snap->SetPositionToGroundIfActive();
  EXPECT_LT(stv::distance(at(), {3, 0.25f, 3}), 1e-3f);
}

struct Pole : World {
  PoleDestroy& pole(bool with_body = true) {
    // The references are set between begin_build and end_build. The check for a missing body has
    // run by the time this helper returns, as the last test reads its error without stepping a
    // frame.
    engine.begin_build();
    stv::SceneObject& o = engine.create_object("Pole");
    o.add_component<stv::BoxCollider>().set_size({0.3f, 4, 0.3f});
    auto& destroy = o.add_component<PoleDestroy>();
    if (with_body) destroy.body = o.add_component<stv::RigidBody>();
    effect = &engine.create_object("Sparks", &o);
    effect->set_active(false);
    destroy.particleEffect = *effect;
    engine.end_build();
    return destroy;
  }
  stv::SceneObject* effect = nullptr;
};

TEST_F(Pole, RestsUntilThePlayerHitsItThenShowsTheEffectAndGoes) {
  PoleDestroy& p = pole();
  EXPECT_TRUE(p.body->is_sleeping());
  stv::SceneObject& car = vehicle("Car", "Player", true);
  physics().deliver_collision(p.object(), car, 8, 1);
  EXPECT_TRUE(effect->active_self());
  seconds(2.1);
  EXPECT_FALSE(effect->active_self()) << "the effect lasts particleDuration";
  EXPECT_EQ(engine.find("Pole"), &p.object());
  // The pole outlives its effect: it is still found 2.1 s after the hit and is gone by 5.1 s.
  seconds(3);
  EXPECT_EQ(engine.find("Pole"), nullptr);
}

TEST_F(Pole, AHitByAnythingButThePlayerLeavesItStanding) {
  PoleDestroy& p = pole();
  // "Character" is among the refused tags: the walking player wakes a traffic area but does not
  // fell a pole.
  for (const char* tag : {"AI", "Character", "Untagged"}) {
    stv::SceneObject& other = body(std::string("Hit") + tag, tag).object();
    physics().deliver_collision(p.object(), other, 8, 1);
  }
  // Six seconds is longer than the 5.1 s within which a struck pole disappears, so a delayed
  // removal would show here.
  seconds(6);
  EXPECT_EQ(engine.find("Pole"), &p.object());
  EXPECT_FALSE(effect->active_self());
}

TEST_F(Pole, WithoutABodyItSaysSo) {
  pole(false);
  EXPECT_NE(error_text().find("PoleDestroy \"Pole\": the rigid body is not assigned."), std::string::npos)
      << error_text();
}

}  // namespace
