// Keeps the game from being played offline: every 3 s of real time it checks the network; offline it
// stops the game clock and shows a blocking panel, online again it gives the clock back.
// The stop is the engine's time hold kConnectivityHold, not a time scale of its own: the game's scale
// (a pause, a failure freeze, an offer's slow motion, or one set while offline) is what runs again on
// return (docs/behaviour.md, "The connectivity watch holds the clock").
#pragma once

#include "platform/engine/engine.hpp"

class InternetChecker : public stv::Component {
 public:
  static constexpr const char* kWifiSettingsAction = "android.settings.WIFI_SETTINGS";
  static constexpr const char* kConnectivityHold = "connectivity";

  stv::Ref<stv::SceneObject> noInternetPanel;
  // A real-time wait, so it also runs while the game clock is stopped.
  double checkInterval = 3;

  void awake() override;
  void start() override;
  void on_destroy() override;
  stv::Routine CheckInternetConnectionRoutine();
  void OpenWifiSettings();

  static void describe(stv::TypeBuilder<InternetChecker>& t);

 private:
  void check();
};
