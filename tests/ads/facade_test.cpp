// The facade's conveniences and the loading screen behind ShowInt, on the real ad manager.
#include "ads_fixture.hpp"
#include "platform/engine/scenes.hpp"

namespace {

using stv::ShownFormat;

class FacadeTest : public AdsTest {
 protected:
  // Real seconds a shown advert stays in front of the game, which waits behind it meanwhile.
  static constexpr double kWatch = 5;

  // Runs frames of 0.05 s until `done` or `seconds` of real time; the game time it happened at.
  double game_time_when(const bool& done, double seconds) {
    const double end = engine.time().unscaled_time + seconds;
    while (!done && engine.time().unscaled_time < end) engine.frame(0.05f);
    return done ? engine.time().time : -1;
  }
};

TEST_F(FacadeTest, ShowRewardedVideoAlternatesFormats) {
  boot();
  std::vector<ShownFormat> formats;
  const stv::Registration listening = engine.service<stv::ShownAds>().add_listener(
      [&](const stv::ShownAd& ad) { formats.push_back(ad.format); });
  int rewards = 0;
  for (int i = 0; i < 3; ++i) {
    brain->ShowRewardedVideo([&] { ++rewards; });
    EXPECT_EQ(brain->a, i % 2 == 0 ? 1 : 0);
    run(6);  // watched, closed and loaded again
  }
  EXPECT_EQ(formats, (std::vector<ShownFormat>{ShownFormat::Rewarded, ShownFormat::RewardedInterstitial,
                                               ShownFormat::Rewarded}));
  EXPECT_EQ(rewards, 3);

  // A direct call leaves the alternation alone; the no-reward variant alternates too.
  brain->Show_IrAd(nullptr);
  EXPECT_EQ(brain->a, 1);
  run(6);
  brain->ShowRrewardedVideo();
  EXPECT_EQ(brain->a, 0);
  run(6);
  EXPECT_EQ(formats.back(), ShownFormat::RewardedInterstitial);
}

// Whether or not an advert shows, the callback runs 1.8 s of game time after the call.
class ShowIntTiming : public FacadeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ShowIntTiming, CallbackAfterOnePointEightSeconds) {
  const bool fill = GetParam();
  if (!fill) {
    policy.set_primary_fill(stv::AdFill::NoFill);
    policy.set_secondary_fill(stv::AdFill::NoFill);
  }
  build();
  frames(3, 0.05f);
  bool done = false;
  const double called = engine.time().time;
  brain->ShowInt([&] { done = true; }, false);
  EXPECT_TRUE(brain->Loading->active_self());
  // On game time, which stands still while the advert is in front.
  ASSERT_GT(game_time_when(done, 3 + kWatch), 0);
  EXPECT_GE(engine.time().time, called + 1.8 - 1e-6);
  EXPECT_LT(engine.time().time, called + 1.8 + 0.1 + 1e-6);
  EXPECT_EQ(shown(ShownFormat::Interstitial), fill ? 1 : 0);
  EXPECT_EQ(log_count("Error showing Ad Unit rel-sec-inter"), fill ? 0 : 1);
  EXPECT_TRUE(brain->Loading->active_self());
  frames(3, 0.05f);
  EXPECT_FALSE(brain->Loading->active_self()) << "closes 0.1 s after the callback";
}

INSTANTIATE_TEST_SUITE_P(Fill, ShowIntTiming, ::testing::Bool());

// Requests that arrive while a sequence waits: each runs its own callback once, in the order they came,
// when that one sequence ends with its one interstitial; an empty callback takes nothing away.
struct JoiningRequest {
  const char* name;
  double second_after;  // seconds after the first request
  bool second_has_callback;
};

class ShowIntJoining : public FacadeTest, public ::testing::WithParamInterface<JoiningRequest> {};

TEST_P(ShowIntJoining, EveryWaitingRequestRunsItsOwnCallbackOnce) {
  const JoiningRequest& c = GetParam();
  boot();
  std::vector<std::string> ran;
  brain->ShowInt([&] { ran.push_back("first"); }, false);
  run(c.second_after);
  if (c.second_has_callback)
    brain->ShowInt([&] { ran.push_back("second"); }, false);
  else
    brain->ShowInt(nullptr, false);
  run(3.0 + kWatch);
  EXPECT_EQ(ran, c.second_has_callback ? (std::vector<std::string>{"first", "second"})
                                       : (std::vector<std::string>{"first"}));
  EXPECT_EQ(shown(ShownFormat::Interstitial), 1);
  EXPECT_EQ(log_count("Showing interstitial ad."), 1);
  EXPECT_TRUE(LoadingAds::statics().Notify.empty());
  run(6.0);
  EXPECT_EQ(ran.size(), c.second_has_callback ? 2u : 1u) << "a callback ran twice";
  EXPECT_FALSE(brain->Loading->active_self());
}

INSTANTIATE_TEST_SUITE_P(Requests, ShowIntJoining,
                         ::testing::Values(JoiningRequest{"SameFrame", 0.0, true},
                                           JoiningRequest{"WhileItWaits", 1.0, true},
                                           JoiningRequest{"AfterItsInterstitial", 1.6, true},
                                           JoiningRequest{"EmptyCallback", 1.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The screen closes at once when any waiting request asked for it, whichever came last: a callback that
// stops the clock would otherwise leave it up for good.
TEST_F(FacadeTest, AJoiningRequestKeepsTheCloseAtOnceAnEarlierOneAskedFor) {
  boot();
  brain->ShowInt([this] { engine.set_time_scale(0); }, true);
  run(1.0);
  brain->ShowInt([] {}, false);
  run(10);
  EXPECT_FALSE(brain->Loading->active_self());
}

TEST_F(FacadeTest, AShowIntFromTheCallbackPlaysASecondInterstitialAndRunsItsOwnCallback) {
  boot();
  int second = 0;
  brain->ShowInt([&] { brain->ShowInt([&] { ++second; }, false); }, false);
  run(2.0 + kWatch);
  EXPECT_EQ(shown(ShownFormat::Interstitial), 1);
  EXPECT_TRUE(brain->Loading->active_self()) << "the screen stays up for the second one";
  run(2.0 + kWatch);
  // The game waited behind the first advert, which has closed and loaded again meanwhile.
  EXPECT_EQ(shown(ShownFormat::Interstitial), 2);
  EXPECT_EQ(second, 1);
  run(1.0);
  EXPECT_FALSE(brain->Loading->active_self());
}

TEST_F(FacadeTest, AScreenPutAwayBeforeItClosesRunsAFullSequenceWhenShownAgain) {
  boot();
  bool first = false;
  int second = 0;
  brain->ShowInt([&] { first = true; }, false);
  ASSERT_GT(game_time_when(first, 3 + kWatch), 0);
  brain->Loading->set_active(false);  // put away inside the 0.1 s before its own close
  brain->ShowInt([&] { ++second; }, false);
  run(1.0);
  EXPECT_TRUE(brain->Loading->active_self()) << "the earlier close cut the new sequence short";
  run(2.0 + kWatch);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(brain->Loading->active_self());
}

// The callback stops the clock, as the pause does: only IsTimeScaled closes the screen then.
class ShowIntStoppingTheClock : public FacadeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ShowIntStoppingTheClock, ScreenClosesOnlyWhenTimeScaled) {
  const bool time_scaled = GetParam();
  boot();
  brain->ShowInt([this] { engine.set_time_scale(0); }, time_scaled);
  run(10);
  EXPECT_EQ(brain->Loading->active_self(), !time_scaled);
}

INSTANTIATE_TEST_SUITE_P(IsTimeScaled, ShowIntStoppingTheClock, ::testing::Bool());

TEST_F(FacadeTest, StoppedClockHoldsTheScreenUntilItRunsAgain) {
  boot();
  bool done = false;
  brain->ShowInt([&] { done = true; }, false);
  run(1.0);
  engine.set_time_scale(0);
  run(20);
  EXPECT_FALSE(done);
  EXPECT_TRUE(brain->Loading->active_self());
  EXPECT_EQ(shown(ShownFormat::Interstitial), 0);
  engine.set_time_scale(1);
  EXPECT_GT(game_time_when(done, 2 + kWatch), 0);
  EXPECT_EQ(shown(ShownFormat::Interstitial), 1);
  run(0.3);
  EXPECT_FALSE(brain->Loading->active_self());
}

TEST_F(FacadeTest, TheFacadeIsFoundWhileItsObjectLives) {
  EXPECT_EQ(AdsPackageHandler::find(), nullptr);
  boot();
  EXPECT_EQ(AdsPackageHandler::find(), brain);
  // It survives scene loads with its loading screen.
  engine.scenes().register_scene({"Other", 1, [](stv::Engine& e) { e.create_object("OtherRoot"); }});
  engine.scenes().load_scene("Other");
  frames(1);
  ASSERT_EQ(AdsPackageHandler::find(), brain);
  EXPECT_TRUE(brain->Loading);
  engine.destroy(brain->object());
  frames(1);
  EXPECT_EQ(AdsPackageHandler::find(), nullptr);
}

TEST_F(FacadeTest, RewardReportedTwicePaysOnce) {
  policy.set_reward_reports(2);
  boot();
  int paid = 0;
  brain->Show_RAD([&] { ++paid; });
  run(6);
  EXPECT_EQ(log_count("Rewarded ad granted a reward: 1 Reward"), 2);
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(AdsBrain::statics().RewardPlayer);

  // A second request before the first reward replaces the first callback.
  int first = 0, second = 0;
  policy.set_reward_reports(1);
  brain->Show_RAD([&] { ++first; });
  brain->Show_IrAd([&] { ++second; });
  run(6);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

}  // namespace
