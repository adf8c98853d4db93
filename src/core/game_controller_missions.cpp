// Mission offers: each kind's accept, decline, activation and release belong to its mode.
#include "core/game_controller.hpp"

// The index counts within the jump mode's own table, the one `levels` refers to; each of the other
// kinds counts in its own.
void GameController::ActiveLevel(int CurrentLevel) {
  jump_.activate(CurrentLevel);
}
void GameController::ActiveLevelMegaRam(int CurrentLevel) {
  mega_ramp_.activate(CurrentLevel);
}
void GameController::ActiveLevelRace(int CurrentLevel) {
  race_.activate(CurrentLevel);
}
void GameController::ActiveLevelWoodRam(int CurrentLevel) {
  wood_ramp_.activate(CurrentLevel);
}

void GameController::AcceptMissionJump() {
  jump_.accept();
}
void GameController::AcceptMissionRace() {
  race_.accept();
}
void GameController::AcceptMissionMegaRamp() {
  mega_ramp_.accept();
}
void GameController::AcceptMissionWoodRamp() {
  wood_ramp_.accept();
}

// settle finds and cancels the four PlayNow operations by their member pointers when a mission is
// decided during its start countdown. Another operation that ends a countdown has to join that
// list.
void GameController::PlayNow() {
  jump_.play();
}
// Plays the mega ramp mode; there is no separate drift mode here.
void GameController::PlayNowDrift() {
  mega_ramp_.play();
}
void GameController::PlayNowWoodRamp() {
  wood_ramp_.play();
}
void GameController::PlayNowRace() {
  race_.play();
}
void GameController::RaceCarControleEnable() {
  race_.start_rivals();
}

void GameController::DeclineMissionJump() {
  jump_.decline();
}
void GameController::DeclineMissionMegaRamp() {
  mega_ramp_.decline();
}
void GameController::DeclineMissionRACE() {
  race_.decline();
}
void GameController::DeclineMissionWoodRamp() {
  wood_ramp_.decline();
}

// Free roam has no mode of its own and leaves the switch for the jump mode, so a caller always
// gets a valid reference.
MissionMode& GameController::mode_of(PlayMode mode) {
  switch (mode) {
    case PlayMode::Race:
      return race_;
    case PlayMode::MegaRamp:
      return mega_ramp_;
    case PlayMode::WoodenRamp:
      return wood_ramp_;
    case PlayMode::FreeRoam:
      break;
  }
  return jump_;
}

// Follows the accepted mission, not the stored play mode.
MissionMode& GameController::current_mode() {
  return mode_of(playing_);
}
