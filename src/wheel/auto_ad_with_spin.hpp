// The gameplay scene's spin countdown: each time it runs out the player gets one stored wheel spin, the
// vehicle freezes and an offer panel opens (the first time, the rating prompt instead, until the player has
// rated); continuing from the offer goes through interstitials and restarts a 60-second countdown. How
// long the later countdowns are and how many interstitials a continue plays are scene settings, the
// rules' values by default.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"
#include "platform/physics/freeze_hold.hpp"
#include "platform/ui/text.hpp"

class AutoAdWithSpin : public stv::Component {
 public:
  static constexpr float kRestart = 60;
  static constexpr int kContinueAdverts = 2;  // ResetspinTimer, then Back

  static stv::Ref<AutoAdWithSpin>& instance() { return stv::single<AutoAdWithSpin>(); }

  bool SpinTimerIsRuning = false;
  bool StopNormalGameTime = false;
  float SpinTimeRemaining = kRestart;
  stv::Ref<stv::SceneObject> AdsLoad;
  stv::Ref<stv::SceneObject> Coin;
  stv::Ref<stv::SceneObject> PauseBg;
  stv::Ref<stv::SceneObject> offerpanel;
  stv::Ref<stv::Text> SpinTimeTxt;
  std::vector<stv::Ref<stv::SceneObject>> MyOfferPanel;
  int count = 0;
  float RestartTime = kRestart;            // every countdown after the first
  int ContinueAdverts = kContinueAdverts;  // 2: both continues play theirs; 1: only Back's; 0: none

  void start() override;
  void update() override;

  void ResetspinTimer();
  void Back();
  void AfterAd();
  void DisplayTime(float timeToDisplay);

  static void describe(stv::TypeBuilder<AutoAdWithSpin>& t);

 private:
  void expire();
  void show_offer();

  // Its own hold on the vehicle: continuing releases only this one, never a mission's.
  stv::FreezeHold freeze_{"spin offer"};
};
