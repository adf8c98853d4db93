// The bridge to the phone's platform objects: the current activity, its context and system services,
// its UI thread, and the intents it is asked to start. Intents are recorded; nothing else happens.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/callback_queue.hpp"

namespace stv {

class Engine;

// A platform object by its class name; empty for none.
struct PlatformObject {
  std::string class_name;
  explicit operator bool() const { return !class_name.empty(); }
};

struct Intent {
  std::string action;
};

class OsBridge {
 public:
  static constexpr const char* kActivityClass = "com.stuntville.GameActivity";

  explicit OsBridge(Engine& engine) : queue_(engine) {}

  // `currentActivity` of the engine's player class.
  PlatformObject current_activity() const { return {kActivityClass}; }
  PlatformObject application_context(const PlatformObject& activity) const;
  // A system service by name ("wifi", "connectivity", ...); empty for an unknown name or no context.
  PlatformObject system_service(const PlatformObject& context, std::string_view name);
  // Runs `runnable` on the activity's UI thread, which takes its turn at the next frame boundary.
  void run_on_ui_thread(const PlatformObject& activity, std::function<void()> runnable);
  // False, recording nothing, without an activity.
  bool start_activity(const PlatformObject& activity, const Intent& intent);

  const std::vector<Intent>& started_intents() const { return intents_; }
  const std::vector<std::string>& system_services_asked() const { return services_asked_; }

 private:
  CallbackQueue queue_;
  std::vector<Intent> intents_;
  std::vector<std::string> services_asked_;
};

}  // namespace stv
