/*
 * Catches a fall into water and sees it through to a revive or a failure. A catch sets Onetime and
 * schedules AD; from there AfterAd revives, or waterfail claims the loss and leads through Fail to
 * FailWat. Onetime means a catch is still open, and AfterAd does nothing without it. A vehicle is
 * moved to spawnPoint at once and held there by hold_, while a character is only remembered in
 * character_ and moved on the revive.
 */
#include "missions/water_fail.hpp"

#include "ads/analytics_events.hpp"
#include "core/game_controller.hpp"
#include "core/shown.hpp"
#include "platform/engine/weak_callback.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/vehicles/vehicle_manager.hpp"

void waterFail::start() {
  AdsHandler = AdsPackageHandler::find();
  if (GameController* gc = GameController::instance.get())
    gc->mission_decided.subscribe(*this, &waterFail::drop_pending);
}

void waterFail::drop_pending() {
  const GameController* gc = GameController::instance.get();
  // When this volume decided the loss, its timers must stay: FailWat may still be waiting to run.
  if (gc && gc->decided_by(*this)) return;
  cancel_invoke(&waterFail::AD);
  cancel_invoke(&waterFail::FailWat);
  if (Onetime) let_go();
}

// Ends a catch without a revive: unlike AfterAd, it neither moves a character nor clears its
// velocity.
void waterFail::let_go() {
  if (GameController* gc = GameController::instance.get()) hide(gc->Game_Elements.levelFailedText);
  hide(Revive_Panel);
  hold_.release();
  character_.reset();
  Onetime = false;
}

AdsPackageHandler* waterFail::ads() {
  if (!AdsHandler) AdsHandler = AdsPackageHandler::find();
  return AdsHandler.get();
}

void waterFail::on_trigger_enter(stv::Collider& other) {
  // After getting out the package still names the parked vehicle as the player's: driving is `inCar`.
  const GameController* gc = GameController::instance.get();
  // Without a controller, having an active player vehicle counts as driving.
  const bool driving = gc ? gc->inCar : engine().service<stv::VehicleManager>().active_player() != nullptr;
  if (other.object().compare_tag("Player") && driving)
    catch_vehicle(other);
  else if (other.object().compare_tag("Character") && !driving)
    catch_character(other);
}

void waterFail::catch_vehicle(stv::Collider& other) {
  if (other.is_trigger()) return;
  stv::VehicleController* vehicle = other.object().get_component_in_parent<stv::VehicleController>();
  if (!vehicle) return;
  carController = vehicle;
  if (stv::SceneObject* spawn = spawnPoint.get())
    engine().service<stv::VehicleManager>().transport(*vehicle, spawn->transform().position(),
                                                      spawn->transform().rotation(), true);
  // It hangs still at the spawn point until the revive or the failure.
  hold_.take(vehicle->object().get_component<stv::RigidBody>());
  // Another collider of a vehicle already caught moves and holds it again, but must not restart
  // the advert delay.
  if (Onetime) return;
  ResetCar();
  Onetime = true;
}

void waterFail::catch_character(stv::Collider& other) {
  if (Onetime) return;
  character_ = other.attached_rigidbody();
  ResetCar();
  Onetime = true;
}

// Moves nothing, whatever its name says: it shows the failure text and the revive panel and starts
// the wait for the advert.
void waterFail::ResetCar() {
  if (GameController* gc = GameController::instance.get()) show(gc->Game_Elements.levelFailedText);
  show(Revive_Panel);
  invoke(&waterFail::AD, kAdvertDelay);
}

void waterFail::AD() {
  // With no advert to be had the revive cannot happen: that is a decline.
  if (AdsPackageHandler* handler = ads())
    handler->Show_RAD(stv::weak_callback(*this, &waterFail::AfterAd));
  else
    waterfail();
}

void waterFail::AfterAd() {
  // A revive that arrives after the mission ended otherwise has nothing to revive.
  if (!Onetime) return;
  hide(Revive_Panel);
  hold_.release();
  // A vehicle was already moved when it was caught, so only a character is moved here. Its
  // velocity is cleared so that the speed of the fall does not carry on at the spawn point.
  if (stv::RigidBody* body = character_.get()) {
    if (stv::SceneObject* spawn = spawnPoint.get())
      engine().service<stv::PhysicsWorld>().teleport(body->object(), spawn->transform().position(),
                                                     spawn->transform().rotation());
    body->set_velocity({});
  }
  character_.reset();
  Onetime = false;
  if (GameController* gc = GameController::instance.get()) hide(gc->Game_Elements.levelFailedText);
  AnalyticsEvents::Log_Event("WaterFail_Revive");
}

void waterFail::waterfail() {
  // A decline during the 3 s wait must stop the rewarded advert from still coming up.
  cancel_invoke(&waterFail::AD);
  // If the loss is refused, the body is let go and no interstitial is shown.
  if (GameController* gc = GameController::instance.get(); gc && !gc->claim_loss(*this)) {
    let_go();
    return;
  }
  if (AdsPackageHandler* handler = ads())
    handler->ShowInt(stv::weak_callback(*this, &waterFail::Fail), true);
  else
    Fail();
}

void waterFail::Fail() {
  // Checked again because the outcome may have changed while the interstitial was up.
  if (const GameController* gc = GameController::instance.get(); gc && !gc->decided_by(*this)) return;
  hide(Revive_Panel);
  // This closes the revive: an AfterAd arriving in the half second before FailWat returns at once.
  Onetime = false;
  character_.reset();
  invoke(&waterFail::FailWat, kFailDelay);
}

void waterFail::FailWat() {
  if (GameController* gc = GameController::instance.get()) gc->waterfail();
  AnalyticsEvents::Log_Event("WaterFail");
}

void waterFail::describe(stv::TypeBuilder<waterFail>& t) {
  t.field("Onetime", &waterFail::Onetime)
      .op("ResetCar", &waterFail::ResetCar)
      .op("AD", &waterFail::AD)
      .op("AfterAd", &waterFail::AfterAd)
      .op("waterfail", &waterFail::waterfail)
      .op("Fail", &waterFail::Fail)
      .op("FailWat", &waterFail::FailWat);
}
