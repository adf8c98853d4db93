/*
 * Checks the watch that stops the clock and shows a panel while the network is away. The watch
 * polls reachability on real time and holds the effective time scale at zero, while the scale the
 * game sets is kept apart and applies again when the hold ends. The tests switch the simulated
 * network, run past a check and compare the effective scale, the game's own scale and the panel.
 */
#include "ads/internet_checker.hpp"

#include <gtest/gtest.h>

#include "ads/ads_types.hpp"
#include "platform/sim/network.hpp"
#include "platform/sim/os_bridge.hpp"
#include "support/engine_fixture.hpp"

namespace {

class Connectivity : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  InternetChecker* watch = nullptr;
  stv::SceneObject* panel = nullptr;

  Connectivity() : EngineFixture(0.1f) {
    register_ads_types();
    // The panel is created, hidden and linked to the watch before the build ends, so the watch
    // never runs without it.
    engine.begin_build();
    stv::SceneObject& o = engine.create_object("InternetChecker");
    watch = &o.add_component<InternetChecker>();
    panel = &engine.create_object("noInternetPanel", &o);
    panel->set_active(false);
    watch->noInternetPanel = panel;
    engine.end_build();
  }
  void set_online(bool online) { engine.service<stv::SimulatedNetwork>().set_reachable(online); }
  // The scale that really applies, with the watch's hold included; game_scale() is the value the
  // game last set.
  float effective() { return engine.time().effective_time_scale(); }
  float game_scale() { return engine.time().time_scale; }
};

// What the game does while the watch holds the clock: the scale it had, then the scale it sets while
// offline (a resume from a pause, a failure freeze, an offer opening or closing). The last one runs
// again when the network returns.
TEST_F(Connectivity, ReturnGivesBackTheScaleTheGameSetLast) {
  struct Case {
    float before;
    float set_offline;
  };
  // With {0, 1} the game is paused when the network drops and resumes while offline. The effective
  // scale stays 0 until the return and then becomes 1, not the earlier 0. The cases share one
  // engine, so each also starts from the state the previous one left.
  const Case cases[] = {{0, 1}, {1, 0}, {0.1f, 0.1f}, {1, 0.1f}, {0.1f, 1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " then " << c.set_offline);
    engine.set_time_scale(c.before);
    set_online(false);
    // Slightly more than three seconds, so that a check falls inside the wait.
    run(3.1);
    EXPECT_EQ(effective(), 0);
    EXPECT_TRUE(panel->active_self());
    engine.set_time_scale(c.set_offline);
    run(3);
    EXPECT_EQ(effective(), 0) << "still offline";
    set_online(true);
    run(3);
    EXPECT_FLOAT_EQ(effective(), c.set_offline);
    EXPECT_FLOAT_EQ(game_scale(), c.set_offline);
    EXPECT_FALSE(panel->active_self());
  }
}

TEST_F(Connectivity, FirstCheckComesThreeSecondsAfterStart) {
  set_online(false);
  run(2.9);
  EXPECT_FALSE(panel->active_self());
  EXPECT_EQ(effective(), 1);
  // 2.9 s and then 3.1 s in total, one reading on each side of the first check.
  run(0.2);
  EXPECT_TRUE(panel->active_self());
  EXPECT_EQ(effective(), 0);
}

TEST_F(Connectivity, PausesSetWhileOnlineAreLeftAlone) {
  // Ten seconds hold several checks, and while online none of them may change the scale or show
  // the panel.
  for (float pause : {0.0f, 0.1f, 0.3f}) {
    engine.set_time_scale(pause);
    run(10);
    EXPECT_EQ(effective(), pause);
    EXPECT_FALSE(panel->active_self());
  }
}

TEST_F(Connectivity, ChecksRunOnRealTimeWhileTheClockIsStopped) {
  // At scale 0 a wait on game time would never end, so the panel could neither appear nor go away.
  engine.set_time_scale(0);  // paused by the game
  set_online(false);
  run(3.1);
  EXPECT_TRUE(panel->active_self());
  set_online(true);
  run(3);
  EXPECT_FALSE(panel->active_self());
  EXPECT_EQ(effective(), 0) << "the game's own pause stays";
}

TEST_F(Connectivity, DestroyedWatchLeavesNoHoldBehind) {
  set_online(false);
  run(3.1);
  ASSERT_EQ(effective(), 0);
  // The hold has to go with its owner, otherwise the game would stay frozen with nothing left to
  // release it.
  engine.destroy(watch->object());
  run(0.1);
  EXPECT_EQ(effective(), 1);
}

TEST_F(Connectivity, WifiSettingsIntent) {
  watch->OpenWifiSettings();
  auto& bridge = engine.service<stv::SimulatedOsBridge>();
  // The wifi service is asked for during the call, but the intent is only started by the next
  // frame.
  EXPECT_TRUE(bridge.started_intents().empty()) << "started on the UI thread";
  EXPECT_EQ(bridge.system_services_asked(), std::vector<std::string>{"wifi"});
  engine.frame(0.1f);
  ASSERT_EQ(bridge.started_intents().size(), 1u);
  EXPECT_EQ(bridge.started_intents()[0].action, "android.settings.WIFI_SETTINGS");
}

}  // namespace
