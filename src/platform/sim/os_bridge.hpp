// The simulated bridge to the phone's platform objects: a fixed activity and a few system services.
// Intents are recorded; nothing else happens.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/os_bridge.hpp"
#include "platform/sim/callback_queue.hpp"

namespace stv {

class Engine;

class SimulatedOsBridge : public OsBridge {
 public:
  static constexpr const char* kActivityClass = "com.stuntville.GameActivity";

  explicit SimulatedOsBridge(Engine& engine) : queue_(engine) {}

  PlatformObject current_activity() const override { return {kActivityClass}; }
  PlatformObject application_context(const PlatformObject& activity) const override;
  PlatformObject system_service(const PlatformObject& context, std::string_view name) override;
  void run_on_ui_thread(const PlatformObject& activity, std::function<void()> runnable) override;
  // Records nothing without an activity.
  bool start_activity(const PlatformObject& activity, const Intent& intent) override;

  const std::vector<Intent>& started_intents() const { return intents_; }
  const std::vector<std::string>& system_services_asked() const { return services_asked_; }

 private:
  CallbackQueue queue_;
  std::vector<Intent> intents_;
  std::vector<std::string> services_asked_;
};

}  // namespace stv
