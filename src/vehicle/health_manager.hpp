// The driven vehicle's health bar: each counted hit (a collision faster than the tolerance, reported by
// the vehicle hooks) takes one share of the bar, with a grace period after it. Nearly empty, the vehicle
// turns heavy and a repair panel opens: a full repair for a rewarded advert or for coins, or giving up,
// which fails the level behind an interstitial. The fuel panel's give-up comes through here too.
#pragma once

#include <string_view>

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicles/vehicle_controller.hpp"

class HealthManager : public stv::Component {
 public:
  static constexpr float kFullHealthPoints = 50;
  static constexpr int kRepairPrice = 500;
  static constexpr float kFullyDamagedAt = 0.05f;
  static constexpr float kDamagedDrag = 5.5f;
  static constexpr float kDrivingDrag = 0.05f;
  static constexpr double kPanelDelay = 2.0;
  static constexpr double kNoticeTime = 1.0;
  static constexpr double kGiveUpDelay = 1.0;

  static HealthManager* Instance() { return stv::single<HealthManager>().get(); }

  stv::Ref<stv::Image> HealthBarFiller;
  float CurrentCarHealthPoints = kFullHealthPoints;
  bool canRecieveDamage = true;
  float timer = 2;
  float timeout = 2;
  float MinmumDamageTolerance = 25;
  stv::Ref<stv::SceneObject> failPanel;
  stv::Ref<stv::SceneObject> RepairPanel;
  stv::Ref<stv::SceneObject> NotEnough;
  bool OnTimeRepair = false;

  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

  void GotHit();
  void FullyDamaged();
  void MyPanelActive();
  void RepairOnAdd();
  void RepairAfterAdd();
  void RepairOnCash();
  void Off();
  void DamageFail();
  void fail();
  void failpan();
  void Respawn();

  float health() const;

  static void describe(stv::TypeBuilder<HealthManager>& t);

 private:
  void add_to_bar(float amount);
  void repair_from_step_two();
  // The vehicle full damage started for, while it is still the one driven; otherwise null with a log
  // line saying what `step` skipped.
  stv::VehicleController* damaged_vehicle(std::string_view step);

  stv::Ref<stv::VehicleController> damaged_;
};

// Pauses or resumes the wheel's spin countdown, if the scene has one.
void set_spin_countdown_running(bool running);
// The vehicle the player drives now, or null while walking.
stv::VehicleController* driven_vehicle();
