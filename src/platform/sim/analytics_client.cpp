#include "platform/sim/analytics_client.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/engine.hpp"
#include "platform/prefs/private_file.hpp"
#include "platform/services/clock.hpp"

namespace stv {

void SimulatedAnalytics::set_folder(const std::filesystem::path& folder) {
  file_ = folder.empty() ? std::filesystem::path() : folder / kFileName;
  write_failed_ = false;
}

void SimulatedAnalytics::log_event(std::string_view name) {
  AnalyticsEvent event{std::string(name), engine_.service<Clock>().now().to_string(),
                       engine_.time().frame_count};
  events_.push_back(event);
  if (!file_.empty()) append(event);
  listeners_.call(event);
}

void SimulatedAnalytics::append(const AnalyticsEvent& event) {
  const nlohmann::json line = {{"time", event.time}, {"name", event.name}};
  std::string problem;
  if (!append_private_file(file_, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n',
                           problem)) {
    // Said once per failing stretch, so a full disk does not flood the log; events stay in memory.
    if (!write_failed_) engine_.log().error(file_.string() + ": cannot append analytics events: " + problem);
    write_failed_ = true;
    return;
  }
  write_failed_ = false;
}

int SimulatedAnalytics::count(std::string_view name, size_t from) const {
  int n = 0;
  for (size_t i = from; i < events_.size(); ++i)
    if (events_[i].name == name) ++n;
  return n;
}

}  // namespace stv
