// The Gameplay scene as built from the shipped content: every reference of the controller is filled,
// the tables match the content, and every button reaches an operation that exists.
#include "scenes/gameplay_scene.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/game_controller.hpp"
#include "core/save_keys.hpp"
#include "game_state.hpp"
#include "missions/level_play.hpp"
#include "platform/ui/button.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "scenes/content_loader.hpp"
#include "scenes/game_types.hpp"
#include "vehicle/player_stats.hpp"

namespace {

GameContent shipped_content() {
  const char* root = std::getenv("STV_SOURCE_DIR");
  return load_game_content(std::filesystem::path(root ? root : ".") / "content");
}

struct GameplayScene : ::testing::Test, GameState {
  GameplayScene() : content(shipped_content()) {
    register_game_types();
    engine.register_scene({"Gameplay", 4, [this](stv::Engine& e) { build_gameplay_scene(e, content); }});
    SaveKeys::selectedPlayer.set(2);
    engine.load_scene("Gameplay");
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
  for (const auto* table : {&gc->levels, &gc->MegaRams_Levels, &gc->Race_Levels, &gc->WoodRamp_Levels})
    for (const Level_Data& level : *table) {
      EXPECT_TRUE(level.LevelObject && !level.LevelObject->active_self());
      EXPECT_TRUE(level.SpawnPoint);
    }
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
  EXPECT_TRUE(gc->Hud && gc->volumeSlider && gc->BehaviourScrollbar && gc->HANDLER.get() == nullptr);
  EXPECT_TRUE(gc->CharPlayer->compare_tag("Character"));
  EXPECT_FALSE(gc->Traffic_Holder);  // found by name 1.5 s after start
  frames(90);
  ASSERT_TRUE(gc->Traffic_Holder);
  EXPECT_EQ(gc->Traffic_Holder->name(), "TrafficHolder");
}

TEST_F(GameplayScene, LevelStartKeepsTheChosenVehicleAtTheCurrentLevelsSpawnPoint) {
  ASSERT_EQ(gc->players.size(), content.vehicles.gameplay.size());
  for (size_t i = 0; i < gc->players.size(); ++i) EXPECT_EQ(static_cast<bool>(gc->players[i]), i == 2) << i;
  const stv::SceneObject& chosen = *gc->players[2];
  EXPECT_TRUE(chosen.active_self());
  EXPECT_TRUE(chosen.compare_tag("Player"));
  ASSERT_NE(chosen.get_component<PlayerStats>(), nullptr);
  EXPECT_EQ(chosen.get_component<PlayerStats>()->CarName, content.vehicles.gameplay[2].CarName);
  EXPECT_NE(chosen.get_component<stv::VehicleController>(), nullptr);
  const stv::Vec3 spawn = gc->levels[1].SpawnPoint->transform().position();
  EXPECT_LT(stv::distance(chosen.transform().position(), spawn), 0.5f);
  EXPECT_TRUE(gc->Game_Elements.objectivePanel->active_self());
  EXPECT_EQ(gc->Game_Elements.objectiveText->text, content.levels.levels[1].Objectives);
}

TEST_F(GameplayScene, StartPointsOfEachKindOpenTheirPanelAndHearTheirDecline) {
  const Game_Dialogues& d = gc->Game_Elements;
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
    k.point->TimerReset = true;
    (gc->*k.decline)();
    EXPECT_FALSE(k.point->TimerReset) << k.name << ": the decline did not reach the start point";
  }
}

TEST_F(GameplayScene, EveryButtonReachesAnOperationThatExists) {
  int buttons = 0;
  for (stv::Button* b : engine.find_objects_of_type<stv::Button>(true)) {
    b->on_click.invoke();
    ++buttons;
  }
  EXPECT_GT(buttons, 20);
  EXPECT_EQ(engine.log().count("Event call skipped"), 0);
  EXPECT_EQ(error_lines(), 0);
}

}  // namespace
