// The simulated analytics client: events kept in memory and appended as JSON lines to analytics.jsonl.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/registration.hpp"
#include "platform/sdk/analytics_client.hpp"

namespace stv {

class Engine;

struct AnalyticsEvent {
  std::string name;
  std::string time;  // the local date-time the game saw, "YYYY-MM-DD HH:MM:SS"
  long frame = 0;
};

class SimulatedAnalytics : public AnalyticsClient {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit SimulatedAnalytics(Engine& engine) : engine_(engine) {}

  // The save folder; events go to memory only until one is set.
  void set_folder(const std::filesystem::path& folder);
  const std::filesystem::path& file() const { return file_; }

  void log_event(std::string_view name) override;

  const std::vector<AnalyticsEvent>& events() const { return events_; }
  // Events named `name` from index `from` of events() on.
  int count(std::string_view name, size_t from = 0) const;
  // Told of every event as it is sent, until the registration ends.
  [[nodiscard]] Registration add_listener(std::function<void(const AnalyticsEvent&)> listener) {
    return listeners_.add(std::move(listener));
  }

 private:
  void append(const AnalyticsEvent& event);

  Engine& engine_;
  std::filesystem::path file_;
  bool write_failed_ = false;
  std::vector<AnalyticsEvent> events_;
  Listeners<AnalyticsEvent> listeners_;
};

}  // namespace stv
