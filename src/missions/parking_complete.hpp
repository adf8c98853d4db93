// A parking spot: the player's vehicle staying on it fills a ring on the HUD; a full ring stops the vehicle
// with a win effect, pays a fixed reward and, after an interstitial, shows the completion panel. Leaving
// before the ring is full empties it. A spot completes once per load of the scene.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/image.hpp"

class ParkingComplete : public stv::Component {
 public:
  static constexpr int kReward = 400;
  static constexpr float kFillPerFrame = 0.05f;
  static constexpr const char* kHold = "ParkingComplete";

  stv::Ref<stv::SceneObject> winFx;
  stv::Ref<stv::SceneObject> ParkingPoint;
  stv::Ref<stv::RigidBody> Car;
  bool OneTime = false;
  bool Timer = false;
  bool Once = false;
  stv::Ref<stv::Image> Fill_parking;

  void start() override;
  void update() override;
  void on_trigger_enter(stv::Collider& other) override;
  void on_trigger_stay(stv::Collider& other) override;
  void on_trigger_exit(stv::Collider& other) override;
  void Com();
  void CompletePanel();
  void AfterAd();

  static void describe(stv::TypeBuilder<ParkingComplete>& t);

 private:
  void set_fill(float fill);
  void show_ring(bool shown);
};
