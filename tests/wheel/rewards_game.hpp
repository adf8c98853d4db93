// A game state for the wheel, its timers and the calendar that can be quit and launched again on the
// same store, with the clock carried over; and an ad facade whose rewarded adverts the test completes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/fake_ads.hpp"
#include "core/game_prefs.hpp"
#include "platform/engine/engine.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/sim/clock.hpp"
#include "scenes/game_types.hpp"
#include "support/simulated_engine.hpp"

// Keeps every rewarded advert's callback until the test lets the viewer finish it.
class RewardingAds : public FakeAds {
 public:
  std::vector<AfterAd> pending;

  void Show_RAD(AfterAd after) override {
    FakeAds::Show_RAD(after);
    pending.push_back(std::move(after));
  }
  void complete() {
    std::vector<AfterAd> due = std::move(pending);
    pending.clear();
    for (AfterAd& f : due) f();
  }
};

struct RewardsGame {
  RewardsGame() {
    register_game_types();
    launch(stv::DateTime{2026, 1, 1, 12, 0, 0});
  }
  ~RewardsGame() { engine.reset(); }

  void launch(const stv::DateTime& at) {
    engine.emplace();
    use_prefs(store);
    clock().set(at);
  }
  // Quits as the application does (quit events, store flushed) and starts afresh on the same store.
  void relaunch() {
    engine->application_quit();
    store.flush();
    const stv::DateTime now = clock().now();
    engine.reset();
    launch(now);
  }

  stv::SimulatedClock& clock() { return engine->service<stv::SimulatedClock>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f);
  }
  void wait(double seconds) { frames(static_cast<int>(std::ceil(seconds * 60))); }
  // Frames until `done`, at most `seconds` of them; false when it never held.
  template <class F>
  bool wait_until(F done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  std::string error_text() {
    std::string out;
    for (const auto& l : engine->log().lines())
      if (l.level == stv::LogLevel::Error) out += l.text + "\n";
    return out;
  }

  stv::Log store_log;
  stv::PrefStore store{store_log};
  std::optional<test_support::SimulatedEngine> engine;
};
