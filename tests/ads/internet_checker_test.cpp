#include "ads/internet_checker.hpp"

#include <gtest/gtest.h>

#include "ads/ads_types.hpp"
#include "platform/sdk/os_bridge.hpp"
#include "platform/services/network.hpp"

namespace {

class Connectivity : public ::testing::Test {
 protected:
  stv::Engine engine;
  InternetChecker* watch = nullptr;
  stv::SceneObject* panel = nullptr;

  Connectivity() {
    register_ads_types();
    engine.begin_build();
    stv::SceneObject& o = engine.create_object("InternetChecker");
    watch = &o.add_component<InternetChecker>();
    panel = &engine.create_object("noInternetPanel", &o);
    panel->set_active(false);
    watch->noInternetPanel = panel;
    engine.end_build();
  }
  void run(double real_seconds) {
    for (double t = 0; t < real_seconds - 1e-9; t += 0.1) engine.frame(0.1f);
  }
  void set_online(bool online) { engine.service<stv::Network>().set_reachable(online); }
  float time_scale() { return engine.time().time_scale; }
};

// The time scale when the network goes: normal play, or the slow motion of an open offer.
class GoingOffline : public Connectivity, public ::testing::WithParamInterface<float> {};

TEST_P(GoingOffline, StopsTheClockWithinThreeSecondsAndRestoresWhatItFound) {
  const float found = GetParam();
  engine.time().time_scale = found;
  run(3.05);  // a check has passed while online
  set_online(false);
  run(2.9);
  EXPECT_FALSE(panel->active_self()) << "not checked yet";
  run(0.2);
  EXPECT_EQ(time_scale(), 0);
  EXPECT_TRUE(panel->active_self());
  // Something else restarts the clock meanwhile (a scene start); the next offline check stops it again.
  engine.time().time_scale = 1;
  run(3);
  EXPECT_EQ(time_scale(), 0);
  set_online(true);
  run(3);
  EXPECT_FLOAT_EQ(time_scale(), found);
  EXPECT_FALSE(panel->active_self());
}

INSTANTIATE_TEST_SUITE_P(TimeScale, GoingOffline, ::testing::Values(1.0f, 0.1f));

TEST_F(Connectivity, PausesSetWhileOnlineAreLeftAlone) {
  for (float pause : {0.0f, 0.1f, 0.3f}) {
    engine.time().time_scale = pause;
    run(10);
    EXPECT_EQ(time_scale(), pause);
    EXPECT_FALSE(panel->active_self());
  }
}

TEST_F(Connectivity, ChecksRunOnRealTimeWhileTheClockIsStopped) {
  engine.time().time_scale = 0;  // paused by the game
  set_online(false);
  run(3.1);
  EXPECT_TRUE(panel->active_self());
  set_online(true);
  run(3);
  EXPECT_FALSE(panel->active_self());
  EXPECT_EQ(time_scale(), 0) << "the game's own pause stays";
}

TEST_F(Connectivity, WifiSettingsIntent) {
  watch->OpenWifiSettings();
  auto& bridge = engine.service<stv::OsBridge>();
  EXPECT_TRUE(bridge.started_intents().empty()) << "started on the UI thread";
  EXPECT_EQ(bridge.system_services_asked(), std::vector<std::string>{"wifi"});
  engine.frame(0.1f);
  ASSERT_EQ(bridge.started_intents().size(), 1u);
  EXPECT_EQ(bridge.started_intents()[0].action, "android.settings.WIFI_SETTINGS");
}

}  // namespace
