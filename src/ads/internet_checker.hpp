// Keeps the game from being played offline: every 3 s of real time it checks the network; offline it
// stops the game clock and shows a blocking panel, online again it gives the clock back.
#pragma once

#include "platform/engine/engine.hpp"

class InternetChecker : public stv::Component {
 public:
  static constexpr const char* kWifiSettingsAction = "android.settings.WIFI_SETTINGS";

  stv::Ref<stv::SceneObject> noInternetPanel;
  // A real-time wait, so it also runs while the game clock is stopped.
  double checkInterval = 3;

  void awake() override;
  void start() override;
  stv::Routine CheckInternetConnectionRoutine();
  void OpenWifiSettings();

  static void describe(stv::TypeBuilder<InternetChecker>& t);

 private:
  void check();

  // Set while this watch holds the clock at 0; it gives back the time scale it found.
  bool stopped_clock_ = false;
  float found_time_scale_ = 1;
};
