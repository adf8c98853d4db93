/*
 * Runs a parking spot from arrival to completion panel. Entering empties and shows the ring, the
 * first stay sets Timer, and update then fills the ring until a later stay finds it full. That
 * stay freezes the vehicle and starts a chain: Com pays after 1 s, CompletePanel asks for the ad
 * 1.5 s later, and AfterAd shows the panel and releases the vehicle.
 */
#include "missions/parking_complete.hpp"

#include <algorithm>

#include "ads/ads_package_handler.hpp"
#include "core/game_controller.hpp"
#include "core/save_data.hpp"
#include "core/shown.hpp"
#include "platform/engine/weak_callback.hpp"
#include "platform/physics/collider.hpp"

namespace {

bool is_player(const stv::Collider& other) {
  return other.object().compare_tag("Player");
}

}  // namespace

void ParkingComplete::start() {
  set_fill(0);
}

void ParkingComplete::set_fill(float fill) {
  // Clamping makes a full ring exactly 1: 0.98 + 0.05 is stored as 1, which the test in
  // on_trigger_stay relies on.
  if (stv::Image* ring = Fill_parking.get()) ring->set_fill_amount(std::clamp(fill, 0.0f, 1.0f));
}

void ParkingComplete::show_ring(bool shown) {
  if (stv::Image* ring = Fill_parking.get()) ring->object().set_active(shown);
}

// The ring fills per rendered frame, not per second.
void ParkingComplete::update() {
  stv::Image* ring = Fill_parking.get();
  // A hidden ring does not fill, even while Timer is set.
  if (!ring || !ring->object().active_in_hierarchy() || !Timer) return;
  engine().log().plain("here");
  // From empty, about 20 frames fill the ring.
  set_fill(ring->fill_amount() + kFillPerFrame);
}

void ParkingComplete::on_trigger_enter(stv::Collider& other) {
  if (!is_player(other)) return;
  // The body on the spot is the one to stop, whatever vehicle the character walked up to last.
  if (stv::RigidBody* body = other.attached_rigidbody()) Car = body;
  set_fill(0);
  show_ring(true);
}

void ParkingComplete::on_trigger_stay(stv::Collider& other) {
  if (!is_player(other)) return;
  // Once lets a visit start the fill a single time; without it, the stays after completion would
  // set Timer again.
  if (!Once) Timer = Once = true;
  const stv::Image* ring = Fill_parking.get();
  if (!ring || ring->fill_amount() < 1.0f || OneTime) return;
  Timer = false;
  engine().log().plain("Com");
  // Set before the delayed calls, so further stays of the frozen vehicle cannot queue a second
  // reward.
  OneTime = true;
  if (stv::RigidBody* car = Car.get()) car->hold_freeze(kHold);
  show(winFx);
  invoke(&ParkingComplete::Com, 1.0);
}

// Any body leaving, a passing car too, empties the ring: the player drives out and back in.
void ParkingComplete::on_trigger_exit(stv::Collider&) {
  Timer = false;
  set_fill(0);
  show_ring(false);
  Once = false;
}

void ParkingComplete::Com() {
  show_ring(false);
  if (GameController* gc = GameController::instance.get()) hide(gc->Game_Elements.levelCompleteText);
  // The reward is paid before the ad, so it does not depend on how the ad ends.
  SaveData::Instance().add_coins(kReward, {"ParkingComplete.Com"});
  invoke(&ParkingComplete::CompletePanel, 1.5);
}

void ParkingComplete::CompletePanel() {
  AdsPackageHandler::show_interstitial_then(stv::weak_callback(*this, &ParkingComplete::AfterAd), true);
}

void ParkingComplete::AfterAd() {
  if (GameController* gc = GameController::instance.get()) {
    hide(gc->Game_Elements.levelCompleteText);
    show(gc->ParkComple);
  }
  // Must name the same hold as the freeze in on_trigger_stay; until this runs the vehicle stays
  // held.
  if (stv::RigidBody* car = Car.get()) car->release_freeze(kHold);
  hide(winFx);
  hide(ParkingPoint);
  show_ring(false);
  set_fill(0);
}

void ParkingComplete::describe(stv::TypeBuilder<ParkingComplete>& t) {
  t.field("OneTime", &ParkingComplete::OneTime)
      .field("Timer", &ParkingComplete::Timer)
      .field("Once", &ParkingComplete::Once)
      .op("Com", &ParkingComplete::Com)
      .op("CompletePanel", &ParkingComplete::CompletePanel)
      .op("AfterAd", &ParkingComplete::AfterAd);
}
