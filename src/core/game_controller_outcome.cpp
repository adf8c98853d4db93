// One outcome per mission activation: the first finish or failure decides it, and deciding drops
// everything else pending for it.
#include "core/game_controller.hpp"
#include "core/shown.hpp"

bool GameController::claim(Activation outcome, const stv::Component* by) {
  if (activation_ != Activation::FreeRoam && activation_ != Activation::Running) return false;
  activation_ = outcome;
  claimant_ = by ? stv::Ref<stv::Component>(const_cast<stv::Component*>(by)) : stv::Ref<stv::Component>();
  settle();
  return true;
}

bool GameController::claim_win(const stv::Component& by) {
  return claim(Activation::Won, &by);
}

bool GameController::claim_loss(const stv::Component& by) {
  return claim(Activation::Lost, &by);
}

bool GameController::decided_by(const stv::Component& c) const {
  return claimant_.get() == &c;
}

bool GameController::report(Activation outcome) {
  if (activation_ != outcome && !claim(outcome, nullptr)) return false;
  activation_ = Activation::Over;
  return true;
}

bool GameController::pay_win() {
  if (!report(Activation::Won)) return false;
  checkLevelReward();
  current_mode().advance_progress();
  return true;
}

void GameController::settle() {
  stop_level_timer();
  // A mission decided before its start countdown ran out gives the vehicle back at once.
  bool counting_down = false;
  for (auto release : {&GameController::PlayNow, &GameController::PlayNowDrift,
                       &GameController::PlayNowWoodRamp, &GameController::PlayNowRace}) {
    counting_down = counting_down || is_invoking(release);
    cancel_invoke(release);
  }
  if (counting_down) {
    hide(StartTimer);
    start_hold_.release();
  }
  mission_decided.raise();
}

void GameController::give_up() {
  claimant_.reset();
  if (activation_ == Activation::FreeRoam || activation_ == Activation::Over) {
    mission_decided.raise();
    return;
  }
  activation_ = Activation::Over;
  settle();
}

void GameController::begin_activation(PlayMode mode) {
  give_up();
  // The result routines of an earlier mission belong to it.
  stop_all_routines();
  activation_ = Activation::Running;
  playing_ = mode;
}

bool GameController::free_roam_world_shown() {
  return !mission_in_play() || current_mode().keeps_free_roam_world();
}
