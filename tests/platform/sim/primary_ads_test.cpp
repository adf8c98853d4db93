/*
 * Drives the primary advert model through loading, showing and banner views, while a shared policy
 * chooses the fill, the delays and what the viewer does. A load answers in a later frame with an
 * advert, an error or neither. A full-screen advert then reports its stages through callbacks set
 * on it, and ShownAds counts the shows that opened. Because answers and closings arrive as frames
 * run, the tests step time by hand and look at the state between steps.
 */
#include "platform/sim/primary_ads.hpp"

#include <string>
#include <vector>

#include "platform/sdk/shown_ads.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/ads_policy.hpp"
#include "platform/sim/network.hpp"
#include "sdk_fixture.hpp"

namespace {

using stv::AdFill;
using stv::AdFormat;
using stv::ViewerAction;

class PrimaryAdsTest : public SdkTest {
 protected:
  stv::SimulatedPrimaryAds& sdk = engine.service<stv::SimulatedPrimaryAds>();
  stv::AdsPolicy& policy = engine.service<stv::AdsPolicy>();
  std::vector<std::string> events;

  // Loads a rewarded advert and waits for the answer.
  std::shared_ptr<stv::RewardedAd> load_rewarded(const std::string& unit = "unit-r") {
    // Stays null when the load gives no advert. With no load delay set, the one frame below is
    // enough for the answer.
    std::shared_ptr<stv::RewardedAd> got;
    sdk.load_rewarded(unit, {},
                      [&](std::shared_ptr<stv::RewardedAd> ad, std::optional<stv::AdError>) { got = ad; });
    frames(1);
    return got;
  }
  // Sends the different callbacks into one list, so a test can compare their order as well as
  // their number. Call it before show, or early stages may be missed.
  void listen(stv::FullScreenAd& ad) {
    ad.on_full_screen_opened = [this] { note("opened"); };
    ad.on_impression_recorded = [this] { note("impression"); };
    ad.on_paid = [this](const stv::AdValue& v) {
      note("paid " + std::to_string(v.value) + " " + v.currency_code);
    };
    ad.on_clicked = [this] { note("clicked"); };
    ad.on_full_screen_closed = [this] { note("closed"); };
    ad.on_full_screen_failed = [this](const stv::AdError& e) { note("failed " + std::to_string(e.code)); };
  }
  // Records whether the application was paused at the moment of the callback, which places each
  // event before or after the advert took the game to the background.
  void note(const std::string& what) {
    events.push_back(what + (engine.service<stv::Application>().paused() ? " (paused)" : ""));
  }
};

TEST_F(PrimaryAdsTest, LoadOutcomesFollowPolicyAndNetwork) {
  struct Case {
    const char* what;
    AdFill fill;
    bool device_online;
    bool ad_network_offline;
    std::string unit;
    bool ad;
    int error;  // -1: none
  };
  // Empty is the row to remember: the callback runs with a null advert and no error, so code that
  // waits for one or the other would wait for ever. The two offline rows differ in cause, the
  // device or the ad network, but give the same error code.
  const Case cases[] = {
      {"filled", AdFill::Fill, true, false, "u", true, -1},
      {"no fill", AdFill::NoFill, true, false, "u", false, stv::kAdErrorNoFill},
      {"neither advert nor error", AdFill::Empty, true, false, "u", false, -1},
      {"device offline", AdFill::Fill, false, false, "u", false, stv::kAdErrorNetwork},
      {"ad network offline", AdFill::Fill, true, true, "u", false, stv::kAdErrorNetwork},
      {"empty unit id", AdFill::Fill, true, false, "", false, stv::kAdErrorInvalidRequest},
  };
  for (const Case& c : cases) {
    // Each row has its own engine, so no fill, network state or pending answer leaks into the
    // next. The fixture's engine is not used here.
    test_support::SimulatedEngine e;
    e.service<stv::AdsPolicy>().set_primary_fill(AdFormat::Interstitial, c.fill);
    e.service<stv::AdsPolicy>().set_offline(c.ad_network_offline);
    e.service<stv::SimulatedNetwork>().set_reachable(c.device_online);
    bool answered = false, got_ad = false;
    int error = -1;
    e.service<stv::SimulatedPrimaryAds>().load_interstitial(
        c.unit, {}, [&](std::shared_ptr<stv::InterstitialAd> ad, std::optional<stv::AdError> err) {
          answered = true;
          got_ad = ad != nullptr;
          if (err) error = err->code;
        });
    EXPECT_FALSE(answered) << c.what << ": answers never arrive inside the call";
    e.frame(0.1f);
    EXPECT_TRUE(answered) << c.what;
    EXPECT_EQ(got_ad, c.ad) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST_F(PrimaryAdsTest, PerFormatAndPerUnitFillAndLoadDelay) {
  // The narrower setting wins. NoFill for every format stops the interstitial, Fill for the
  // rewarded format lets "plain" through, and the unit's own NoFill stops "picked" although its
  // format fills.
  policy.set_primary_fill(AdFill::NoFill);
  policy.set_primary_fill(AdFormat::Rewarded, AdFill::Fill);
  policy.set_unit_fill("picked", AdFill::NoFill);
  policy.set_load_delay(1.0);
  std::shared_ptr<stv::RewardedAd> plain, picked;
  bool interstitial_failed = false;
  sdk.load_rewarded("plain", {}, [&](auto ad, auto) { plain = ad; });
  sdk.load_rewarded("picked", {}, [&](auto ad, auto) { picked = ad; });
  sdk.load_interstitial("i", {}, [&](auto, auto err) { interstitial_failed = err.has_value(); });
  // 0.9 s falls short of the 1.0 s delay and 1.1 s is past it. The margin on both sides keeps the
  // result clear of rounding in the frame times.
  run(0.9);
  EXPECT_FALSE(plain);
  run(0.2);
  EXPECT_TRUE(plain);
  EXPECT_FALSE(picked);
  EXPECT_TRUE(interstitial_failed);
  // Requests are recorded in call order, whether or not they were filled.
  ASSERT_EQ(sdk.load_requests().size(), 3u);
  EXPECT_EQ(sdk.load_requests()[1].unit_id, "picked");
}

TEST_F(PrimaryAdsTest, WatchedRewardedAdvertOpensRewardsAndCloses) {
  policy.set_watch_seconds(2);
  auto ad = load_rewarded();
  ASSERT_TRUE(ad);
  listen(*ad);
  std::vector<std::string> rewards;
  EXPECT_TRUE(ad->can_show());
  ad->show([&](const stv::Reward& r) { rewards.push_back(stv::format_number(r.amount) + " " + r.type); });
  // When show returns, the advert is already spent and the show already counted, yet no callback
  // has run. Code that sets its own state just after show can rely on that order.
  EXPECT_FALSE(ad->can_show());
  EXPECT_TRUE(events.empty());
  ASSERT_EQ(engine.service<stv::ShownAds>().count(stv::ShownFormat::Rewarded), 1);
  frames(1);
  // "opened" is told before the application pauses; the impression and the payment follow in the
  // same frame, after the pause.
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression (paused)", "paid 1500 USD (paused)"}));
  EXPECT_TRUE(engine.game_waiting()) << "the advert covers the game";
  // With the first frame this makes 1.9 s since the show, short of the 2 s watch. The next 0.3 s
  // brings 2.2 s, which is past the end even when counted from the opening.
  run(1.8);
  EXPECT_TRUE(rewards.empty());
  run(0.3);
  EXPECT_EQ(rewards, (std::vector<std::string>{"1 Reward"}));
  // The cover lifts first: the reward and the close reach the game in its first frame back.
  EXPECT_EQ(events.back(), "closed");
  EXPECT_FALSE(engine.game_waiting());
  EXPECT_FALSE(engine.service<stv::Application>().paused());
}

TEST_F(PrimaryAdsTest, ViewerChoices) {
  struct Case {
    ViewerAction viewer;
    bool clicks;
    int reward_reports;
    std::vector<std::string> events;
    int rewards;
    int shown;
  };
  // A skipped advert closes and counts as shown like a watched one, but gives no reward. One that
  // fails to open raises the failure alone and is not counted. With reward_reports at 2, a single
  // show calls the reward callback twice, so the expected rewards are 2 while shown stays 1.
  const Case cases[] = {
      {ViewerAction::Complete, false, 1, {"opened", "impression", "paid 1500 USD", "closed"}, 1, 1},
      {ViewerAction::Complete, true, 2, {"opened", "impression", "paid 1500 USD", "clicked", "closed"}, 2, 1},
      {ViewerAction::Skip, false, 1, {"opened", "impression", "paid 1500 USD", "closed"}, 0, 1},
      {ViewerAction::FailToOpen, false, 1, {"failed 0"}, 0, 0},
  };
  for (const Case& c : cases) {
    test_support::SimulatedEngine e;
    e.service<stv::Application>().set_platform(stv::Platform::Desktop);
    auto& p = e.service<stv::AdsPolicy>();
    p.set_viewer(c.viewer);
    p.set_viewer_clicks(c.clicks);
    p.set_reward_reports(c.reward_reports);
    std::shared_ptr<stv::RewardedAd> ad;
    e.service<stv::SimulatedPrimaryAds>().load_rewarded("u", {}, [&](auto a, auto) { ad = a; });
    e.frame(0.1f);
    ASSERT_TRUE(ad);
    std::vector<std::string> seen;
    ad->on_full_screen_opened = [&] { seen.push_back("opened"); };
    ad->on_impression_recorded = [&] { seen.push_back("impression"); };
    ad->on_paid = [&](const stv::AdValue& v) {
      seen.push_back("paid " + std::to_string(v.value) + " " + v.currency_code);
    };
    ad->on_clicked = [&] { seen.push_back("clicked"); };
    ad->on_full_screen_closed = [&] { seen.push_back("closed"); };
    ad->on_full_screen_failed = [&](const stv::AdError& err) {
      seen.push_back("failed " + std::to_string(err.code));
    };
    int rewards = 0;
    ad->show([&](const stv::Reward&) { ++rewards; });
    // 60 frames of 0.1 s make 6 s, long enough for the default watch time to end and the advert to
    // close.
    for (int i = 0; i < 60; ++i) e.frame(0.1f);
    EXPECT_EQ(seen, c.events);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(e.service<stv::ShownAds>().count(stv::ShownFormat::Rewarded), c.shown);
    EXPECT_FALSE(e.service<stv::Application>().paused()) << "a desktop game never goes to the background";
  }
}

TEST_F(PrimaryAdsTest, SpentOrDestroyedAdvertsRaiseNoShow) {
  auto ad = load_rewarded();
  ASSERT_TRUE(ad);
  listen(*ad);
  int rewards = 0;
  ad->show([&](const stv::Reward&) { ++rewards; });
  // Lets the first show run to its close, so the events cleared next are complete and none of them
  // can turn up later.
  run(6);
  events.clear();
  ad->show([&](const stv::Reward&) { ++rewards; });  // a second show of one advert
  frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"failed 0"}));
  // Still the one reward from the first show: the refused second show reports a failure and
  // nothing else.
  EXPECT_EQ(rewards, 1);

  auto other = load_rewarded();
  listen(*other);
  events.clear();
  other->show([&](const stv::Reward&) { ++rewards; });
  // Destroyed after show but before a frame has run, so even "opened" is still waiting. None of
  // the callbacks may arrive afterwards, and the application must not be left paused.
  other->destroy();
  run(6);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(engine.service<stv::Application>().paused());
}

TEST_F(PrimaryAdsTest, InitialisationAfterItsDelay) {
  policy.set_init_delay(0.5);
  bool done = false;
  sdk.initialize([&] { done = true; });
  run(0.4);
  EXPECT_FALSE(done);
  EXPECT_FALSE(sdk.initialized());
  // This brings the total to the 0.5 s delay itself, so the answer must come in the frame that
  // reaches it, not one later.
  run(0.1);
  EXPECT_TRUE(done);
  EXPECT_TRUE(sdk.initialized());
}

TEST_F(PrimaryAdsTest, BannerViews) {
  auto view = sdk.create_banner("b1", stv::BannerSize::Banner, stv::AdCorner::TopLeft);
  int loaded = 0;
  std::vector<int> failures;
  view->on_loaded = [&] { ++loaded; };
  view->on_load_failed = [&](const stv::AdError& e) { failures.push_back(e.code); };
  view->load({});
  // Hiding while the load is under way changes visibility alone: the load goes on and on_loaded
  // still arrives.
  view->hide();
  EXPECT_FALSE(view->visible());
  frames(1);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(view->loaded());
  EXPECT_FALSE(view->response_info().response_id.empty());
  view->show();
  view->set_position(stv::AdCorner::BottomRight);
  EXPECT_TRUE(view->visible());
  EXPECT_EQ(view->position(), stv::AdCorner::BottomRight);
  ASSERT_EQ(sdk.banners().size(), 1u);

  policy.set_primary_fill(AdFormat::Banner, AdFill::NoFill);
  auto empty = sdk.create_banner("b2", stv::BannerSize::MediumRectangle, stv::AdCorner::BottomLeft);
  empty->on_load_failed = [&](const stv::AdError& e) { failures.push_back(e.code); };
  empty->load({});
  frames(1);
  // Both views report into the same list, so a single entry also shows that the first banner did
  // not fail.
  EXPECT_EQ(failures, (std::vector<int>{stv::kAdErrorNoFill}));

  // Destroying takes the view off the model's list, but the pointer held here can still be asked
  // for its state.
  view->destroy();
  EXPECT_FALSE(view->visible());
  ASSERT_EQ(sdk.banners().size(), 1u);
  EXPECT_EQ(sdk.banners()[0]->unit_id(), "b2");
  empty->load({});
  empty->destroy();  // destroyed while loading: no answer
  frames(1);
  // The count is unchanged from the earlier load, though the policy would still have refused this
  // one.
  EXPECT_EQ(failures.size(), 1u);
}

}  // namespace
