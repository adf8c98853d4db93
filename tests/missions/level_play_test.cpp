// Mission start points: the offer opens for the player's vehicle only, closes for any body leaving,
// and three of the four kinds run their countdown text while the player stays inside.
#include "missions/level_play.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/gameplay_fixture.hpp"
#include "core/shown.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "scenes/gameplay_scene_parts.hpp"
#include "trigger_bodies.hpp"

namespace {

// Kept apart from ::testing::Test so that a helper such as countdown_texts can take the whole
// set-up by reference. The frame after the build lets the four points start, so each test begins
// with them idle and no offer open.
struct StartPoints : GameplayHub {
  StartPoints() {
    engine.begin_build();
    jump = &add<Level_Play>("jumpStart", {0, 0, 50}, hud().objectivePanel);
    mega = &add<Level_Play_MegaRamp>("megaStart", {50, 0, 50}, hud().objectivePanel_MegaRamp);
    race = &add<Level_Play_Race>("raceStart", {-50, 0, 50}, hud().objectivePanelRace);
    wood = &add<Level_Play_WoodenRamp>("woodStart", {0, 0, -50}, hud().objectivePanel_Woodramp);
    connect_mission_declines(*gc);
    car = &body("car", "Player");
    walker = &body("walker", "Character");
    engine.end_build();
    frames(1);
  }

  // Call it between begin_build and end_build, then run a frame. Points may share a panel, but
  // each gets a Timer text of its own, so a test about a shared text has to reassign it.
  template <class T>
  T& add(const std::string& name, stv::Vec3 at, const stv::Ref<stv::SceneObject>& panel) {
    stv::SceneObject& o = engine.create_object(name);
    o.transform().set_position(at);
    o.add_component<stv::BoxCollider>().set_trigger(true);
    T& point = o.add_component<T>();
    point.panel = panel;
    point.Timer = engine.create_object("Timer", &o).add_component<stv::Text>();
    return point;
  }
  stv::Collider& body(const std::string& name, const std::string& tag) {
    return mission_test::tagged_body(engine, name, tag);
  }
  void deliver(MissionStartPoint& point, stv::Collider& who, stv::TriggerPhase phase) {
    mission_test::deliver(engine, point, who, phase);
  }

  Level_Play* jump = nullptr;
  Level_Play_MegaRamp* mega = nullptr;
  Level_Play_Race* race = nullptr;
  Level_Play_WoodenRamp* wood = nullptr;
  stv::Collider* car = nullptr;
  stv::Collider* walker = nullptr;
};

struct StartPointTest : ::testing::Test, StartPoints {
  struct Kind {
    const char* name;
    MissionStartPoint* point;
    stv::Ref<stv::SceneObject> panel;
  };
  std::vector<Kind> kinds() {
    return {{"jump", jump, hud().objectivePanel},
            {"mega ramp", mega, hud().objectivePanel_MegaRamp},
            {"race", race, hud().objectivePanelRace},
            {"wooden ramp", wood, hud().objectivePanel_Woodramp}};
  }
};

// Each pass has to end with the offer closed: the time scale is one value for the whole engine,
// and the next pass expects to find it at 1 when its walker enters.
TEST_F(StartPointTest, OnlyThePlayerOpensTheOfferButAnyBodyLeavingClosesIt) {
  using stv::TriggerPhase;
  for (const Kind& k : kinds()) {
    deliver(*k.point, *walker, TriggerPhase::Enter);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f) << k.name;
    EXPECT_FALSE(shown(k.panel)) << k.name;
    EXPECT_FALSE(k.point->TimerReset) << k.name;

    deliver(*k.point, *car, TriggerPhase::Enter);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 0.1f) << k.name;
    EXPECT_TRUE(shown(k.panel)) << k.name;
    EXPECT_TRUE(k.point->TimerReset) << k.name;
    EXPECT_FLOAT_EQ(k.point->TimeRem, 5) << k.name;

    // The car is still inside here. The Exit of a body that cannot open the offer is enough to
    // close it.
    deliver(*k.point, *walker, TriggerPhase::Exit);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f) << k.name;
    EXPECT_FALSE(shown(k.panel)) << k.name;
    EXPECT_FALSE(k.point->TimerReset) << k.name;
  }
}

TEST_F(StartPointTest, DeclinClosesTheOfferAndIsHarmlessWhenNoneIsOpen) {
  for (const Kind& k : kinds()) {
    // Starting from 0.5 makes the reset visible. With no offer open the scale would already be 1,
    // and a declin that did nothing would pass.
    engine.set_time_scale(0.5f);
    k.point->declin();
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f) << k.name;
    EXPECT_FALSE(shown(k.panel)) << k.name;

    deliver(*k.point, *car, stv::TriggerPhase::Enter);
    k.point->declin();
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f) << k.name;
    EXPECT_FALSE(shown(k.panel)) << k.name;
    EXPECT_FALSE(k.point->TimerReset) << k.name;
    EXPECT_FLOAT_EQ(k.point->TimeRem, 5) << k.name;
  }
}

// The texts one start point shows, frame after frame, with repeats folded.
std::vector<std::string> countdown_texts(StartPoints& s, MissionStartPoint& point, int frames) {
  std::vector<std::string> seen;
  auto note = [&] {
    if (seen.empty() || seen.back() != point.Timer->text) seen.push_back(point.Timer->text);
  };
  // This frame comes before the entry and records the idle text, which gives the list its leading
  // "5".
  s.frames(1);
  note();
  s.deliver(point, *s.car, stv::TriggerPhase::Enter);
  for (int i = 0; i < frames; ++i) {
    s.frames(1);
    note();
  }
  return seen;
}

// The count falls by 7 x 0.1 = 0.7 per real second, and 5 / 0.7 gives the 7.1 s. The text drops as
// soon as the value passes below a whole number: just under 5 reads "4", just under 0 reads "-1".
// The restart goes straight to "4", so "5" is listed once, and 450 frames cover one cycle and the
// first text of the next.
TEST_F(StartPointTest, CountdownRunsFromFiveBelowZeroAndStartsAgainWhileThePlayerStays) {
  const std::vector<std::string> cycle{"5", "4", "3", "2", "1", "0", "-1", "4"};
  // At a tenth of the speed, 7 units per second of game time take about 7.1 s of real time per cycle.
  EXPECT_EQ(countdown_texts(*this, *jump, 450), cycle);
  jump->declin();
  EXPECT_EQ(countdown_texts(*this, *mega, 450), cycle);
  mega->declin();
  EXPECT_EQ(countdown_texts(*this, *race, 450), cycle);
}

TEST_F(StartPointTest, BelowZeroIsShownForOneFrameOnly) {
  int below_zero_frames = 0;
  frames(1);
  deliver(*jump, *car, stv::TriggerPhase::Enter);
  for (int i = 0; i < 900; ++i) {
    frames(1);
    // Counts frames, not changes of text, so a "-1" that lingered for a second frame would raise
    // the total above 2.
    below_zero_frames += jump->Timer->text == "-1";
  }
  EXPECT_EQ(below_zero_frames, 2);  // two full cycles
  EXPECT_TRUE(shown(hud().objectivePanel));
}

TEST_F(StartPointTest, WoodenRampNeverWritesItsCountdown) {
  // A text no countdown could produce, so a single write would show. The 600 frames are more than
  // the 450 in which the other kinds go through a whole cycle.
  wood->Timer->text = "untouched";
  deliver(*wood, *car, stv::TriggerPhase::Enter);
  frames(600);
  EXPECT_EQ(wood->Timer->text, "untouched");
  EXPECT_FLOAT_EQ(wood->TimeRem, 5);
  EXPECT_TRUE(shown(hud().objectivePanel_Woodramp));
}

TEST_F(StartPointTest, DeclineReachesTheStartPointThatStartedLast) {
  engine.begin_build();
  Level_Play& later = add<Level_Play>("secondJumpStart", {0, 0, 80}, hud().objectivePanel);
  engine.end_build();
  frames(1);
  ASSERT_EQ(Level_Play::Instance.get(), &later);

  deliver(*jump, *car, stv::TriggerPhase::Enter);
  // later is now both the last point started and the last one entered. The entry matters too,
  // because an Enter makes its point the Instance.
  deliver(later, *car, stv::TriggerPhase::Enter);
  gc->DeclineMissionJump();
  EXPECT_FALSE(later.TimerReset);
  EXPECT_TRUE(jump->TimerReset);  // still counting: its player never left
  // Both points were given the same panel, so declining one hides it for the other, whose count
  // goes on.
  EXPECT_FALSE(shown(hud().objectivePanel));
  EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
}

// Several start points of a kind share one panel and its countdown text.
TEST_F(StartPointTest, WithSeveralPointsOfAKindTheOneDrivenIntoCountsDownAndTheDeclineReachesIt) {
  engine.begin_build();
  Level_Play& elsewhere = add<Level_Play>("secondJumpStart", {0, 0, 400}, hud().objectivePanel);
  // With one text for both points, an idle point that kept writing its "5" would overwrite the
  // running count.
  elsewhere.Timer = jump->Timer;
  engine.end_build();
  frames(1);
  ASSERT_EQ(Level_Play::Instance.get(), &elsewhere);

  deliver(*jump, *car, stv::TriggerPhase::Enter);
  // elsewhere held Instance because it started last; the entry moves it to jump, which the decline
  // below then reaches.
  EXPECT_EQ(Level_Play::Instance.get(), jump);
  frames(2);
  EXPECT_EQ(jump->Timer->text, "4");  // the idle point far away leaves it alone
  gc->DeclineMissionJump();
  EXPECT_FALSE(jump->TimerReset);
  EXPECT_FALSE(shown(hud().objectivePanel));
  frames(1);
  EXPECT_EQ(jump->Timer->text, "5");  // idle again, ready for the next offer
}

TEST_F(StartPointTest, DecliningAnOfferReturnsToFreeRoam) {
  struct Case {
    MissionStartPoint* point;
    std::function<void()> decline;
    stv::Ref<stv::SceneObject> panel;
    const char* event;
  };
  const std::vector<Case> cases{
      {jump, [this] { gc->DeclineMissionJump(); }, hud().objectivePanel, "Decline_Jump_Mission"},
      {mega, [this] { gc->DeclineMissionMegaRamp(); }, hud().objectivePanel_MegaRamp,
       "Decline_MegaRamp_Mission"},
      {race, [this] { gc->DeclineMissionRACE(); }, hud().objectivePanelRace, "Decline_Race_Mission"},
      {wood, [this] { gc->DeclineMissionWoodRamp(); }, hud().objectivePanel_Woodramp,
       "Decline_WoodenJump_Mission"}};
  for (const Case& c : cases) {
    // Set again in every pass because the previous decline left Mode at 0, the value checked
    // below. Without it the later passes would prove nothing about Mode.
    SaveKeys::Mode.set(2);
    deliver(*c.point, *car, stv::TriggerPhase::Enter);
    c.decline();
    EXPECT_EQ(SaveKeys::Mode.get(), 0) << c.event;
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f) << c.event;
    EXPECT_FALSE(shown(c.panel)) << c.event;
    EXPECT_FALSE(c.point->TimerReset) << c.event;
    EXPECT_EQ(events(c.event), 1);
  }
}

}  // namespace
