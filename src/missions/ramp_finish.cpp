/*
 * Two separate finishes, both answering only to colliders tagged as the player. DelayedLevelFinish
 * counts one entry, waits for the delay its subclass gives and hands the win to the controller;
 * being disabled rearms it. RampComplete runs its own chain: freeze on entry, pay after 0.5 s, ask
 * for the interstitial 1.0 s later, then show the panel and release the vehicle.
 */
#include "missions/ramp_finish.hpp"

#include "ads/ads_package_handler.hpp"
#include "core/game_controller.hpp"
#include "core/save_data.hpp"
#include "core/shown.hpp"
#include "platform/engine/weak_callback.hpp"
#include "platform/physics/collider.hpp"

namespace {

constexpr const char* kPlayerTag = "Player";

bool is_player(const stv::Collider& other) {
  return other.object().compare_tag(kPlayerTag);
}

}  // namespace

void DelayedLevelFinish::on_trigger_enter(stv::Collider& other) {
  if (!is_player(other) || counted_) return;
  counted_ = true;
  // The delay is read at the moment of entry, so changing TimeToComplete afterwards does not move
  // a completion already scheduled.
  invoke(&DelayedLevelFinish::Comp, delay());
}

void DelayedLevelFinish::Comp() {
  if (GameController* gc = GameController::instance.get()) gc->levelCompleted();
}

void DelayedLevelFinish::on_disable() {
  // The level was put away: the next activation is a new mission.
  cancel_invoke(&DelayedLevelFinish::Comp);
  // Cleared together with the cancelled call; if it stayed set, the next activation would ignore
  // every entry.
  counted_ = false;
}

void RampCheck::describe(stv::TypeBuilder<RampCheck>& t) {
  describe_finish(t);
  t.field("TimeToComplete", &RampCheck::TimeToComplete);
}

void RampComplete::on_trigger_enter(stv::Collider& other) {
  if (!is_player(other)) return;
  // The body that entered is the one to stop, whatever vehicle the character walked up to last.
  if (stv::RigidBody* body = other.attached_rigidbody()) Car = body;
  // Nothing else in this class clears OneTime, so one instance pays once.
  if (OneTime) return;
  engine().log().plain("Com");
  OneTime = true;
  if (stv::RigidBody* car = Car.get()) car->hold_freeze(kHold);
  invoke(&RampComplete::Com, 0.5);
}

void RampComplete::Com() {
  if (GameController* gc = GameController::instance.get()) hide(gc->Game_Elements.levelCompleteText);
  SaveData::Instance().Coins(SaveData::Instance().Coins() + kReward);
  invoke(&RampComplete::CompletePanel, 1.0);
}

void RampComplete::CompletePanel() {
  AdsPackageHandler::show_interstitial_then(stv::weak_callback(*this, &RampComplete::AfterAd), true);
}

void RampComplete::AfterAd() {
  if (GameController* gc = GameController::instance.get()) {
    hide(gc->Game_Elements.levelCompleteText);
    show(gc->ParkComple);
  }
  // Outside the controller check, so the vehicle is let go even when there is no controller. The
  // name must match the one given to hold_freeze.
  if (stv::RigidBody* car = Car.get()) car->release_freeze(kHold);
}

void RampComplete::describe(stv::TypeBuilder<RampComplete>& t) {
  t.field("OneTime", &RampComplete::OneTime)
      .op("Com", &RampComplete::Com)
      .op("CompletePanel", &RampComplete::CompletePanel)
      .op("AfterAd", &RampComplete::AfterAd);
}
