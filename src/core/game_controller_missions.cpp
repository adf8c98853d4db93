// Mission offers: accepting switches the world from free roam to a random level of the mission's
// kind and holds the vehicle behind a 5-second countdown; declining returns to free roam.
#include "core/game_controller.hpp"
#include "core/play_mode.hpp"
#include "core/save_data.hpp"
#include "core/shown.hpp"
#include "core/vehicle_package.hpp"
#include "platform/audio/audio_listener.hpp"

namespace {

constexpr double kStartCountdown = 5.0;

// Any level of the table, each equally likely.
int random_level(stv::Random& random, const std::vector<Level_Data>& table) {
  // The upper bound is exclusive: with three levels the draw gives 0, 1 or 2.
  return random.range(0, static_cast<int>(table.size()));
}

}  // namespace

// Shows the one level object at `index` and hides the rest of the table, so an index outside it
// hides them all. A null `timer_row` leaves the timer's flag, display and time as they were.
void GameController::activate_level(std::vector<Level_Data>& table, int index, const Level_Data* timer_row) {
  for (size_t i = 0; i < table.size(); ++i) set_shown(table[i].LevelObject, static_cast<int>(i) == index);
  if (timer_row) {
    isTimerEnabled = timer_row->isTimeBased;
    set_shown(Game_Elements.Timer, timer_row->isTimeBased);
    // Whole seconds: 2 minutes and 30 seconds give 30 + 2 * 60 = 150. The time is set even when
    // the level is not time based.
    LevelTime = static_cast<float>(timer_row->Seconds + timer_row->Minutes * 60);
  }
  // Done with or without a timer row, so each activated level runs at normal speed with its sound
  // on.
  engine().set_time_scale(1.0f);
  engine().service<stv::AudioListener>().set_paused(false);
}

void GameController::ActiveLevel(int CurrentLevel) {
  activate_level(levels, CurrentLevel,
                 row(levels, SaveData::Instance().CurrentLevel, "levels", "the level timer"));
}

// The index is used twice: for the row of MegaRams_Levels and for the entry of DriftTargetScore,
// so the two must stay in the same order.
void GameController::ActiveLevelMegaRam(int CurrentLevel) {
  activate_level(MegaRams_Levels, CurrentLevel,
                 row(MegaRams_Levels, CurrentLevel, "MegaRams_Levels", "the level timer"));
  place_at_spawn(MegaRams_Levels, CurrentLevel, "MegaRams_Levels");
  show_drift_target(CurrentLevel);
}

// Subscribers of race_level_activated run before any race level object is switched. Placing the
// vehicle is left to the caller.
void GameController::ActiveLevelRace(int CurrentLevel) {
  race_level_activated.raise();
  activate_level(Race_Levels, CurrentLevel, row(Race_Levels, CurrentLevel, "Race_Levels", "the level timer"));
}

void GameController::ActiveLevelWoodRam(int CurrentLevel) {
  activate_level(WoodRamp_Levels, CurrentLevel,
                 row(WoodRamp_Levels, CurrentLevel, "WoodRamp_Levels", "the level timer"));
  place_at_spawn(WoodRamp_Levels, CurrentLevel, "WoodRamp_Levels");
  show_drift_target(CurrentLevel);
}

// Leaves the vehicle where it stands when the vehicle, the table row or its spawn point is
// missing.
void GameController::place_at_spawn(std::vector<Level_Data>& table, int index, std::string_view table_name) {
  stv::SceneObject* vehicle = player_vehicle_object();
  const Level_Data* level = row(table, index, table_name, "the vehicle's spawn point");
  if (vehicle && level && level->SpawnPoint) SetPlayerPosition(*vehicle, level->SpawnPoint->transform());
}

void GameController::show_drift_target(int index) {
  // Checked before the cast to size_t below; an index without a score leaves both the text and its
  // panel untouched.
  if (!in_table(index, DriftTargetScore.size(), "DriftTargetScore", "the target score")) return;
  if (stv::Text* text = DriftTargettext.get())
    text->text = std::to_string(DriftTargetScore[static_cast<size_t>(index)]);
  show(TargetDriftObj);
}

// Moves the vehicle to the shared TelePortToJum anchor, not to the level's SpawnPoint. It stores
// no play mode, since ramp-jump levels are played as PlayMode::FreeRoam.
void GameController::AcceptMissionJump() {
  ActiveLevel(random_level(engine().random(), levels));
  engine().set_time_scale(1.0f);
  hide(Game_Elements.objectivePanel);
  if (stv::SceneObject* anchor = TelePortToJum.get()) transport_player_vehicle(anchor->transform());
  freeze_and_count_down(&GameController::PlayNow);
  hide_free_roam_world();
  log_event("Accept_Jump_Mission");
}

void GameController::AcceptMissionRace() {
  show(Racing_Track);
  // Kept in a member because RaceCarControleEnable reads it again after the countdown to pick the
  // opponents; it must not change in between.
  x = random_level(engine().random(), Race_Levels);
  ActiveLevelRace(x);
  engine().set_time_scale(1.0f);
  hide(Game_Elements.objectivePanelRace);
  place_at_spawn(Race_Levels, x, "Race_Levels");
  freeze_and_count_down(&GameController::PlayNowRace);
  hide_free_roam_world();
  store_play_mode(PlayMode::Race);
  log_event("Accept_Race_Mission");
}

// The vehicle is placed inside ActiveLevelMegaRam, before the freeze. Only the traffic is hidden
// here; the HUD, triggers and collectables are not touched.
void GameController::AcceptMissionMegaRamp() {
  ActiveLevelMegaRam(random_level(engine().random(), MegaRams_Levels));
  engine().set_time_scale(1.0f);
  hide(Game_Elements.objectivePanel_MegaRamp);
  freeze_and_count_down(&GameController::PlayNowDrift);
  hide(Traffic_Holder);
  // The results look up the reward and the progress counter by this stored mode.
  store_play_mode(PlayMode::MegaRamp);
  show(StartPoint);
  log_event("Accept_MegaRamp_Mission");
}

void GameController::AcceptMissionWoodRamp() {
  ActiveLevelWoodRam(random_level(engine().random(), WoodRamp_Levels));
  engine().set_time_scale(1.0f);
  hide(Game_Elements.objectivePanel_Woodramp);
  freeze_and_count_down(&GameController::PlayNowWoodRamp);
  hide(Traffic_Holder);
  store_play_mode(PlayMode::WoodenRamp);
  log_event("Accept_WoodenJump_Mission");
}

// Takes the hold on the vehicle and schedules `release_op`, which has to reach release(), or the
// hold is never given back.
void GameController::freeze_and_count_down(void (GameController::*release_op)()) {
  freeze_player_vehicle(start_hold_);
  show(StartTimer);
  invoke(release_op, kStartCountdown);
}

void GameController::hide_free_roam_world() {
  hide(Traffic_Holder);
  // Made transparent, not hidden, so the HUD object itself stays active.
  if (stv::CanvasGroup* hud = Hud.get()) hud->set_alpha(0.0f);
  hide(StarterTriggers);
  hide(Collectable);
  hide(SpeedCheck);
}

// Ends what freeze_and_count_down began. The level timer starts only here, so the countdown costs
// the player none of the level's time.
void GameController::release() {
  hide(StartTimer);
  start_hold_.release();
  start_level_timer();
}

void GameController::PlayNow() {
  release();
}
void GameController::PlayNowDrift() {
  release();
}
void GameController::PlayNowWoodRamp() {
  release();
}

// The opponents get control right after the player's hold ends, so neither side can start early.
void GameController::PlayNowRace() {
  release();
  RaceCarControleEnable();
}

void GameController::RaceCarControleEnable() {
  if (!in_table(x, MyAi.size(), "MyAi", "starting the opponents")) return;
  for (const auto& ai : MyAi[static_cast<size_t>(x)].RaceAi) set_can_control(ai, true);
}

// Shared end of the four declines. Each raises its own event first, so those subscribers run while
// the panel is still up and the old mode is still stored.
void GameController::decline(const stv::Ref<stv::SceneObject>& panel, const char* event) {
  hide(panel);
  store_play_mode(PlayMode::FreeRoam);
  log_event(event);
}

void GameController::DeclineMissionJump() {
  jump_declined.raise();
  decline(Game_Elements.objectivePanel, "Decline_Jump_Mission");
}

void GameController::DeclineMissionMegaRamp() {
  mega_ramp_declined.raise();
  decline(Game_Elements.objectivePanel_MegaRamp, "Decline_MegaRamp_Mission");
}

void GameController::DeclineMissionRACE() {
  race_declined.raise();
  decline(Game_Elements.objectivePanelRace, "Decline_Race_Mission");
}

void GameController::DeclineMissionWoodRamp() {
  wood_ramp_declined.raise();
  decline(Game_Elements.objectivePanel_Woodramp, "Decline_WoodenJump_Mission");
}
