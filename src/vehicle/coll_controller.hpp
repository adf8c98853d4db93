// Fuel, coin and NOS supplies. A pickup shows its kind's reward button for a few seconds: an advert
// taken there pays the large reward, otherwise its closing pays the small one. The controller also
// watches the driven vehicle's tank: it drives the fuel gauge and, when the tank runs dry, slows the
// vehicle to a crawl and opens the refill panel (advert, coins, or giving up through the health manager).
#pragma once

#include <string_view>

#include "core/save_keys.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_particles.hpp"
#include "platform/vehicles/fuel_tank.hpp"
#include "platform/vehicles/vehicle_controller.hpp"

class Coll_Controller : public stv::Component {
 public:
  static constexpr float kAdvertFuel = 100;
  static constexpr float kSmallFuel = 20;
  static constexpr int kAdvertCoins = 100;
  static constexpr int kSmallCoins = 10;
  static constexpr int kAdvertNos = 2;
  static constexpr int kSmallNos = 1;
  static constexpr int kFreeCash = 200;
  static constexpr int kRefillPrice = 500;
  static constexpr float kDrivingDrag = 0.05f;
  static constexpr float kDryDrag = 10;
  static constexpr double kNoticeTime = 1.0;

  static Coll_Controller* Instance() { return stv::single<Coll_Controller>().get(); }

  stv::Ref<stv::SceneObject> NosBtn;
  stv::Ref<stv::SceneObject> CoinBtn;
  stv::Ref<stv::SceneObject> fuelBtn;
  stv::Ref<stv::SceneObject> FuelReFillPanel;
  stv::Ref<stv::SceneObject> NotEnough;
  stv::Ref<stv::UiParticles> CoinAddEffect;
  stv::Ref<stv::UiParticles> NosAddEffect;
  stv::Ref<stv::UiParticles> FuelAddEffect;
  stv::Ref<stv::Image> FuelFillImage;
  bool OnetimeFill = false;
  bool Coll_fuel = false;
  bool Coll_Cash = false;
  bool Coll_Nos = false;

  void start() override;
  void update() override;
  void on_destroy() override;

  void FuelPanel();
  void CoinPanel();
  void NosPanel();
  void FuelAddition();
  void CoinAddition();
  void NosAddition();
  void FuelAfterAd();
  void CoinAfterAd();
  void NosAfterAd();
  void FuelSingle();
  void CoinSingle();
  void NosSingle();
  void FuelRefillPanelActive();
  void FuelRefillOnCash();
  void Off();
  void fuelPanelOffLevelFail();
  void FreeCashOnAd();
  void FreeCashAfterAd();

  static void describe(stv::TypeBuilder<Coll_Controller>& t);

 private:
  void show_only(const stv::Ref<stv::SceneObject>& button);
  void ask_advert(void (Coll_Controller::*after)());
  // The vehicle a fuel button or the refill panel was opened for, while it is still the one driven;
  // otherwise null with a log line saying what `step` skipped.
  stv::VehicleController* fuel_vehicle(std::string_view step);
  stv::FuelTank* tank_of(stv::VehicleController& vehicle) const;
  // Puts `amount` in the tank, never more than it holds.
  // Fills to `amount` (at most the capacity); the change is journaled with `why`.
  void fill_to(stv::FuelTank& tank, float amount, const PayReason& why) const;
  void drive_again(stv::VehicleController& vehicle);

  stv::Ref<stv::VehicleController> fuel_for_;
};

// A pickup in the world: a player vehicle touching it consumes it and shows its kind's reward button.
class Collectables : public stv::Component {
 public:
  bool fuel = false;
  bool coin = false;
  bool Nos = false;

  void on_trigger_enter(stv::Collider& other) override;

  static void describe(stv::TypeBuilder<Collectables>& t);

 private:
  bool consumed_ = false;
};

// A pickup's reward button: its fill drains in 5 s and then it closes; whenever it closes without its
// kind's advert reward having been paid, the small reward is paid instead.
class DoubleRewardButton : public stv::Component {
 public:
  static constexpr float kDrainPerSecond = 0.2f;

  bool fuel = false;
  bool coin = false;
  bool Nos = false;
  stv::Ref<stv::Image> Fill;
  bool OneTime = false;

  void on_enable() override;
  void update() override;
  void on_disable() override;
  void Reset() {}

  static void describe(stv::TypeBuilder<DoubleRewardButton>& t);
};
