/*
 * Start launches one endless routine that waits checkInterval and then calls check, which sets the
 * time hold and the panel from a single reachability result. The object is kept across scene
 * loads, and the routine with it.
 */
#include "ads/internet_checker.hpp"

#include "platform/sdk/os_bridge.hpp"
#include "platform/services/network.hpp"

void InternetChecker::awake() {
  engine().dont_destroy_on_load(object());
}

void InternetChecker::start() {
  start_routine(CheckInternetConnectionRoutine());
}

void InternetChecker::on_destroy() {
  // If the component goes while offline, no later check would release the hold and the clock would
  // stay stopped.
  engine().release_time(kConnectivityHold);
}

stv::Routine InternetChecker::CheckInternetConnectionRoutine() {
  while (true) {
    // The wait comes first, so the first check is one interval after start.
    co_await stv::realtime_seconds(checkInterval);
    check();
  }
}

void InternetChecker::check() {
  const bool online = engine().service<stv::Network>().reachable();
  if (online)
    engine().release_time(kConnectivityHold);
  else
    engine().hold_time(kConnectivityHold);
  if (stv::SceneObject* panel = noInternetPanel.get()) panel->set_active(!online);
}

void InternetChecker::OpenWifiSettings() {
  auto& bridge = engine().service<stv::OsBridge>();
  const stv::PlatformObject activity = bridge.current_activity();
  const stv::PlatformObject context = bridge.application_context(activity);
  bridge.system_service(context, "wifi");
  // The activity is captured by value, since the posted call may run after this method has
  // returned.
  bridge.run_on_ui_thread(
      activity, [&bridge, activity] { bridge.start_activity(activity, stv::Intent{kWifiSettingsAction}); });
}

void InternetChecker::describe(stv::TypeBuilder<InternetChecker>& t) {
  t.property<float>("checkInterval", [](const InternetChecker& c) {
     return static_cast<float>(c.checkInterval);
   }).op("OpenWifiSettings", &InternetChecker::OpenWifiSettings);
}
