// The Gameplay scene as built from the shipped content: every reference of the controller is filled,
// and the tables match the content (every scene's buttons are checked in tests/scenes).
#include "scenes/gameplay_scene.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "core/game_controller.hpp"
#include "core/save_keys.hpp"
#include "game_state.hpp"
#include "missions/level_play.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/button.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "scenes/content_loader.hpp"
#include "scenes/game_types.hpp"
#include "support/shipped_content.hpp"
#include "vehicle/player_stats.hpp"

namespace {

// Builds the Gameplay scene from the shipped content and checks it as a whole: tables and
// references, the level start, the mission start points and the edge of the world. The fixture
// loads the content, stores vehicle 2 as the chosen one, loads the scene and runs two frames, so
// each test begins with a started controller. Table sizes, rewards and texts are compared with the
// same content object the scene was built from, so new values in the content do not by themselves
// break those checks. The road names and positions near the end are fixed, though.
GameContent shipped_content() {
  return load_game_content(test_support::shipped_content_dir());
}

struct GameplayScene : ::testing::Test, GameState {
  // The content is read before the scene is registered, as the builder reaches it through this and
  // uses it when load_scene() runs.
  GameplayScene() : content(shipped_content()) {
    register_game_types();
    engine.scenes().register_scene(
        {"Gameplay", 4, [this](stv::Engine& e) { build_gameplay_scene(e, content); }});
    // Has to be stored before the load: the level start reads it and removes the other vehicles.
    SaveKeys::selectedPlayer.set(2);
    engine.scenes().load_scene("Gameplay");
    frames(2);
    gc = GameController::instance.get();
  }
  GameContent content;
  GameController* gc = nullptr;
};

TEST_F(GameplayScene, ControllerHoldsTheContentsTablesAndEveryHudReference) {
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->levels.size(), content.levels.levels.size());
  EXPECT_EQ(gc->MegaRams_Levels.size(), content.levels.MegaRams_Levels.size());
  EXPECT_EQ(gc->Race_Levels.size(), content.levels.Race_Levels.size());
  EXPECT_EQ(gc->WoodRamp_Levels.size(), content.levels.WoodRamp_Levels.size());
  EXPECT_EQ(gc->playableLevels, content.levels.playableLevels);
  EXPECT_EQ(gc->levels[3].coinReward, content.levels.levels[3].coinReward);
  EXPECT_EQ(gc->levels[3].Objectives, content.levels.levels[3].Objectives);
  EXPECT_EQ(gc->parking_double_reward, content.world.parkingDoubleReward);
  for (const auto* table : {&gc->levels, &gc->MegaRams_Levels, &gc->Race_Levels, &gc->WoodRamp_Levels})
    for (const Level_Data& level : *table) {
      EXPECT_TRUE(level.LevelObject && !level.LevelObject->active_self());
      EXPECT_TRUE(level.SpawnPoint);
    }
  // One rival list per race level, in the same order. The rivals exist from the load on, but with
  // can_control off.
  ASSERT_EQ(gc->MyAi.size(), content.levels.Race_Levels.size());
  for (size_t i = 0; i < gc->MyAi.size(); ++i) {
    ASSERT_EQ(gc->MyAi[i].RaceAi.size(), content.levels.Race_Levels[i].ai.size());
    for (const auto& rival : gc->MyAi[i].RaceAi) {
      ASSERT_TRUE(rival);
      EXPECT_FALSE(rival->can_control);
      EXPECT_TRUE(rival->object().compare_tag("AI"));
    }
  }

  const Game_Dialogues& d = gc->Game_Elements;
  using Objects = std::initializer_list<const stv::Ref<stv::SceneObject>*>;
  for (const auto* o : Objects{&d.levelCompleteText,
                               &d.LevelComplete,
                               &d.levelFailedText,
                               &d.LevelFailed,
                               &d.gameCompleteRewardCoinsObj,
                               &d.gameCompleteRewardGemsObj,
                               &d.doubleRewardBtn,
                               &d.PauseMenu,
                               &d.LoadingScreen,
                               &d.Timer,
                               &d.objectivePanel,
                               &d.objectivePanel_MegaRamp,
                               &d.objectivePanelRace,
                               &d.objectivePanel_Woodramp,
                               &gc->Env,
                               &gc->StartTimer,
                               &gc->StarterTriggers,
                               &gc->Collectable,
                               &gc->SpeedCheck,
                               &gc->ParkingPoint,
                               &gc->StartPoint,
                               &gc->Racing_Track,
                               &gc->TelePortToJum,
                               &gc->CharPlayer,
                               &gc->TpsCam,
                               &gc->TpsCanvas,
                               &gc->Rcc_cam,
                               &gc->RccCanvas,
                               &gc->ParkComple,
                               &gc->TargetDriftObj,
                               &gc->JumpPurBtn,
                               &gc->controls[0],
                               &gc->controls[1],
                               &gc->controls[2]})
    EXPECT_TRUE(*o);
  using Texts = std::initializer_list<const stv::Ref<stv::Text>*>;
  for (const auto* t : Texts{&d.levelCompleteReward, &d.Timer_txt, &d.objectiveText, &gc->DriftTargettext,
                             &gc->JUMPValue, &gc->NOSValue})
    EXPECT_TRUE(*t);
  // HANDLER is expected to be empty: the scene builder brings no advert facade of its own, and the
  // fixture creates none.
  EXPECT_TRUE(gc->Hud && gc->volumeSlider && gc->BehaviourScrollbar && gc->HANDLER.get() == nullptr);
  EXPECT_TRUE(gc->CharPlayer->compare_tag("Character"));
  EXPECT_FALSE(gc->Traffic_Holder);  // found by name 1.5 s after start
  frames(90);
  ASSERT_TRUE(gc->Traffic_Holder);
  EXPECT_EQ(gc->Traffic_Holder->name(), "TrafficHolder");
}

TEST_F(GameplayScene, LevelStartKeepsTheChosenVehicleAtTheCurrentLevelsSpawnPoint) {
  ASSERT_EQ(gc->players.size(), content.vehicles.gameplay.size());
  // Refs to the removed vehicles test false while their slots stay, so index 2 still fits the
  // list.
  for (size_t i = 0; i < gc->players.size(); ++i) EXPECT_EQ(static_cast<bool>(gc->players[i]), i == 2) << i;
  const stv::SceneObject& chosen = *gc->players[2];
  EXPECT_TRUE(chosen.active_self());
  EXPECT_TRUE(chosen.compare_tag("Player"));
  ASSERT_NE(chosen.get_component<PlayerStats>(), nullptr);
  EXPECT_EQ(chosen.get_component<PlayerStats>()->CarName, content.vehicles.gameplay[2].CarName);
  EXPECT_NE(chosen.get_component<stv::VehicleController>(), nullptr);
  // The fixture stores no current level, so the default of 1 decides both the spawn point and the
  // objective text.
  const stv::Vec3 spawn = gc->levels[1].SpawnPoint->transform().position();
  // Near rather than equal, because physics may already have moved the vehicle a little in the
  // fixture's frames.
  EXPECT_LT(stv::distance(chosen.transform().position(), spawn), 0.5f);
  EXPECT_TRUE(gc->Game_Elements.objectivePanel->active_self());
  EXPECT_EQ(gc->Game_Elements.objectiveText->text, content.levels.levels[1].Objectives);
}

TEST_F(GameplayScene, StartPointsOfEachKindOpenTheirPanelAndHearTheirDecline) {
  // The player starts on foot; the start points show, and register, once a vehicle is driven.
  EXPECT_FALSE(gc->StarterTriggers->active_self());
  gc->StarterTriggers->set_active(true);
  // This frame must run before the table below reads the Instance pointers, or they could still be
  // null.
  frames(1);
  const Game_Dialogues& d = gc->Game_Elements;
  // Ties each start point to the HUD panel it must open and to the controller method that declines
  // it.
  struct Kind {
    const char* name;
    MissionStartPoint* point;
    const stv::Ref<stv::SceneObject>& panel;
    void (GameController::*decline)();
  };
  const Kind kinds[] = {
      {"jump", Level_Play::Instance.get(), d.objectivePanel, &GameController::DeclineMissionJump},
      {"mega ramp", Level_Play_MegaRamp::Instance.get(), d.objectivePanel_MegaRamp,
       &GameController::DeclineMissionMegaRamp},
      {"race", Level_Play_Race::Instance.get(), d.objectivePanelRace, &GameController::DeclineMissionRACE},
      {"wooden ramp", Level_Play_WoodenRamp::Instance.get(), d.objectivePanel_Woodramp,
       &GameController::DeclineMissionWoodRamp},
  };
  for (const Kind& k : kinds) {
    ASSERT_NE(k.point, nullptr) << k.name;
    EXPECT_TRUE(k.point->object().is_descendant_of(*gc->StarterTriggers)) << k.name;
    EXPECT_EQ(k.point->panel.get(), k.panel.get()) << k.name;
    ASSERT_NE(k.point->Timer, nullptr) << k.name;
    EXPECT_EQ(k.point->Timer->object().parent(), k.panel.get()) << k.name;
    // Raised by hand, so that its fall shows the decline reached this very start point; a decline
    // wired to another kind would leave it set.
    k.point->TimerReset = true;
    // Through std::invoke: GCC 12's vptr check misreads `(gc->*k.decline)()` here and aborts.
    std::invoke(k.decline, *gc);
    EXPECT_FALSE(k.point->TimerReset) << k.name << ": the decline did not reach the start point";
  }
}

}  // namespace

namespace {

// A body past the edge or below the kill height is stood on a road, with its heading but without
// its tilt and speed. A coordinate the road already covers is kept: (300, -60, 500) moves 95 units
// along x and keeps z, while the walker at x = -40 goes straight up.
TEST_F(GameplayScene, WhatLeavesTheWorldIsPutBackAtRestOnTheNearestRoad) {
  stv::RigidBody& car = *gc->players[2]->get_component<stv::RigidBody>();
  stv::RigidBody& walker = *gc->CharPlayer->get_component<stv::RigidBody>();
  struct Case {
    stv::RigidBody* body;
    stv::Vec3 out;  // where physics carried it
    const char* road;
    stv::Vec3 back;  // on the road, before it drops the last units onto it
  } cases[] = {
      {&car, {1010, 1, 3}, "avenue_east_4", {980, 3.01f, 3}},    // past the edge along a road, well inside
      {&car, {300, -60, 500}, "mega_runup", {395, 3.01f, 500}},  // below the kill height, nearer another road
      {&car, {0, 2, -1005}, "avenue_south_3", {0, 3.01f, -980}},     // past the far edge
      {&walker, {-40, -51, -2}, "avenue_west_1", {-40, 3.01f, -2}},  // the character falls through the world
  };
  for (const Case& c : cases) {
    // A heading of 75 degrees with a roll of 20 lets the checks tell the two apart: the heading
    // must survive and the roll must go.
    c.body->teleport(c.out, stv::Quat::euler(0, 75, 20), false);
    // A speed of 50, far above the limit of 1 below, which one step of gravity cannot reach from
    // rest.
    c.body->set_velocity({0, -40, 30});
    // Marks where the log stands, so that the counts below leave out the messages of earlier rows.
    const size_t before = engine.log().lines().size();
    frames(2);  // one physics step
    ASSERT_EQ(engine.log().count("WorldBounds: '" + c.body->object().name() + "' left the world", before), 1)
        << c.road;
    EXPECT_EQ(engine.log().count(std::string("put back on road '") + c.road + "'", before), 1);
    const stv::Vec3 at = c.body->transform().position();
    EXPECT_NEAR(at.x, c.back.x, 1e-3f) << c.road;
    EXPECT_NEAR(at.z, c.back.z, 1e-3f) << c.road;
    // The body is set just above the road and may have begun to drop within the step, so y may lie
    // up to 0.2 under the height it was given, but not over it.
    EXPECT_GT(at.y, c.back.y - 0.2f);
    EXPECT_LE(at.y, c.back.y);
    EXPECT_LT(c.body->velocity().magnitude(), 1.0f);  // only what gravity added since
    // The heading is kept, the rest of the rotation is not.
    EXPECT_NEAR(c.body->transform().euler_angles().y, 75, 0.5f);
    EXPECT_NEAR(c.body->transform().euler_angles().z, 0, 0.5f);
  }

  // Inside the world, high in the air or frozen by code out of it, nothing is moved.
  car.teleport({500, 80, -500}, stv::Quat::identity(), false);
  walker.teleport({0, 2, 1500}, stv::Quat::identity(), false);
  // The freeze is what exempts the walker at z = 1500, far past the edge, so it has to be in force
  // before the frames run.
  walker.hold_freeze("test");
  const size_t before = engine.log().lines().size();
  frames(2);
  EXPECT_EQ(engine.log().count("WorldBounds", before), 0);
  // Exact equality holds because a frozen body is moved neither by the bounds nor by gravity.
  EXPECT_EQ(walker.transform().position(), (stv::Vec3{0, 2, 1500}));
}

}  // namespace
