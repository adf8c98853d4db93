// The finish volumes of the ramp and jump levels. Three hand the win to the controller after a delay;
// RampComplete runs its own ending: it freezes the vehicle, has the level's row paid, shows an interstitial
// and then the completion panel, releasing the vehicle and ending the mission.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/physics/rigid_body.hpp"

// A player vehicle entering the volume completes the level after delay(). One mission activation
// completes once: the first counted entry claims the win and schedules the completion, later entries (a
// bounce, another collider of the vehicle) do nothing, and hiding the level (ResetLevel) or another
// outcome of the mission cancels a pending completion.
class DelayedLevelFinish : public stv::Component {
 public:
  void Comp();
  void start() override;
  void on_trigger_enter(stv::Collider& other) override;
  void on_disable() override;

 protected:
  virtual float delay() const = 0;
  template <class T>
  static void describe_finish(stv::TypeBuilder<T>& t) {
    t.op("Comp", &DelayedLevelFinish::Comp);
  }

 private:
  void drop_pending();
  bool counted_ = false;
};

class MegaRampLevelComp : public DelayedLevelFinish {
 public:
  static void describe(stv::TypeBuilder<MegaRampLevelComp>& t) { describe_finish(t); }

 protected:
  float delay() const override { return 1.0f; }
};

class WoodRampLevelComp : public DelayedLevelFinish {
 public:
  static void describe(stv::TypeBuilder<WoodRampLevelComp>& t) { describe_finish(t); }

 protected:
  float delay() const override { return 3.0f; }
};

class RampCheck : public DelayedLevelFinish {
 public:
  float TimeToComplete = 0;
  static void describe(stv::TypeBuilder<RampCheck>& t);

 protected:
  float delay() const override { return TimeToComplete; }
};

class RampComplete : public stv::Component {
 public:
  // The freeze hold it takes on the vehicle.
  static constexpr const char* kHold = "RampComplete";

  stv::Ref<stv::RigidBody> Car;
  bool OneTime = false;

  void start() override;
  void on_trigger_enter(stv::Collider& other) override;
  void Com();
  void CompletePanel();
  void AfterAd();

  static void describe(stv::TypeBuilder<RampComplete>& t);

 private:
  // Another outcome, or giving up, ended the mission: nothing more is paid or shown, the vehicle is free.
  void drop_pending();
};
