// The loading screen behind ShowInt: 1.5 s, the interstitial, 0.3 s, the callback, then it closes.
#pragma once

#include <vector>

#include "ads/ads_package_handler.hpp"
#include "platform/engine/single.hpp"

class LoadingAds : public stv::Component {
 public:
  // `Notify`, static: the callbacks of the ShowInt requests waiting for the running sequence, in the order
  // they came, kept per game state. Each runs once, when the sequence ends.
  struct Statics {
    std::vector<AdsPackageHandler::AfterLoading> Notify;
  };
  static Statics& statics() { return stv::per_game_state<Statics>(); }

  stv::Ref<AdsPackageHandler> handler;
  bool MediumBanner = false;
  bool SmallBanner = false;
  bool IsTimeScaled = false;
  bool MainMenuAD = false;

  void on_enable() override;
  void ShowInt();
  void ShowNextScreen();
  void DisableLoading();
  // The callback has run and the screen is only waiting to close: a ShowInt now needs a sequence of its
  // own, or its callback would never run.
  bool delivered() const { return is_invoking(&LoadingAds::DisableLoading); }
  void run_again() { on_enable(); }

  static void describe(stv::TypeBuilder<LoadingAds>& t);
};
