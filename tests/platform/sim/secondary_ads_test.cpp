/*
 * Puts the secondary advert model through initialising, loading and showing by placement, in that
 * order. Placements are configured first with a kind, a load fills one of them, and a show spends
 * what was loaded. Each call takes a listener, and the outcome reaches it in a later frame as a
 * success or a named error. The shared policy decides fill, viewer behaviour and failures, and the
 * shows that opened are counted in ShownAds.
 */
#include "platform/sim/secondary_ads.hpp"

#include <string>
#include <vector>

#include "platform/sdk/shown_ads.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/ads_policy.hpp"
#include "platform/sim/network.hpp"
#include "sdk_fixture.hpp"

namespace {

using stv::AdFill;
using stv::PlacementKind;

class SecondaryAdsTest : public SdkTest {
 protected:
  stv::SimulatedSecondaryAds& sdk = engine.service<stv::SimulatedSecondaryAds>();
  stv::AdsPolicy& policy = engine.service<stv::AdsPolicy>();
  std::vector<std::string> heard;

  SecondaryAdsTest() {
    // Placements must be known by name before use: an unconfigured one is answered with
    // INVALID_ARGUMENT on load and on show.
    sdk.configure_placement("inter", PlacementKind::Interstitial);
    sdk.configure_placement("reward", PlacementKind::Rewarded);
  }
  // Builds a new listener on each call, but they all write to the same list, so the order of
  // answers across placements can be checked.
  stv::SecondaryListener listener() {
    stv::SecondaryListener l;
    l.on_initialization_complete = [this] { heard.push_back("init"); };
    l.on_initialization_failed = [this](stv::SecondaryInitError e, const std::string&) {
      heard.push_back(std::string("init failed ") + stv::error_name(e));
    };
    l.on_loaded = [this](const std::string& p) { heard.push_back("loaded " + p); };
    l.on_failed_to_load = [this](const std::string& p, stv::SecondaryLoadError e, const std::string&) {
      heard.push_back("load failed " + p + " " + stv::error_name(e));
    };
    l.on_show_failure = [this](const std::string& p, stv::SecondaryShowError e, const std::string&) {
      heard.push_back("show failed " + p + " " + stv::error_name(e));
    };
    l.on_show_start = [this](const std::string& p) { heard.push_back("start " + p); };
    l.on_show_click = [this](const std::string& p) { heard.push_back("click " + p); };
    l.on_show_complete = [this](const std::string& p, stv::ShowCompletion c) {
      heard.push_back("complete " + p + " " + stv::completion_name(c));
    };
    return l;
  }
  // Clears the list afterwards, which drops the "init" entry and anything heard earlier, so a test
  // compares its own answers alone.
  void initialise() {
    sdk.initialize("game", true, listener());
    frames(1);
    heard.clear();
  }
};

TEST_F(SecondaryAdsTest, Initialisation) {
  struct Case {
    std::string game_id;
    bool fails;
    std::string heard;
    bool initialized;
  };
  // An empty game id fails even though the policy lets initialisation succeed, and with a
  // different error from the forced failure.
  const Case cases[] = {{"1234", false, "init", true},
                        {"1234", true, "init failed INTERNAL_ERROR", false},
                        {"", false, "init failed INVALID_ARGUMENT", false}};
  for (const Case& c : cases) {
    test_support::SimulatedEngine e;
    e.service<stv::AdsPolicy>().set_secondary_init_fails(c.fails);
    std::vector<std::string> got;
    stv::SecondaryListener l;
    l.on_initialization_complete = [&] { got.push_back("init"); };
    l.on_initialization_failed = [&](stv::SecondaryInitError err, const std::string&) {
      got.push_back(std::string("init failed ") + stv::error_name(err));
    };
    e.service<stv::SimulatedSecondaryAds>().initialize(c.game_id, true, l);
    e.frame(0.1f);
    EXPECT_EQ(got, std::vector<std::string>{c.heard}) << c.game_id;
    EXPECT_EQ(e.service<stv::SimulatedSecondaryAds>().initialized(), c.initialized);
    // The test mode is kept from the call even when initialisation failed.
    EXPECT_TRUE(e.service<stv::SimulatedSecondaryAds>().test_mode());
  }
}

TEST_F(SecondaryAdsTest, LoadOutcomes) {
  // Its answer is cleared by initialise() below, so it is missing from the expected list. The
  // request is still recorded, which makes five in all: this one, three after initialising and one
  // without a network.
  sdk.load("inter", listener());  // before initialisation
  frames(1);
  initialise();
  policy.set_secondary_fill(PlacementKind::Rewarded, AdFill::NoFill);
  sdk.load("inter", listener());
  sdk.load("reward", listener());
  sdk.load("unknown", listener());
  frames(1);
  engine.service<stv::SimulatedNetwork>().set_reachable(false);
  sdk.load("inter", listener());
  frames(1);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"loaded inter", "load failed reward NO_FILL",
                                      "load failed unknown INVALID_ARGUMENT", "load failed inter TIMEOUT"}));
  // The later load of "inter" timed out, but the advert from the earlier one is still there to
  // show.
  EXPECT_TRUE(sdk.is_loaded("inter"));
  EXPECT_FALSE(sdk.is_loaded("reward"));
  EXPECT_EQ(sdk.load_requests().size(), 5u);
}

TEST_F(SecondaryAdsTest, ShowsSpendTheLoadedAdvert) {
  initialise();
  policy.set_watch_seconds(1);
  policy.set_viewer_clicks(true);
  sdk.load("reward", listener());
  frames(1);
  heard.clear();
  sdk.show("reward", listener());
  // The advert is spent as soon as show is called, before its start is reported.
  EXPECT_FALSE(sdk.is_loaded("reward"));
  frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"start reward", "click reward"}));
  EXPECT_TRUE(engine.service<stv::Application>().paused());
  run(1);
  EXPECT_EQ(heard.back(), "complete reward COMPLETED");
  EXPECT_FALSE(engine.service<stv::Application>().paused());

  sdk.show("reward", listener());  // spent: needs a new load
  sdk.show("inter", listener());   // never loaded
  sdk.show("nowhere", listener());
  frames(1);
  // Three entries came from the first show: start, click and complete. The three refusals follow
  // at 3 to 5 in the order of the calls.
  EXPECT_EQ(heard.size(), 6u);
  EXPECT_EQ(heard[3], "show failed reward NOT_READY");
  EXPECT_EQ(heard[4], "show failed inter NOT_READY");
  EXPECT_EQ(heard[5], "show failed nowhere INVALID_ARGUMENT");
  const auto& shown = engine.service<stv::ShownAds>();
  EXPECT_EQ(shown.count(stv::ShownFormat::SecondaryRewarded), 1);
  // The refused shows add nothing to the counts.
  EXPECT_EQ(shown.count(stv::ShownFormat::SecondaryInterstitial), 0);
}

TEST_F(SecondaryAdsTest, ViewerSkipsOrFails) {
  struct Case {
    stv::ViewerAction viewer;
    std::string last;
    int shown;
  };
  const Case cases[] = {{stv::ViewerAction::Skip, "complete inter SKIPPED", 1},
                        {stv::ViewerAction::FailToOpen, "show failed inter VIDEO_PLAYER_ERROR", 0}};
  initialise();
  for (const Case& c : cases) {
    policy.set_viewer(c.viewer);
    // Loaded again for each row, because the show in the row before spent the advert.
    sdk.load("inter", listener());
    frames(1);
    // The engine is shared between the rows and its counts keep growing, so the show is judged by
    // the difference.
    const int before = engine.service<stv::ShownAds>().count(stv::ShownFormat::SecondaryInterstitial);
    sdk.show("inter", listener());
    run(6);
    EXPECT_EQ(heard.back(), c.last);
    EXPECT_EQ(engine.service<stv::ShownAds>().count(stv::ShownFormat::SecondaryInterstitial) - before,
              c.shown);
    // Even an advert that failed to open is spent and needs a new load.
    EXPECT_FALSE(sdk.is_loaded("inter"));
  }
}

TEST_F(SecondaryAdsTest, ShowBeforeInitialisation) {
  // "inter" is configured but not loaded. The missing initialisation is reported ahead of that, so
  // the error is NOT_INITIALIZED, not NOT_READY.
  sdk.show("inter", listener());
  frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"show failed inter NOT_INITIALIZED"}));
}

}  // namespace
