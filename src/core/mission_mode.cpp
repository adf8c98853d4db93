/*
 * Takes a mission from its offer to its result through steps common to the kinds; a Kind record of
 * member pointers says which save field, panel and controller operation to use, and virtual steps
 * supply the rest. accept() prepares a drawn level and freezes the vehicle, and play() lifts that
 * hold and starts the timer. The reward and progress steps read the level index from the save
 * data, not the number that was drawn.
 */
#include "core/mission_mode.hpp"

#include "core/game_controller.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "core/shown.hpp"
#include "core/vehicle_package.hpp"
#include "platform/audio/audio_listener.hpp"

namespace {

constexpr double kStartCountdown = 5.0;

}  // namespace

void MissionMode::accept() {
  gc_.begin_activation(kind_.mode);
  before_accept();
  const int level = draw_level();
  activate(level);
  stv::Engine& engine = gc_.engine();
  engine.set_time_scale(1.0f);
  hide(gc_.Game_Elements.*kind_.panel);
  place(level);
  // Frozen only after placing, so the vehicle is held at its start; play() releases the same hold.
  freeze_player_vehicle(gc_.start_hold_);
  show(gc_.StartTimer);
  gc_.invoke(kind_.release_op, kStartCountdown);
  clear_world();
  if (kind_.mode != PlayMode::FreeRoam) store_play_mode(kind_.mode);
  gc_.log_event(kind_.accept_event);
}

void MissionMode::decline() {
  (gc_.*kind_.declined).raise();
  hide(gc_.Game_Elements.*kind_.panel);
  store_play_mode(PlayMode::FreeRoam);
  gc_.log_event(kind_.decline_event);
}

// Any level of the table, each equally likely.
int MissionMode::draw_level() {
  return gc_.engine().random().range(0, static_cast<int>(table.size()));
}

const Level_Data* MissionMode::timer_row(int level) {
  return gc_.row(table, level, kind_.table_name, "the level timer");
}

void MissionMode::activate(int level) {
  // Hides the other levels too, so one left from an earlier mission goes away.
  for (size_t i = 0; i < table.size(); ++i) set_shown(table[i].LevelObject, static_cast<int>(i) == level);
  // Without a row the timer settings keep their previous values.
  if (const Level_Data* row = timer_row(level)) {
    gc_.isTimerEnabled = row->isTimeBased;
    set_shown(gc_.Game_Elements.Timer, row->isTimeBased);
    // 2 minutes and 30 seconds give 30 + 2 * 60 = 150.
    gc_.LevelTime = static_cast<float>(row->Seconds + row->Minutes * 60);
  }
  gc_.engine().set_time_scale(1.0f);
  gc_.engine().service<stv::AudioListener>().set_paused(false);
}

void MissionMode::play() {
  hide(gc_.StartTimer);
  gc_.start_hold_.release();
  gc_.start_level_timer();
}

const Level_Data* MissionMode::reward_row() {
  return gc_.row(table, SaveData::Instance().*kind_.index, kind_.table_name, "the level reward");
}

void MissionMode::advance_progress() {
  if (!kind_.progress) return;
  const int stored = kind_.progress->get();
  // The stored progress is one ahead of the zero-based index. With 3 stored and 5 playable, a win
  // at index 2 stores 4, while a win at index 0 changes nothing. Progress stops at playable + 1: 5
  // becomes 6, and 6 <= 5 fails.
  if (stored == SaveData::Instance().*kind_.index + 1 && stored <= gc_.*kind_.playable)
    kind_.progress->set(stored + 1);
}

void MissionMode::hide_levels() {
  for (Level_Data& level : table) hide(level.LevelObject);
}

void MissionMode::place_at_spawn(int level) {
  stv::SceneObject* vehicle = player_vehicle_object();
  const Level_Data* row = gc_.row(table, level, kind_.table_name, "the vehicle's spawn point");
  if (vehicle && row && row->SpawnPoint) gc_.SetPlayerPosition(*vehicle, row->SpawnPoint->transform());
}

void MissionMode::show_drift_target(int level) {
  // The scores are a table of their own, so the level is checked against its size, not that of the
  // level table.
  if (!gc_.in_table(level, gc_.DriftTargetScore.size(), "DriftTargetScore", "the target score")) return;
  if (stv::Text* text = gc_.DriftTargettext.get())
    text->text = std::to_string(gc_.DriftTargetScore[static_cast<size_t>(level)]);
  show(gc_.TargetDriftObj);
}

void MissionMode::hide_free_roam_world() {
  hide(gc_.Traffic_Holder);
  if (stv::CanvasGroup* hud = gc_.Hud.get()) hud->set_alpha(0.0f);
  hide(gc_.StarterTriggers);
  hide(gc_.Collectable);
  hide(gc_.SpeedCheck);
}
