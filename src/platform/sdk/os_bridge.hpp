// The bridge to the phone's platform objects: the current activity, its context and system services,
// its UI thread, and the intents it is asked to start.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace stv {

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
  virtual ~OsBridge() = default;

  // `currentActivity` of the engine's player class.
  virtual PlatformObject current_activity() const = 0;
  virtual PlatformObject application_context(const PlatformObject& activity) const = 0;
  // A system service by name ("wifi", "connectivity", ...); empty for an unknown name or no context.
  virtual PlatformObject system_service(const PlatformObject& context, std::string_view name) = 0;
  // Runs `runnable` on the activity's UI thread, which takes its turn at the next frame boundary.
  virtual void run_on_ui_thread(const PlatformObject& activity, std::function<void()> runnable) = 0;
  // False without an activity.
  virtual bool start_activity(const PlatformObject& activity, const Intent& intent) = 0;
};

}  // namespace stv
