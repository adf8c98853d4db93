#include "ads/internet_checker.hpp"

#include "platform/sdk/os_bridge.hpp"
#include "platform/services/network.hpp"

void InternetChecker::awake() {
  engine().dont_destroy_on_load(object());
}

void InternetChecker::start() {
  start_routine(CheckInternetConnectionRoutine());
}

stv::Routine InternetChecker::CheckInternetConnectionRoutine() {
  while (true) {
    co_await stv::realtime_seconds(checkInterval);
    check();
  }
}

void InternetChecker::check() {
  float& time_scale = engine().time().time_scale;
  stv::SceneObject* panel = noInternetPanel.get();
  if (engine().service<stv::Network>().reachable()) {
    // Only a clock this watch stopped is restarted: a pause, a failure freeze or a slow motion set
    // while online stays as it is.
    if (stopped_clock_) {
      time_scale = found_time_scale_;
      stopped_clock_ = false;
    }
    if (panel) panel->set_active(false);
  } else {
    if (!stopped_clock_) {
      found_time_scale_ = time_scale;
      stopped_clock_ = true;
    }
    time_scale = 0;
    if (panel) panel->set_active(true);
  }
}

void InternetChecker::OpenWifiSettings() {
  auto& bridge = engine().service<stv::OsBridge>();
  const stv::PlatformObject activity = bridge.current_activity();
  const stv::PlatformObject context = bridge.application_context(activity);
  bridge.system_service(context, "wifi");
  bridge.run_on_ui_thread(
      activity, [&bridge, activity] { bridge.start_activity(activity, stv::Intent{kWifiSettingsAction}); });
}

void InternetChecker::describe(stv::TypeBuilder<InternetChecker>& t) {
  t.property<float>("checkInterval", [](const InternetChecker& c) {
     return static_cast<float>(c.checkInterval);
   }).op("OpenWifiSettings", &InternetChecker::OpenWifiSettings);
}
