/*
 * Turns hits reported by the vehicle physics into losses on a health bar and runs the repair offer
 * once the bar is low enough. `GotHit` leads to `FullyDamaged`, which changes the vehicle's drag
 * and schedules the panel; an advert or coins then end in the same repair routine, while giving up
 * leads through an interstitial to the fail panel. `damaged_` links these delayed steps to one
 * vehicle, and `OnTimeRepair` keeps a second offer from starting meanwhile. The spin countdown
 * stops when the panel opens and resumes on repair.
 */
#include "vehicle/health_manager.hpp"

#include "ads/ads_package_handler.hpp"
#include "core/game_controller.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "core/shown.hpp"
#include "platform/engine/weak_callback.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "vehicle/vehicle_drag.hpp"
#include "vehicle/vehicle_physics_hooks.hpp"
#include "wheel/auto_ad_with_spin.hpp"

void set_spin_countdown_running(bool running) {
  if (AutoAdWithSpin* countdown = AutoAdWithSpin::instance().get()) countdown->SpinTimerIsRuning = running;
}

// `inCar` is checked as well because a vehicle can be registered as the active player slightly
// before the switch to driving is complete, as `GameController::EnterCar` does.
stv::VehicleController* driven_vehicle() {
  const GameController* gc = GameController::instance.get();
  if (!gc || !gc->inCar) return nullptr;
  return stv::Engine::current().service<stv::VehicleManager>().active_player();
}

void HealthManager::awake() {
  stv::Ref<HealthManager>& registered = stv::single<HealthManager>(engine());
  // The first manager stays registered. A later one destroys its whole object and returns before
  // touching the damage hooks.
  if (registered && registered.get() != this) {
    engine().destroy(object());
    return;
  }
  registered = this;
  VehicleDamage& damage = engine().service<VehicleDamage>();
  // The hooks look the manager up on each call instead of capturing `this`, so they hold no
  // pointer that could outlive it.
  damage.tolerance = [] {
    const HealthManager* h = Instance();
    return h ? h->MinmumDamageTolerance : 0.0f;
  };
  damage.got_hit = [] {
    if (HealthManager* h = Instance()) h->GotHit();
  };
}

void HealthManager::on_destroy() {
  // A duplicate destroyed in `awake` also ends up here and must not unregister the real manager or
  // clear its hooks.
  if (Instance() != this) return;
  stv::single<HealthManager>(engine()).reset();
  engine().service<VehicleDamage>() = {};
}

void HealthManager::start() {
  CurrentCarHealthPoints = kFullHealthPoints;
}

// Reopens damage after a counted hit. With a timeout of 1 s and frames of 0.25 s, four updates
// fill the timer and the fifth sets the flag.
void HealthManager::update() {
  if (timer < timeout)
    timer += engine().time().delta_time;
  else
    canRecieveDamage = true;
}

float HealthManager::health() const {
  const stv::Image* bar = HealthBarFiller.get();
  return bar ? bar->fill_amount() : 0.0f;
}

void HealthManager::add_to_bar(float amount) {
  if (stv::Image* bar = HealthBarFiller.get()) bar->set_fill_amount(bar->fill_amount() + amount);
}

// The points are a divisor and do not fall with hits: at 10 points each counted hit takes 0.1 off
// the bar. The zero test protects that division, and hits arriving before the timeout has passed
// are ignored.
void HealthManager::GotHit() {
  if (CurrentCarHealthPoints == 0 || !canRecieveDamage) return;
  add_to_bar(-1.0f / CurrentCarHealthPoints);
  canRecieveDamage = false;
  timer = 0;
  if (health() <= kFullyDamagedAt && !OnTimeRepair) {
    FullyDamaged();
    OnTimeRepair = true;
  }
}

void HealthManager::FullyDamaged() {
  stv::VehicleController* vehicle = engine().service<stv::VehicleManager>().active_player();
  // Remembered because the panel and the repair come later, when the player may have got out or
  // changed vehicles.
  damaged_ = vehicle;
  set_vehicle_drag(vehicle, kDamagedDrag);
  invoke(&HealthManager::MyPanelActive, kPanelDelay);
}

stv::VehicleController* HealthManager::damaged_vehicle(std::string_view step) {
  stv::VehicleController* vehicle = damaged_.get();
  // A null reference fails the first test, so having neither a damaged nor a driven vehicle does
  // not count as a match.
  if (vehicle && vehicle == driven_vehicle()) return vehicle;
  engine().log().plain("HealthManager: the damaged vehicle is gone or no longer driven; " +
                       std::string(step) + " skipped.");
  return nullptr;
}

void HealthManager::MyPanelActive() {
  if (!damaged_vehicle("the repair panel")) {
    // The next counted hit on whatever is driven then offers the repair again.
    OnTimeRepair = false;
    return;
  }
  show(RepairPanel);
  set_spin_countdown_running(false);
}

void HealthManager::RepairOnAdd() {
  if (AdsPackageHandler* ads = AdsPackageHandler::find())
    ads->Show_RAD(stv::weak_callback(*this, &HealthManager::RepairAfterAdd));
}

void HealthManager::RepairAfterAdd() {
  set_spin_countdown_running(true);
  repair_from_step_two();
}

// Shared end of both repairs. The bar, the points and the panel are reset even if the vehicle is
// gone; only its control and drag depend on the check. `damaged_` is cleared after that check,
// which reads it, and clearing `OnTimeRepair` lets a new offer start.
void HealthManager::repair_from_step_two() {
  canRecieveDamage = true;
  CurrentCarHealthPoints = kFullHealthPoints;
  hide(RepairPanel);
  if (stv::Image* bar = HealthBarFiller.get()) bar->set_fill_amount(1);
  if (stv::VehicleController* vehicle = damaged_vehicle("the vehicle's repair")) {
    vehicle->can_control = true;
    set_vehicle_drag(vehicle, kDrivingDrag);
  }
  damaged_.reset();
  add_to_bar(1.0f / CurrentCarHealthPoints);
  OnTimeRepair = false;
}

void HealthManager::RepairOnCash() {
  const int coins = SaveKeys::coins.get();
  if (coins < kRepairPrice) {
    const stv::SceneObject* notice = NotEnough.get();
    // Pressing again while the notice is visible does not schedule another `Off`. A balance equal
    // to the price is enough to pay.
    if (notice && !notice->active_self()) {
      show(NotEnough);
      invoke(&HealthManager::Off, kNoticeTime);
    }
    return;
  }
  set_spin_countdown_running(true);
  SaveData::Instance().add_coins(-kRepairPrice, {"HealthManager.RepairOnCash"});
  repair_from_step_two();
}

void HealthManager::Off() {
  hide(NotEnough);
}

// Giving up takes three steps: this delay, then the interstitial in `fail`, then the panel change
// in `failpan`.
void HealthManager::DamageFail() {
  invoke(&HealthManager::fail, kGiveUpDelay);
}

void HealthManager::fail() {
  AdsPackageHandler::show_interstitial_then(stv::weak_callback(*this, &HealthManager::failpan), false);
}

void HealthManager::failpan() {
  set_spin_countdown_running(false);
  hide(RepairPanel);
  show(failPanel);
}

// Gives back the share one hit takes: at 10 points, a bar at 0.3 goes to 0.4.
void HealthManager::Respawn() {
  add_to_bar(1.0f / CurrentCarHealthPoints);
}

void HealthManager::describe(stv::TypeBuilder<HealthManager>& t) {
  t.field("CurrentCarHealthPoints", &HealthManager::CurrentCarHealthPoints)
      .field("canRecieveDamage", &HealthManager::canRecieveDamage)
      .field("timer", &HealthManager::timer)
      .field("timeout", &HealthManager::timeout)
      .field("MinmumDamageTolerance", &HealthManager::MinmumDamageTolerance)
      .field("OnTimeRepair", &HealthManager::OnTimeRepair)
      .op("GotHit", &HealthManager::GotHit)
      .op("FullyDamaged", &HealthManager::FullyDamaged)
      .op("MyPanelActive", &HealthManager::MyPanelActive)
      .op("RepairOnAdd", &HealthManager::RepairOnAdd)
      .op("RepairAfterAdd", &HealthManager::RepairAfterAdd)
      .op("RepairOnCash", &HealthManager::RepairOnCash)
      .op("Off", &HealthManager::Off)
      .op("DamageFail", &HealthManager::DamageFail)
      .op("fail", &HealthManager::fail)
      .op("failpan", &HealthManager::failpan)
      .op("Respawn", &HealthManager::Respawn);
}
