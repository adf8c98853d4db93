/*
 * Imitates the phone's platform objects with plain class names, where an empty PlatformObject
 * stands for a missing one. Lookups and started intents are recorded for later inspection, and UI
 * thread work goes through the callback queue instead of running inside the call.
 */
#include "platform/sim/os_bridge.hpp"

namespace stv {

namespace {
struct ServiceClass {
  const char* name;
  const char* class_name;
};
constexpr ServiceClass kServices[] = {{"wifi", "android.net.wifi.WifiManager"},
                                      {"connectivity", "android.net.ConnectivityManager"},
                                      {"audio", "android.media.AudioManager"},
                                      {"vibrator", "android.os.Vibrator"}};
}  // namespace

PlatformObject SimulatedOsBridge::application_context(const PlatformObject& activity) const {
  return activity ? PlatformObject{"android.app.Application"} : PlatformObject{};
}

PlatformObject SimulatedOsBridge::system_service(const PlatformObject& context, std::string_view name) {
  // Recorded before the checks, so lookups with an empty context or an unknown name are listed
  // too.
  services_asked_.emplace_back(name);
  if (!context) return {};
  for (const ServiceClass& s : kServices)
    if (name == s.name) return {s.class_name};
  return {};
}

void SimulatedOsBridge::run_on_ui_thread(const PlatformObject& activity, std::function<void()> runnable) {
  // Without an activity or with an empty runnable, the request is dropped silently.
  if (activity && runnable) queue_.post(0, std::move(runnable));
}

bool SimulatedOsBridge::start_activity(const PlatformObject& activity, const Intent& intent) {
  if (!activity) return false;
  intents_.push_back(intent);
  return true;
}

}  // namespace stv
