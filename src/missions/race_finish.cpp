/*
 * Decides a race at the finish line and carries the result through to the dialogues. A win is
 * claimed from the controller, paid in Com after 1.5 s, and followed by an ad 3 s later and then
 * AfterAd; a loss is claimed, waits 1.5 s, and goes through an ad to AfetrAdFailed. levelEnded
 * keeps a race from being decided twice. The controller's two events steer the rest: a decision
 * made elsewhere drops the pending steps, and a new activation runs Rearm, which puts the rivals
 * back on the grid recorded in start.
 */
#include "missions/race_finish.hpp"

#include "ads/ads_package_handler.hpp"
#include "core/game_controller.hpp"
#include "core/shown.hpp"
#include "missions/race_course.hpp"
#include "platform/engine/weak_callback.hpp"
#include "platform/physics/collider.hpp"
#include "platform/vehicles/ai_driver.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"

namespace {

constexpr double kResultDelay = 1.5;
constexpr double kPanelDelay = 3.0;

}  // namespace

void RaceLevelComp::start() {
  grid_.clear();
  for (const auto& rival : rivals)
    if (const stv::VehicleController* v = rival.get())
      grid_.push_back({v->transform().position(), v->transform().rotation()});
  if (GameController* gc = GameController::instance.get()) {
    gc->race_level_activated.subscribe(*this, &RaceLevelComp::Rearm);
    gc->mission_decided.subscribe(*this, &RaceLevelComp::drop_pending);
  }
}

void RaceLevelComp::on_trigger_enter(stv::Collider& other) {
  const stv::SceneObject& body = other.object();
  stv::Log& log = engine().log();
  const RaceCourse* c = course.get();
  if (body.compare_tag("Player") && c && !c->completed_by(body)) {
    // After the race has ended, an early arrival no longer changes the notice.
    if (!levelEnded) course->finish_too_early();
    return;
  }
  // A rival that skipped a checkpoint is ignored without a message and does not set aiEntered.
  if (body.compare_tag("AI") && c && !c->completed_by(body)) return;
  if (body.compare_tag("Player")) {
    playerEntered = true;
    if (!aiEntered) {
      log.plain("Player entered first. Level won.");
      if (!levelEnded) LevelWin();
    } else {
      log.plain("Player entered after AI. Level failed.");
      if (!levelEnded) LevelFail();
    }
  } else if (body.compare_tag("AI")) {
    // Written once a race: rivals that lap past the finish again only count.
    if (!playerEntered && !aiEntered) log.plain("AI entered first. Waiting for player.");
    // A rival's arrival does not end the race by itself; the loss is declared when the player
    // arrives afterwards.
    aiEntered = true;
    ++aiArrivals;
  }
}

void RaceLevelComp::LevelWin() {
  // Set before the claim, so even after a refused claim later arrivals decide nothing until Rearm.
  levelEnded = true;
  if (GameController* gc = GameController::instance.get(); gc && !gc->claim_win(*this)) return;
  engine().log().plain("Level won!");
  invoke(&RaceLevelComp::Com, kResultDelay);
}

void RaceLevelComp::Com() {
  if (GameController* gc = GameController::instance.get()) {
    hide(gc->Game_Elements.levelCompleteText);
    // No check of the decision is needed here: drop_pending cancels this call if the mission was
    // decided elsewhere.
    gc->pay_win();
  }
  invoke(&RaceLevelComp::CompletePanel, kPanelDelay);
}

void RaceLevelComp::CompletePanel() {
  AdsPackageHandler::show_interstitial_then(stv::weak_callback(*this, &RaceLevelComp::AfterAd), true);
}

void RaceLevelComp::AfterAd() {
  // drop_pending can cancel timed calls but not an ad already under way, so the decision is
  // checked again when the ad hands back control.
  if (!decided_here()) return;
  hide(RacingTrack);
  if (GameController* gc = GameController::instance.get()) {
    hide(gc->Game_Elements.levelCompleteText);
    show(gc->ParkComple);
    gc->ResetLevel();
  }
}

void RaceLevelComp::LevelFail() {
  levelEnded = true;
  if (GameController* gc = GameController::instance.get(); gc && !gc->claim_loss(*this)) return;
  engine().log().plain("Level failed!");
  invoke(&RaceLevelComp::Failed, kResultDelay);
}

void RaceLevelComp::Failed() {
  AdsPackageHandler::show_interstitial_then(stv::weak_callback(*this, &RaceLevelComp::AfetrAdFailed), true);
}

void RaceLevelComp::AfetrAdFailed() {
  if (!decided_here()) return;
  if (GameController* gc = GameController::instance.get()) {
    gc->waterfail();
    gc->ResetLevel();
  }
}

bool RaceLevelComp::decided_here() const {
  const GameController* gc = GameController::instance.get();
  // Without a controller nobody else can decide the mission, so the result steps go on.
  return !gc || gc->decided_by(*this);
}

void RaceLevelComp::drop_pending() {
  // The event also comes for this race's own decision, whose pending steps must survive.
  if (decided_here()) return;
  // Stops a later arrival from deciding a race whose mission is already over.
  levelEnded = true;
  cancel_invoke(&RaceLevelComp::Com);
  cancel_invoke(&RaceLevelComp::CompletePanel);
  cancel_invoke(&RaceLevelComp::Failed);
}

void RaceLevelComp::Rearm() {
  playerEntered = aiEntered = levelEnded = false;
  aiArrivals = 0;
  // A result still pending from the previous run would otherwise pay or fail the new one.
  cancel_invoke(&RaceLevelComp::Com);
  cancel_invoke(&RaceLevelComp::CompletePanel);
  cancel_invoke(&RaceLevelComp::Failed);
  auto& vehicles = engine().service<stv::VehicleManager>();
  // Bounded by both lists: a rival added after start has no recorded place and is left where it
  // is.
  for (size_t i = 0; i < rivals.size() && i < grid_.size(); ++i) {
    stv::VehicleController* rival = rivals[i].get();
    if (!rival) continue;
    rival->can_control = false;  // until the countdown releases the race
    vehicles.transport(*rival, grid_[i].position, grid_[i].rotation, false);
    // The route restarts after the move, so the driver begins from its grid place; a rival without
    // an AIDriver is only moved.
    if (auto* driver = rival->get_component<stv::AIDriver>()) driver->restart();
  }
}

void RaceLevelComp::describe(stv::TypeBuilder<RaceLevelComp>& t) {
  t.field("playerEntered", &RaceLevelComp::playerEntered)
      .field("aiEntered", &RaceLevelComp::aiEntered)
      .field("levelEnded", &RaceLevelComp::levelEnded)
      .op("LevelWin", &RaceLevelComp::LevelWin)
      .op("Com", &RaceLevelComp::Com)
      .op("CompletePanel", &RaceLevelComp::CompletePanel)
      .op("AfterAd", &RaceLevelComp::AfterAd)
      .op("LevelFail", &RaceLevelComp::LevelFail)
      .op("Failed", &RaceLevelComp::Failed)
      .op("AfetrAdFailed", &RaceLevelComp::AfetrAdFailed)
      .op("Rearm", &RaceLevelComp::Rearm);
}
