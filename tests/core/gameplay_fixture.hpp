// A small Gameplay hub for tests: a GameController with its HUD objects and level tables of plain
// level objects, built in one batch and started. Tests set rows and fields directly.
#pragma once

#include <string>
#include <vector>

#include "core/game_controller.hpp"
#include "core/gameplay_types.hpp"
#include "core/load_scene.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "core/shown.hpp"
#include "game_state.hpp"
#include "missions/missions_types.hpp"
#include "platform/sim/analytics_client.hpp"

// Builds a started controller with its HUD, level tables and scene objects for tests to drive.
// These are made within one build batch, so the references are in place when the controller
// starts, and one frame then runs its start step. Tests call accept() to begin a mission,
// seconds() to let delays and ticks pass, and hud() and shown() to read the outcome.
struct GameplayHub : GameState {
  GameplayHub() {
    register_gameplay_types();
    register_missions_types();
    engine.begin_build();
    stv::SceneObject& root = engine.create_object("GameController");
    gc = &root.add_component<GameController>();
    build_dialogues();
    // As many levels as the missions draw from.
    gc->levels = make_levels("levels", 19);
    gc->MegaRams_Levels = make_levels("MegaRams_Levels", 4);
    gc->Race_Levels = make_levels("Race_Levels", 4);
    gc->WoodRamp_Levels = make_levels("WoodRamp_Levels", 3);
    gc->MyAi.resize(4);
    // One score per mega ramp level: ActiveLevelMegaRam() uses the same index for both tables, so
    // their sizes have to match.
    gc->DriftTargetScore = {1000, 2000, 3000, 4000};
    gc->StarterTriggers = engine.create_object("StarterTriggers");
    gc->Collectable = engine.create_object("Collectable");
    gc->SpeedCheck = engine.create_object("SpeedCheck");
    engine.create_object("TrafficHolder");  // found by name 1.5 s after start
    gc->Racing_Track = hidden("Racing_Track");
    gc->StartPoint = hidden("StartPoint");
    gc->StartTimer = hidden("StartTimer");
    gc->TargetDriftObj = hidden("TargetDriftObj");
    gc->TelePortToJum = engine.create_object("TelePortToJum");
    gc->TelePortToJum->transform().set_position({5, 0, 5});
    gc->Hud = engine.create_object("Hud").add_component<stv::CanvasGroup>();
    gc->DriftTargettext = text("DriftTargettext");
    gc->playableLevels = 6;
    gc->playableDriftLevels = 4;
    gc->playableRaceLevels = 4;
    gc->playableWOODRAMPLevels = 3;
    for (int i = 0; i < 3; ++i)
      gc->controls[static_cast<size_t>(i)] = engine.create_object("controls" + std::to_string(i));
    engine.end_build();
    frames(1);
  }

  Game_Dialogues& hud() { return gc->Game_Elements; }
  // Accepts a mission of the kind that "Mode" names with this value (0: a jump mission).
  void accept(int mode) {
    // A value outside 1 to 3 also starts a jump mission.
    switch (mode) {
      case 1:
        return gc->AcceptMissionRace();
      case 2:
        return gc->AcceptMissionMegaRamp();
      case 3:
        return gc->AcceptMissionWoodRamp();
      default:
        return gc->AcceptMissionJump();
    }
  }
  int events(const char* name) const { return analytics().count(name); }
  const stv::SimulatedAnalytics& analytics() const {
    // The cast lets const members such as events() ask the engine for its service. The language
    // allows it because the engine object itself is not const.
    return const_cast<test_support::SimulatedEngine&>(engine).service<stv::SimulatedAnalytics>();
  }
  // An empty ref counts as not shown. The object's own flag decides, so a button under a hidden
  // dialog still reads as shown, which the checks of doubleRewardBtn rely on.
  static bool shown(const stv::Ref<stv::SceneObject>& o) { return o && o->active_self(); }
  // The indexes of the table's level objects that are shown.
  static std::vector<int> shown_levels(const std::vector<Level_Data>& table) {
    std::vector<int> out;
    for (size_t i = 0; i < table.size(); ++i)
      if (shown(table[i].LevelObject)) out.push_back(static_cast<int>(i));
    return out;
  }
  // Runs frames of 0.02 s. Adding 0.5 before the cast rounds to the nearest frame, so 2.9 s gives
  // 145 frames even if the product falls just under 145.
  void seconds(double s) { frames(static_cast<int>(s * 50 + 0.5), 0.02f); }

  GameController* gc = nullptr;

 private:
  stv::SceneObject& hidden(const std::string& name) {
    stv::SceneObject& o = engine.create_object(name);
    o.set_active(false);
    return o;
  }
  stv::Text* text(const std::string& name) { return &engine.create_object(name).add_component<stv::Text>(); }

  // Each row gets a hidden level object with a spawn point under it at (index, 0, 100), so a
  // vehicle's position tells which row placed it: x = 4 means level 4. The other fields keep their
  // defaults until a test sets them.
  std::vector<Level_Data> make_levels(const std::string& name, int n) {
    std::vector<Level_Data> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      Level_Data& l = out[static_cast<size_t>(i)];
      l.LevelObject = hidden(name + std::to_string(i));
      l.SpawnPoint = engine.create_object("SpawnPoint", l.LevelObject.get());
      l.SpawnPoint->transform().set_position({static_cast<float>(i), 0, 100});
    }
    return out;
  }

  void build_dialogues() {
    Game_Dialogues& d = gc->Game_Elements;
    d.levelCompleteText = hidden("levelCompleteText");
    d.LevelComplete = hidden("LevelComplete");
    d.levelFailedText = hidden("levelFailedText");
    d.LevelFailed = hidden("LevelFailed");
    // A child of the dialog, like the double button below: both are created active, so they appear
    // with the dialog unless the controller hides them.
    d.gameCompleteRewardCoinsObj = engine.create_object("gameCompleteRewardCoinsObj", d.LevelComplete.get());
    d.levelCompleteReward = text("levelCompleteReward");
    d.doubleRewardBtn = engine.create_object("doubleRewardBtn", d.LevelComplete.get());
    d.PauseMenu = hidden("PauseMenu");
    d.LoadingScreen = hidden("LoadingScreen");
    d.Timer = hidden("Timer");
    d.Timer_txt = &engine.create_object("Timer_txt", d.Timer.get()).add_component<stv::Text>();
    d.objectivePanel = hidden("objectivePanel");
    d.objectivePanel_MegaRamp = hidden("objectivePanel_MegaRamp");
    d.objectivePanelRace = hidden("objectivePanelRace");
    d.objectivePanel_Woodramp = hidden("objectivePanel_Woodramp");
    d.objectiveText = text("objectiveText");
  }
};

struct GameplayHubTest : ::testing::Test, GameplayHub {};
