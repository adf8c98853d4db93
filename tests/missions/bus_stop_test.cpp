// Bus stops: only the player's vehicle in the centre box, across the area's forward axis and nearly at
// rest, is stopped and reported; anywhere in the area it is braked; the marker bobs while the area is open.
#include "missions/bus_stop.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/game_state.hpp"
#include "missions/missions_types.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "trigger_bodies.hpp"

namespace {

struct BusStop : GameStateTest {
  BusStop() {
    // The mission types are registered before the first of their components is created.
    register_missions_types();
    engine.begin_build();
    stv::SceneObject& stop_object = engine.create_object("BusStop");
    stop_object.transform().set_position({80, 0, 40});
    stop = &stop_object.add_component<BusStopScript>();
    stv::SceneObject& area_object = engine.create_object("BusStopArea", &stop_object);
    // With a yaw of 90 the area's forward axis lies along world x. A bus standing across it
    // therefore heads 0 or 180, the two headings reported below.
    area_object.transform().set_euler_angles({0, 90, 0});
    area_object.add_component<stv::BoxCollider>().set_trigger(true);
    area_object.add_component<RendererMaterials>().materials.push_back({"area"});
    engine.create_object(BusStopAreaScript::kPad, &area_object)
        .add_component<RendererMaterials>()
        .materials.push_back({"pad"});
    marker = &engine.create_object(BusStopAreaScript::kMarker, &area_object);
    // 4 is the marker's rest height. With an effect height of 0.5 it rises to about 4.5 before it
    // turns, and it must return to 4 when hidden.
    marker->transform().set_position({80, 4, 40});
    area = &area_object.add_component<BusStopAreaScript>();
    // The centre box is small enough that a bus 2 units off along x, as in the first row of the
    // stop test, is outside it.
    area->tolarance = {1.5f, 1.5f};
    area->maxSpeed = 1;
    area->areaFriction = 0.05f;
    area->tolaranceAreaFriction = 0.5f;
    area->angleDifferenceTolarance = 10;
    area->showOnEnter = true;
    area->entercolor = {0, 1, 0, 1};
    area->exitcolor = {1, 1, 1, 1};
    area->markerEffectHeight = 0.5f;
    area->markerEffectSpeed = 1;
    engine.end_build();
    bus = &body("bus", "Player");
    ball = &body("ball", "Untagged");
    // Subscribed once here, so a test sets reports back to 0 before it counts again.
    stop->stopped.subscribe([this] { ++reports; });
    frames(1);
  }

  stv::Collider& body(const std::string& name, const std::string& tag) {
    return mission_test::tagged_body(engine, name, tag);
  }
  void deliver(stv::Collider& who, stv::TriggerPhase phase) {
    mission_test::deliver(engine, *area, who, phase);
  }
  // The bus placed relative to the area's centre, heading `yaw`, moving at `speed` along its heading.
  void place(stv::Vec2 offset, float yaw, float speed) {
    stv::RigidBody& rb = *bus->get_component<stv::RigidBody>();
    // The teleport comes first, because the velocity on the next line takes its direction from the
    // new heading. offset.y is used as world z.
    rb.teleport({80 + offset.x, 0, 40 + offset.y}, stv::Quat::euler(0, yaw, 0), false);
    rb.set_velocity(rb.object().transform().forward() * speed);
  }
  float bus_speed() { return bus->get_component<stv::RigidBody>()->velocity().magnitude(); }
  stv::Color pad_color() {
    return area->object()
        .find_child(BusStopAreaScript::kPad)
        ->get_component<RendererMaterials>()
        ->materials[0]
        .get_color(BusStopAreaScript::kPadColor);
  }

  BusStopScript* stop = nullptr;
  BusStopAreaScript* area = nullptr;
  stv::SceneObject* marker = nullptr;
  stv::Collider* bus = nullptr;
  stv::Collider* ball = nullptr;
  int reports = 0;
};

TEST(BusStopHeading, IsAcrossTheAreaFacingEitherWay) {
  struct Case {
    float vehicle, area;
    bool across;
  };
  // The difference between the two yaws must lie less than 10 degrees from a right angle, either
  // way round. 99 is 9 off and passes; 100 is 10 off and does not, so the limit itself is
  // excluded. 350 over 260 differs by exactly 90.
  for (const Case& c :
       {Case{90, 0, true}, Case{270, 0, true}, Case{0, 0, false}, Case{180, 0, false}, Case{99, 0, true},
        Case{100, 0, false}, Case{0, 90, true}, Case{350, 260, true}, Case{45, 0, false}})
    EXPECT_EQ(BusStopAreaScript::across(c.vehicle, c.area, 10), c.across) << c.vehicle << " over " << c.area;
}

TEST_F(BusStop, OnlyAProperStopIsReported) {
  struct Case {
    const char* name;
    stv::Vec2 offset;
    float yaw;  // the area's yaw is 90
    float speed;
    bool reported;
  };
  // Each row after the first two changes one thing about a proper stop. The headings 180 and 0 are
  // a right angle away from the area's 90, while 90 itself lies along its axis.
  const Case cases[] = {
      {"off the centre", {2, 0}, 180, 0.0005f, false},
      {"along the area's axis", {0, 0}, 90, 0.0005f, false},
      {"across, facing one way", {0, 0}, 180, 0.0005f, true},
      {"across, facing the other", {0, 0}, 0, 0.0005f, true},
      {"across but rolling", {0, 0}, 180, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports = 0;
    place(c.offset, c.yaw, c.speed);
    // Measured after placing and before the delivery, so the braking check compares the speed
    // within one row. Even the crawl of 0.0005 has to drop.
    const float before = bus_speed();
    deliver(*bus, stv::TriggerPhase::Stay);
    EXPECT_EQ(reports, c.reported ? 1 : 0);
    if (c.reported) {
      // A reported stop sets the speed to exactly 0; the braking of the other rows only lowers it.
      EXPECT_EQ(bus_speed(), 0.0f);
      EXPECT_TRUE(area->disabled);
    } else {
      EXPECT_LT(bus_speed(), before) << "the area brakes wherever the vehicle is in it";
    }
  }
  reports = 0;
  // The bus is put in a perfect stop for both checks that follow. First only the ball's tag can
  // explain the silence, then only the disabled stop script.
  place({0, 0}, 180, 0);
  deliver(*ball, stv::TriggerPhase::Stay);
  EXPECT_EQ(reports, 0) << "only the player's vehicle stops";
  stop->enabled = false;
  deliver(*bus, stv::TriggerPhase::Stay);
  EXPECT_EQ(reports, 0) << "a disabled stop hears nothing";
}

TEST_F(BusStop, ThePadShowsWhatEnteredAndLeft) {
  // The ball is not the player's vehicle, yet it colours the pad: entering gives green, with red
  // at 0, and leaving gives white, with red back at 1.
  deliver(*ball, stv::TriggerPhase::Enter);
  EXPECT_EQ(pad_color().g, 1.0f);
  EXPECT_EQ(pad_color().r, 0.0f);
  deliver(*ball, stv::TriggerPhase::Exit);
  EXPECT_EQ(pad_color().r, 1.0f);
}

TEST_F(BusStop, TheMarkerBobsWhileOpenAndComesBackOnlyToAnOpenArea) {
  // After its first frame the area is still closed, and so the marker is hidden until Activate().
  EXPECT_FALSE(marker->active_self());
  place({5, 0}, 0, 0);
  deliver(*bus, stv::TriggerPhase::Exit);
  EXPECT_FALSE(marker->active_self()) << "leaving a closed area brought the marker back";

  area->Activate();
  EXPECT_TRUE(marker->active_self());
  // 30 frames of 1/60 second at speed 1 lift the marker by 0.5, from 4 to 4.5.
  frames(30, 1.0f / 60);  // half a second up at 1 unit per second
  EXPECT_NEAR(marker->transform().position().y, 4.5f, 0.02f);
  // Six more frames would add 0.1 and pass the height of 0.5, so by now the direction must have
  // turned negative.
  frames(6, 1.0f / 60);  // past the height: the marker turns back down
  EXPECT_LT(area->markerEffectDirection, 0);
  const float top = marker->transform().position().y;
  frames(10, 1.0f / 60);
  EXPECT_LT(marker->transform().position().y, top);

  deliver(*bus, stv::TriggerPhase::Stay);  // the vehicle in the area hides it, back at its rest
  EXPECT_FALSE(marker->active_self());
  // The marker goes back to its rest height when it is hidden, so the next showing starts from 4
  // and not from wherever the bobbing had stopped.
  EXPECT_NEAR(marker->transform().position().y, 4.0f, 1e-4);
  // The same exit that did nothing for the closed area brings the marker back now, because the
  // area is open.
  deliver(*bus, stv::TriggerPhase::Exit);
  EXPECT_TRUE(marker->active_self());
  EXPECT_TRUE(area->marketEnabled);
  area->Deactivate();
  EXPECT_FALSE(marker->active_self());
}

}  // namespace
