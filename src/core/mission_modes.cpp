/*
 * Defines the four mission kinds as constant records and as overrides of the steps in the common
 * accept, activate and play flow. The race kind keeps its drawn level in the controller, so that
 * the same number later picks the rivals to start. The ramp kinds with a target score do their
 * placing during activation, while the other two do it in the separate placing step. Each mode
 * holds a reference to its record, so the records must live as long as the modes do.
 */
#include "core/mission_modes.hpp"

#include "core/game_controller.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "core/shown.hpp"
#include "core/vehicle_package.hpp"

namespace {

// The values follow the order of Kind's fields. The accept and decline event names have the same
// type, so swapping them would still compile.
const MissionMode::Kind kJump{PlayMode::FreeRoam,
                              "levels",
                              &SaveData::CurrentLevel,
                              &GameController::playableLevels,
                              nullptr,
                              &Game_Dialogues::objectivePanel,
                              &GameController::jump_declined,
                              "Accept_Jump_Mission",
                              "Decline_Jump_Mission",
                              &GameController::PlayNow};

const MissionMode::Kind kRace{PlayMode::Race,
                              "Race_Levels",
                              &SaveData::CurrentLevelRace,
                              &GameController::playableRaceLevels,
                              &SaveKeys::LevelRace,
                              &Game_Dialogues::objectivePanelRace,
                              &GameController::race_declined,
                              "Accept_Race_Mission",
                              "Decline_Race_Mission",
                              &GameController::PlayNowRace};

// The level index, playable count and progress key are the Drift ones, and have to stay together
// because advance_progress() compares them with each other.
const MissionMode::Kind kMegaRamp{PlayMode::MegaRamp,
                                  "MegaRams_Levels",
                                  &SaveData::CurrentLevelDrift,
                                  &GameController::playableDriftLevels,
                                  &SaveKeys::LevelDrift,
                                  &Game_Dialogues::objectivePanel_MegaRamp,
                                  &GameController::mega_ramp_declined,
                                  "Accept_MegaRamp_Mission",
                                  "Decline_MegaRamp_Mission",
                                  &GameController::PlayNowDrift};

const MissionMode::Kind kWoodRamp{PlayMode::WoodenRamp,
                                  "WoodRamp_Levels",
                                  &SaveData::CurrentLevelWood,
                                  &GameController::playableWOODRAMPLevels,
                                  &SaveKeys::LevelWood,
                                  &Game_Dialogues::objectivePanel_Woodramp,
                                  &GameController::wood_ramp_declined,
                                  "Accept_WoodenJump_Mission",
                                  "Decline_WoodenJump_Mission",
                                  &GameController::PlayNowWoodRamp};

}  // namespace

JumpMode::JumpMode(GameController& gc) : MissionMode(gc, kJump) {}

// The anchor is the same whichever level was drawn; without one the vehicle stays where it is.
void JumpMode::place(int) {
  if (stv::SceneObject* anchor = gc_.TelePortToJum.get()) transport_player_vehicle(anchor->transform());
}

// Only the time comes from the saved level: with 2 drawn and CurrentLevel 0, activate() shows row
// 2 and reads the timer from row 0.
const Level_Data* JumpMode::timer_row(int) {
  return MissionMode::timer_row(SaveData::Instance().CurrentLevel);
}

RaceMode::RaceMode(GameController& gc) : MissionMode(gc, kRace) {}

void RaceMode::before_accept() {
  show(gc_.Racing_Track);
}

// Kept in x because start_rivals() needs the level after the countdown, when accept() has long
// returned.
int RaceMode::draw_level() {
  gc_.x = MissionMode::draw_level();
  return gc_.x;
}

void RaceMode::activate(int level) {
  // Raised ahead of the base step, so it comes before the level's objects are shown and its timer
  // is set.
  gc_.race_level_activated.raise();
  MissionMode::activate(level);
}

void RaceMode::play() {
  MissionMode::play();
  start_rivals();
}

void RaceMode::start_rivals() {
  // MyAi has its own length, separate from the level table; an index outside it leaves the rivals
  // standing.
  if (!gc_.in_table(gc_.x, gc_.MyAi.size(), "MyAi", "starting the opponents")) return;
  for (const auto& ai : gc_.MyAi[static_cast<size_t>(gc_.x)].RaceAi) set_can_control(ai, true);
}

// Placing here rather than in place() means that activating a level without accept() also moves
// the vehicle to its spawn point.
void TargetRampMode::activate(int level) {
  MissionMode::activate(level);
  place_at_spawn(level);
  show_drift_target(level);
}

MegaRampMode::MegaRampMode(GameController& gc) : TargetRampMode(gc, kMegaRamp) {}

void MegaRampMode::clear_world() {
  hide(gc_.Traffic_Holder);
  show(gc_.StartPoint);
}

WoodRampMode::WoodRampMode(GameController& gc) : TargetRampMode(gc, kWoodRamp) {}

void WoodRampMode::clear_world() {
  hide(gc_.Traffic_Holder);
}
