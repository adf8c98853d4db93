/*
 * Prints a running account of a game session and collects the same names for a closing summary.
 * The session hands over each game state's engine to attach(), which replaces the listeners of the
 * previous state. Those listeners write a timed line at once and append to the lists of scenes,
 * adverts and events, which are kept across restarts and which summary() reads at the end.
 */
#include "scenario/narrator.hpp"

#include <cstdio>
#include <map>

#include "core/game_prefs.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/sdk/shown_ads.hpp"
#include "platform/sim/analytics_client.hpp"
#include "scenario/prefs_listing.hpp"

namespace scenario {

namespace {

// Keeps the order of first appearance, which the map alone would lose: A, B, A becomes "A x2, B".
std::string counted(const std::vector<std::string>& items) {
  std::map<std::string, int> counts;
  std::vector<std::string> order;
  for (const std::string& i : items)
    if (counts[i]++ == 0) order.push_back(i);
  std::string out;
  for (const std::string& i : order)
    out += (out.empty() ? "" : ", ") + i + (counts[i] > 1 ? " x" + std::to_string(counts[i]) : "");
  return out.empty() ? "none" : out;
}

// Both ends must fit: "Accept_Race_Mission" counts, "Accept_Race" does not.
bool is_mission_accept(const std::string& event) {
  return event.starts_with("Accept_") && event.ends_with("_Mission");
}

}  // namespace

Narrator::Narrator(session::GameSession& session, std::ostream& out) : session_(session), out_(out) {
  session_.observe([this](stv::Engine& engine) { attach(engine); });
}

std::string Narrator::when(double real_seconds) const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "  [%7.2fs] ", earlier_time_ + real_seconds);
  return buf;
}

// Each engine's time is taken to start from zero, so the finished state's time is banked first.
// After a state of 40 s, an event at 2.5 s prints as 42.50. Zeroing last_time_ keeps it from being
// added twice.
void Narrator::attach(stv::Engine& engine) {
  earlier_time_ += last_time_;
  last_time_ = 0;
  // The old listeners hold a reference to the previous engine, so they are dropped before new ones
  // are added.
  listening_.clear();
  listening_.push_back(
      engine.service<stv::SimulatedAnalytics>().add_listener([this, &engine](const stv::AnalyticsEvent& e) {
        events_.push_back(e.name);
        out_ << when(engine.time().unscaled_time) << "event " << e.name << "\n";
      }));
  listening_.push_back(engine.service<stv::ShownAds>().add_listener([this, &engine](const stv::ShownAd& ad) {
    adverts_.push_back(stv::shown_format_name(ad.format));
    out_ << when(engine.time().unscaled_time) << "advert: " << stv::describe(ad) << "\n";
  }));
  // Scenes switch at the end of a frame, or between frames when a script loads one: look at both ends.
  auto seen = std::make_shared<size_t>(0);
  // This lambda is copied into both systems below. The shared counter lets the copies continue
  // from one place in the history, so each scene is reported once.
  auto look = [this, &engine, seen](double at) {
    const auto& history = engine.scenes().scene_history();
    for (; *seen < history.size(); ++*seen) {
      scenes_.push_back(history[*seen]);
      out_ << when(at) << "scene " << history[*seen] << "\n";
    }
  };
  listening_.push_back(engine.add_system(stv::Phase::FrameStart, [&engine, look] {
    // Taking off the frame's own length dates the scene to the end of the previous frame.
    look(engine.time().unscaled_time - engine.time().unscaled_delta_time);
  }));
  listening_.push_back(engine.add_system(stv::Phase::FrameEnd, [this, &engine, look] {
    last_time_ = engine.time().unscaled_time;
    look(last_time_);
  }));
}

void Narrator::summary() {
  // Counts offers accepted, whether or not the mission was finished.
  std::vector<std::string> missions;
  for (const std::string& e : events_)
    if (is_mission_accept(e)) missions.push_back(e);
  out_ << "\nSummary\n";
  std::string journey;
  for (const std::string& s : scenes_) journey += (journey.empty() ? "" : ", ") + s;
  out_ << "  scenes visited: " << (journey.empty() ? "none" : journey) << "\n";
  out_ << "  missions played: " << missions.size() << (missions.empty() ? "" : " (" + counted(missions) + ")")
       << "\n";
  out_ << "  adverts shown: " << adverts_.size() << (adverts_.empty() ? "" : " (" + counted(adverts_) + ")")
       << "\n";
  out_ << "  events sent: " << events_.size() << (events_.empty() ? "" : " (" + counted(events_) + ")")
       << "\n";
  out_ << "  stored values:\n";
  list_prefs(prefs(), out_, "    ");
}

}  // namespace scenario
