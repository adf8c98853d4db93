/*
 * Ends a ramp level when a collider tagged as the player enters: the component claims the win from
 * the GameController, then leaves the rest to delayed calls. Both components subscribe to
 * mission_decided in start(), so an outcome decided elsewhere cancels what they still have
 * scheduled. DelayedLevelFinish waits once and calls levelCompleted(). RampComplete goes through
 * Com, CompletePanel and AfterAd in that order, with the vehicle held from the entry until AfterAd
 * or drop_pending releases it.
 */
#include "missions/ramp_finish.hpp"

#include "ads/ads_package_handler.hpp"
#include "core/game_controller.hpp"
#include "core/shown.hpp"
#include "platform/engine/weak_callback.hpp"
#include "platform/physics/collider.hpp"

namespace {

constexpr const char* kPlayerTag = "Player";

bool is_player(const stv::Collider& other) {
  return other.object().compare_tag(kPlayerTag);
}

}  // namespace

void DelayedLevelFinish::start() {
  if (GameController* gc = GameController::instance.get())
    gc->mission_decided.subscribe(*this, &DelayedLevelFinish::drop_pending);
}

void DelayedLevelFinish::on_trigger_enter(stv::Collider& other) {
  if (!is_player(other) || counted_) return;
  // A refused claim returns before counted_ is set, so a later entry may ask again. With no
  // controller the entry still counts.
  if (GameController* gc = GameController::instance.get(); gc && !gc->claim_win(*this)) return;
  counted_ = true;
  invoke(&DelayedLevelFinish::Comp, delay());
}

void DelayedLevelFinish::Comp() {
  if (GameController* gc = GameController::instance.get()) gc->levelCompleted();
}

void DelayedLevelFinish::on_disable() {
  // The level was put away: the next activation is a new mission.
  cancel_invoke(&DelayedLevelFinish::Comp);
  counted_ = false;
}

void DelayedLevelFinish::drop_pending() {
  const GameController* gc = GameController::instance.get();
  // The completion survives only if this component decided the mission; a missing controller
  // cancels it too.
  if (!gc || !gc->decided_by(*this)) cancel_invoke(&DelayedLevelFinish::Comp);
}

void RampCheck::describe(stv::TypeBuilder<RampCheck>& t) {
  describe_finish(t);
  t.field("TimeToComplete", &RampCheck::TimeToComplete);
}

void RampComplete::start() {
  if (GameController* gc = GameController::instance.get())
    gc->mission_decided.subscribe(*this, &RampComplete::drop_pending);
}

void RampComplete::on_trigger_enter(stv::Collider& other) {
  if (!is_player(other)) return;
  // The body that entered is the one to stop, whatever vehicle the character walked up to last.
  if (stv::RigidBody* body = other.attached_rigidbody()) Car = body;
  if (OneTime) return;
  if (GameController* gc = GameController::instance.get(); gc && !gc->claim_win(*this)) return;
  engine().log().plain("Com");
  OneTime = true;
  if (stv::RigidBody* car = Car.get()) car->hold_freeze(kHold);
  // The interstitial is asked for 1.5 s after the entry: 0.5 s to Com, then 1.0 s to
  // CompletePanel.
  invoke(&RampComplete::Com, 0.5);
}

void RampComplete::Com() {
  if (GameController* gc = GameController::instance.get()) {
    hide(gc->Game_Elements.levelCompleteText);
    gc->pay_win();
  }
  invoke(&RampComplete::CompletePanel, 1.0);
}

void RampComplete::CompletePanel() {
  AdsPackageHandler::show_interstitial_then(stv::weak_callback(*this, &RampComplete::AfterAd), true);
}

void RampComplete::AfterAd() {
  // Released before the outcome is checked, so the vehicle is freed even if the mission has gone
  // to someone else.
  if (stv::RigidBody* car = Car.get()) car->release_freeze(kHold);
  GameController* gc = GameController::instance.get();
  if (!gc || !gc->decided_by(*this)) return;
  hide(gc->Game_Elements.levelCompleteText);
  show(gc->ParkComple);
  gc->ResetLevel();
}

void RampComplete::drop_pending() {
  const GameController* gc = GameController::instance.get();
  // Until an entry has counted there is no timer or hold of this component to undo.
  if (!OneTime || (gc && gc->decided_by(*this))) return;
  cancel_invoke(&RampComplete::Com);
  cancel_invoke(&RampComplete::CompletePanel);
  if (stv::RigidBody* car = Car.get()) car->release_freeze(kHold);
}

void RampComplete::describe(stv::TypeBuilder<RampComplete>& t) {
  t.field("OneTime", &RampComplete::OneTime)
      .op("Com", &RampComplete::Com)
      .op("CompletePanel", &RampComplete::CompletePanel)
      .op("AfterAd", &RampComplete::AfterAd);
}
