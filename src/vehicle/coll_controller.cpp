/*
 * Pays out fuel, coins and NOS, from touching a pickup to the reward. A Collectables trigger opens
 * a button through Coll_Controller, and DoubleRewardButton drains its bar and then hides itself. A
 * finished advert pays the advert amount and sets a taken flag; on_disable() reads that flag and
 * pays the single amount when it is not set. Apart from this, update() watches the active
 * vehicle's tank and opens the refill panel when it runs dry, which ends by advert, by coins or by
 * giving up. fuel_for_ ties offered fuel to one vehicle.
 */
#include "vehicle/coll_controller.hpp"

#include <algorithm>

#include "ads/ads_package_handler.hpp"
#include "core/game_controller.hpp"
#include "core/payout_journal.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "core/shown.hpp"
#include "platform/engine/weak_callback.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "vehicle/health_manager.hpp"
#include "vehicle/player_stats.hpp"
#include "vehicle/vehicle_drag.hpp"

namespace {

void play(const stv::Ref<stv::UiParticles>& effect) {
  if (stv::UiParticles* e = effect.get()) e->play();
}

void add_coins(int amount, const PayReason& why) {
  SaveData::Instance().add_coins(amount, why);
}

void add_nos(int amount, const PayReason& why) {
  SaveKeys::NOS.add(amount, why);
  // The stored amount changes first, so the refresh that follows can show the new value.
  if (GameController* gc = GameController::instance.get()) gc->ChangeNosValue();
}

}  // namespace

void Coll_Controller::start() {
  stv::single<Coll_Controller>(engine()) = this;
}

void Coll_Controller::on_destroy() {
  // A controller that has since been replaced must not clear its successor's entry.
  if (Instance() == this) stv::single<Coll_Controller>(engine()).reset();
}

// Null when the vehicle has no PlayerStats or no tank is assigned to it.
stv::FuelTank* Coll_Controller::tank_of(stv::VehicleController& vehicle) const {
  const PlayerStats* stats = vehicle.object().get_component<PlayerStats>();
  return stats ? stats->Fuel.get() : nullptr;
}

// `amount` is the level to reach, not an addition. With a capacity of 50, a request for 55 from a
// level of 45 leaves 50, and the journal gets 45 to 50 because it is written after the cap.
void Coll_Controller::fill_to(stv::FuelTank& tank, float amount, const PayReason& why) const {
  const float before = tank.fuel;
  tank.fuel = std::min(amount, tank.capacity);
  journal_change("fuel", before, tank.fuel, why);
}

void Coll_Controller::update() {
  stv::VehicleController* vehicle = engine().service<stv::VehicleManager>().active_player();
  stv::FuelTank* tank = vehicle ? tank_of(*vehicle) : nullptr;
  if (!tank) return;
  if (stv::Image* gauge = FuelFillImage.get()) gauge->set_fill_amount(tank->fill());
  // OnetimeFill is the latch that keeps an empty tank from opening the panel again on every frame;
  // the refills release it.
  if (tank->fuel <= 0 && !OnetimeFill) {
    FuelRefillPanelActive();
    OnetimeFill = true;
  }
}

// Returns the driven vehicle when no vehicle was noted or when it is the noted one. Otherwise it
// logs `step` as skipped and returns null, so fuel earned for one car does not end up in another.
// Callers have to expect null, also when nothing is driven.
stv::VehicleController* Coll_Controller::fuel_vehicle(std::string_view step) {
  stv::VehicleController* driven = driven_vehicle();
  if (!fuel_for_) return driven;
  if (fuel_for_.get() == driven) return driven;
  engine().log().plain("Coll_Controller: the vehicle the fuel was for is gone or no longer driven; " +
                       std::string(step) + " skipped.");
  return nullptr;
}

void Coll_Controller::show_only(const stv::Ref<stv::SceneObject>& button) {
  // The requested button is left out of the hiding, so one that is already up is not disabled and
  // enabled again. Hiding another that carries a DoubleRewardButton runs its on_disable(), which
  // settles the reward still pending there.
  for (const stv::Ref<stv::SceneObject>* b : {&fuelBtn, &NosBtn, &CoinBtn})
    if (b->get() != button.get()) hide(*b);
  show(button);
}

void Coll_Controller::FuelPanel() {
  // A fresh offer starts as not taken; a flag left over from before would cost the player the
  // single reward.
  Coll_fuel = false;
  // Noted at the pickup, because the player may change vehicles before the button runs out or the
  // advert ends.
  fuel_for_ = engine().service<stv::VehicleManager>().active_player();
  show_only(fuelBtn);
}

void Coll_Controller::CoinPanel() {
  Coll_Cash = false;
  show_only(CoinBtn);
}

void Coll_Controller::NosPanel() {
  Coll_Nos = false;
  show_only(NosBtn);
}

void Coll_Controller::ask_advert(void (Coll_Controller::*after)()) {
  // The callback is weak, so an advert that outlives this component does not call into it.
  if (AdsPackageHandler* ads = AdsPackageHandler::find()) ads->Show_RAD(stv::weak_callback(*this, after));
}

void Coll_Controller::FuelAddition() {
  ask_advert(&Coll_Controller::FuelAfterAd);
}

void Coll_Controller::CoinAddition() {
  ask_advert(&Coll_Controller::CoinAfterAd);
}

void Coll_Controller::NosAddition() {
  ask_advert(&Coll_Controller::NosAfterAd);
}

void Coll_Controller::FreeCashOnAd() {
  ask_advert(&Coll_Controller::FreeCashAfterAd);
}

// Lifts what running dry imposed: the drag goes back to the driving value, the engine starts and
// control returns.
void Coll_Controller::drive_again(stv::VehicleController& vehicle) {
  set_vehicle_drag(&vehicle, kDrivingDrag);
  vehicle.start_engine();
  vehicle.can_control = true;
}

// Ends both ways of asking for fuel, the pickup's button and the refill panel, so it closes both.
// The panel, the countdown and the flags are settled even when fuel_vehicle() returns null.
void Coll_Controller::FuelAfterAd() {
  set_spin_countdown_running(true);
  hide(FuelReFillPanel);
  play(FuelAddEffect);
  if (stv::VehicleController* vehicle = fuel_vehicle("the advert's fuel")) {
    if (stv::FuelTank* tank = tank_of(*vehicle))
      fill_to(*tank, kAdvertFuel, {"Coll_Controller.FuelAfterAd", PayCause::Advert});
    drive_again(*vehicle);
  }
  // Must be set before the button is hidden: hiding runs on_disable(), which would otherwise pay
  // the single fuel on top of the advert's.
  Coll_fuel = true;
  // Releases the latch, so the next empty tank opens the panel again.
  OnetimeFill = false;
  hide(fuelBtn);
}

void Coll_Controller::CoinAfterAd() {
  add_coins(kAdvertCoins, {"Coll_Controller.CoinAfterAd", PayCause::Advert});
  play(CoinAddEffect);
  // Same order as for fuel: the flag first, then the hiding that reads it.
  Coll_Cash = true;
  hide(CoinBtn);
}

void Coll_Controller::NosAfterAd() {
  play(NosAddEffect);
  Coll_Nos = true;
  hide(NosBtn);
  add_nos(kAdvertNos, {"Coll_Controller.NosAfterAd", PayCause::Advert});
}

// Adds to what is left in the tank, where the advert sets a level. It restores the drag but
// neither starts the engine nor gives back control.
void Coll_Controller::FuelSingle() {
  if (stv::VehicleController* vehicle = fuel_vehicle("the pickup's fuel")) {
    if (stv::FuelTank* tank = tank_of(*vehicle))
      fill_to(*tank, tank->fuel + kSmallFuel, {"Coll_Controller.FuelSingle", PayCause::Play});
    set_vehicle_drag(vehicle, kDrivingDrag);
  }
  play(FuelAddEffect);
}

void Coll_Controller::CoinSingle() {
  add_coins(kSmallCoins, {"Coll_Controller.CoinSingle", PayCause::Play});
  play(CoinAddEffect);
}

void Coll_Controller::NosSingle() {
  play(NosAddEffect);
  add_nos(kSmallNos, {"Coll_Controller.NosSingle", PayCause::Play});
}

void Coll_Controller::FreeCashAfterAd() {
  play(CoinAddEffect);
  add_coins(kFreeCash, {"Coll_Controller.FreeCashAfterAd", PayCause::Advert});
}

void Coll_Controller::FuelRefillPanelActive() {
  // The spin countdown stands still while the panel is up; both refills set it running again.
  set_spin_countdown_running(false);
  stv::VehicleController* vehicle = engine().service<stv::VehicleManager>().active_player();
  // Taken when the tank runs dry, so a refill that completes later can tell whether the player has
  // changed vehicles.
  fuel_for_ = vehicle;
  set_vehicle_drag(vehicle, kDryDrag);
  show(FuelReFillPanel);
}

void Coll_Controller::FuelRefillOnCash() {
  const int coins = SaveData::Instance().Coins();
  // Tested before anything is changed, so a refused purchase leaves the panel, the latch and the
  // balance alone. A balance equal to the price is enough.
  if (coins < kRefillPrice) {
    const stv::SceneObject* notice = NotEnough.get();
    // While the notice is up, further presses do not schedule another Off().
    if (notice && !notice->active_self()) {
      show(NotEnough);
      invoke(&Coll_Controller::Off, kNoticeTime);
    }
    return;
  }
  OnetimeFill = false;
  set_spin_countdown_running(true);
  // The price goes through add_coins() as a negative amount, so it carries a reason as earnings
  // do.
  SaveData::Instance().add_coins(-kRefillPrice, {"Coll_Controller.FuelRefillOnCash"});
  if (stv::VehicleController* vehicle = fuel_vehicle("the bought fuel")) {
    if (stv::FuelTank* tank = tank_of(*vehicle))
      fill_to(*tank, kAdvertFuel, {"Coll_Controller.FuelRefillOnCash"});
    drive_again(*vehicle);
  }
  hide(FuelReFillPanel);
  play(FuelAddEffect);
}

void Coll_Controller::Off() {
  hide(NotEnough);
}

void Coll_Controller::fuelPanelOffLevelFail() {
  // The tank is still empty here, so the latch must stay set or update() would reopen the panel
  // over the failed level.
  OnetimeFill = true;
  hide(FuelReFillPanel);
  set_vehicle_drag(fuel_vehicle("the give-up's drag"), kDrivingDrag);
  if (HealthManager* health = HealthManager::Instance())
    health->fail();
  else
    engine().log().error("Coll_Controller: giving up found no HealthManager to fail the level.");
}

void Coll_Controller::describe(stv::TypeBuilder<Coll_Controller>& t) {
  t.field("OnetimeFill", &Coll_Controller::OnetimeFill)
      .field("Coll_fuel", &Coll_Controller::Coll_fuel)
      .field("Coll_Cash", &Coll_Controller::Coll_Cash)
      .field("Coll_Nos", &Coll_Controller::Coll_Nos)
      .op("FuelPanel", &Coll_Controller::FuelPanel)
      .op("CoinPanel", &Coll_Controller::CoinPanel)
      .op("NosPanel", &Coll_Controller::NosPanel)
      .op("FuelAddition", &Coll_Controller::FuelAddition)
      .op("CoinAddition", &Coll_Controller::CoinAddition)
      .op("NosAddition", &Coll_Controller::NosAddition)
      .op("FuelAfterAd", &Coll_Controller::FuelAfterAd)
      .op("CoinAfterAd", &Coll_Controller::CoinAfterAd)
      .op("NosAfterAd", &Coll_Controller::NosAfterAd)
      .op("FuelSingle", &Coll_Controller::FuelSingle)
      .op("CoinSingle", &Coll_Controller::CoinSingle)
      .op("NosSingle", &Coll_Controller::NosSingle)
      .op("FuelRefillPanelActive", &Coll_Controller::FuelRefillPanelActive)
      .op("FuelRefillOnCash", &Coll_Controller::FuelRefillOnCash)
      .op("Off", &Coll_Controller::Off)
      .op("fuelPanelOffLevelFail", &Coll_Controller::fuelPanelOffLevelFail)
      .op("FreeCashOnAd", &Coll_Controller::FreeCashOnAd)
      .op("FreeCashAfterAd", &Coll_Controller::FreeCashAfterAd);
}

void Collectables::on_trigger_enter(stv::Collider& other) {
  // The tag is read from the collider's own object, not from the body behind it.
  if (!other.object().compare_tag("Player") || consumed_) return;
  Coll_Controller* controller = Coll_Controller::Instance();
  // Without a controller the pickup is not consumed and can be touched again later.
  if (!controller) return;
  // A pickup with several kinds opens them in turn and the last button stays: fuel and coin
  // together leave the coin button, after the fuel button has been hidden.
  if (fuel) controller->FuelPanel();
  if (coin) controller->CoinPanel();
  if (Nos) controller->NosPanel();
  // A pickup with no kind set stays in the world.
  if (!fuel && !coin && !Nos) return;
  // Another collider of the vehicle may touch it before the destruction happens.
  consumed_ = true;
  engine().destroy(object());
}

void Collectables::describe(stv::TypeBuilder<Collectables>& t) {
  t.field("fuel", &Collectables::fuel).field("coin", &Collectables::coin).field("Nos", &Collectables::Nos);
}

void DoubleRewardButton::on_enable() {
  // The bar starts full whenever the button is shown, whatever was left of it last time.
  if (stv::Image* fill = Fill.get()) fill->set_fill_amount(1);
  OneTime = true;
}

void DoubleRewardButton::update() {
  stv::Image* fill = Fill.get();
  if (!fill || !OneTime) return;
  // Scaled by the frame's time, so a full bar lasts 1 / kDrainPerSecond seconds at any frame rate.
  fill->set_fill_amount(fill->fill_amount() - kDrainPerSecond * engine().time().delta_time);
  if (fill->fill_amount() <= 0) {
    OneTime = false;
    // Deactivating the object runs on_disable(), where a button that ran out pays its single
    // reward.
    object().set_active(false);
  }
}

// Settles the offer however the button went away: run out, hidden after an advert or replaced by
// another button.
void DoubleRewardButton::on_disable() {
  Coll_Controller* controller = Coll_Controller::Instance();
  // The controller clears its entry when destroyed, so a button disabled after it pays nothing.
  if (!controller) return;
  // Ties a button's kind to the controller's taken flag and single payout, so one loop serves all
  // three.
  struct Kind {
    bool shown;
    bool Coll_Controller::*taken;
    void (Coll_Controller::*single)();
  };
  for (const Kind& k : {Kind{fuel, &Coll_Controller::Coll_fuel, &Coll_Controller::FuelSingle},
                        Kind{coin, &Coll_Controller::Coll_Cash, &Coll_Controller::CoinSingle},
                        Kind{Nos, &Coll_Controller::Coll_Nos, &Coll_Controller::NosSingle}}) {
    // The first kind set, in the order fuel, coin, Nos, is settled and the rest are ignored.
    if (!k.shown) continue;
    // Flag false: the single reward is paid. Flag true: the advert has already paid, so nothing is
    // added.
    if (!(controller->*k.taken)) (controller->*k.single)();
    // Cleared after use, so a taken advert does not count against the next button of this kind.
    controller->*k.taken = false;
    return;
  }
}

void DoubleRewardButton::describe(stv::TypeBuilder<DoubleRewardButton>& t) {
  t.field("fuel", &DoubleRewardButton::fuel)
      .field("coin", &DoubleRewardButton::coin)
      .field("Nos", &DoubleRewardButton::Nos)
      .field("OneTime", &DoubleRewardButton::OneTime)
      .op("Reset", &DoubleRewardButton::Reset);
}
