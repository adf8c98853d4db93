// A water volume: a vehicle or the walking character falling in is caught, the failure text shows and a
// rewarded advert offers the revive 3 s later; the revive panel's decline (or no advert to be had) fails
// the level after an interstitial.
#pragma once

#include "ads/ads_package_handler.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/freeze_hold.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"

class waterFail : public stv::Component {
 public:
  static constexpr double kAdvertDelay = 3.0;
  static constexpr double kFailDelay = 0.5;

  bool Onetime = false;
  stv::Ref<AdsPackageHandler> AdsHandler;
  stv::Ref<stv::SceneObject> spawnPoint;
  stv::Ref<stv::SceneObject> Revive_Panel;
  stv::Ref<stv::VehicleController> carController;

  void start() override;
  void on_trigger_enter(stv::Collider& other) override;

  void ResetCar();
  void AD();
  void AfterAd();
  void waterfail();
  void Fail();
  void FailWat();

  static void describe(stv::TypeBuilder<waterFail>& t);

 private:
  // Another outcome, or giving up, ended the mission: a pending revive or failure is dropped and the
  // caught body let go.
  void drop_pending();
  void let_go();
  void catch_vehicle(stv::Collider& other);
  void catch_character(stv::Collider& other);
  AdsPackageHandler* ads();

  // The water's own hold on the vehicle it caught, so the revive lets go of that one only.
  stv::FreezeHold hold_{"water"};
  // The walking character that fell in; the revive puts it at the spawn point, out of the water.
  stv::Ref<stv::RigidBody> character_;
};
