// The gameplay spin countdown and the rating prompt it raises on its first expiry.
#include "wheel/auto_ad_with_spin.hpp"

#include "core/save_keys.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/sim/in_app_review.hpp"
#include "rewards_game.hpp"
#include "scenes/reward_panels.hpp"
#include "wheel/rating_promo.hpp"

namespace {

// Plays the gameplay scene's spin countdown to its expiry and checks which panel follows: the
// rating prompt or the wheel offer. SpinOfferTest builds the panels with a three-second first
// countdown and looks up the countdown and the prompt; the tests then run frames, give stars or
// call AfterAd() to continue. The rating status in the saved keys links the two sides, as the
// stars write it and the expiry depends on it. RateUsHolderTest covers the separate holder that
// slows and mutes the game while its prompt is open.
bool shown(const stv::Ref<stv::SceneObject>& o) {
  return o && o->active_in_hierarchy();
}

GameContent rewards_content(float first_countdown) {
  GameContent c;
  // Ten prizes, matched by the ten names assigned below.
  c.wheel.prizes = {0, 500, 0, 300, 0, 0, 200, 0, 0, 500};
  c.wheel.AllReward.assign(10, "prize");
  c.scenes.gameplay.SpinTimeRemaining = first_countdown;
  return c;
}

struct SpinOfferTest : ::testing::Test, RewardsGame {
  SpinOfferTest() { build(); }

  // Must run again after every relaunch(), since the countdown and the prompt found here go with
  // the old engine.
  void build() {
    build_gameplay_rewards(*engine, rewards_content(3), nullptr);
    frames(1);
    countdown = AutoAdWithSpin::instance();
    prompt = engine->find_object_of_type<RatingPromo>();
  }
  bool any_offer_variant() {
    for (const auto& v : countdown->MyOfferPanel)
      if (shown(v)) return true;
    return false;
  }
  ReviewHandling& stars() { return *prompt->ReviewPanel->get_component<ReviewHandling>(); }
  int lit_stars() {
    int n = 0;
    for (const auto& s : stars().AllStars) n += s->active_self();
    return n;
  }

  stv::Ref<AutoAdWithSpin> countdown;
  stv::Ref<RatingPromo> prompt;
};

TEST_F(SpinOfferTest, TheFirstExpiryAsksForARatingUnlessRatedAndLaterOnesOfferTheWheel) {
  for (int status : {0, kRatedStatus}) {
    SCOPED_TRACE(status);
    // The keys are set before the relaunch so that the rebuilt scene starts from them; the store
    // carries them over.
    SaveKeys::RateUsStatus.set(status);
    SaveKeys::SpinAvail.set(0);
    relaunch();
    build();
    // About half a second of the three is left, which the caption shows as 00:01.
    wait(2.5);
    EXPECT_EQ(countdown->SpinTimeTxt->text, "00:01");
    EXPECT_TRUE(shown(countdown->AdsLoad)) << "the last ten seconds";
    wait(1);
    EXPECT_FALSE(countdown->SpinTimerIsRuning);
    // SpinAvail goes up by one at each expiry, whichever panel is shown, and so reaches 2 at the
    // end of the round.
    EXPECT_EQ(SaveKeys::SpinAvail.get(), 1);
    EXPECT_FALSE(shown(countdown->AdsLoad));
    EXPECT_EQ(shown(prompt->ReviewPanel), status == 0);
    EXPECT_EQ(shown(countdown->offerpanel), status != 0);
    EXPECT_EQ(any_offer_variant(), status != 0);

    // Whichever was shown, the next expiry, a minute after continuing, offers the wheel.
    if (status == 0)
      stars().FillStars(0.4f);
    else
      countdown->AfterAd();
    // No frame has run since the stars or AfterAd(), so the countdown restarts within that call,
    // without waiting for the prompt to close.
    EXPECT_TRUE(countdown->SpinTimerIsRuning);
    EXPECT_FALSE(shown(countdown->offerpanel));
    // The two waits bracket the minute: still running at 59.5 s, expired by 60.5 s.
    wait(59.5);
    EXPECT_TRUE(countdown->SpinTimerIsRuning);
    wait(1);
    EXPECT_TRUE(shown(countdown->offerpanel));
    EXPECT_TRUE(any_offer_variant());
    EXPECT_EQ(SaveKeys::SpinAvail.get(), 2);
  }
}

TEST_F(SpinOfferTest, TheCaptionRoundsUpToTheNextWholeSecond) {
  // The caption is one second ahead of the cut-off value: 59.5 becomes 60.5 and shows 01:00, and
  // even a whole 600 shows 10:01.
  const std::pair<float, const char*> cases[] = {
      {59.5f, "01:00"}, {0.2f, "00:01"}, {58.9f, "00:59"}, {600, "10:01"}};
  for (auto [seconds, text] : cases) {
    countdown->DisplayTime(seconds);
    EXPECT_EQ(countdown->SpinTimeTxt->text, text) << seconds;
  }
}

TEST_F(SpinOfferTest, WithoutAdvertsTheOfferStaysAndTheCountdownStaysStopped) {
  // Set after the scene was built, so the status has to be looked up at the expiry and not kept
  // from the start.
  SaveKeys::RateUsStatus.set(kRatedStatus);
  wait(3.5);
  ASSERT_TRUE(shown(countdown->offerpanel));
  // Neither call may close the offer or restart the countdown; in the first test it is AfterAd()
  // that does both.
  countdown->ResetspinTimer();
  countdown->Back();
  wait(3);
  EXPECT_TRUE(shown(countdown->offerpanel));
  EXPECT_FALSE(countdown->SpinTimerIsRuning);
}

TEST_F(SpinOfferTest, FewStarsCloseThePromptAfterHalfASecondOfRealTimeWithoutAReview) {
  // Half of five stars is 2.5 and lights three, as 0.6 does, but only 0.6 counts as a rating: the
  // fill decides, not the number of lit stars.
  const struct {
    float fill;
    int lit;
    int status;
    int requests;
  } cases[] = {{0.4f, 2, 0, 0}, {0.5f, 3, 0, 0}, {0.6f, 3, kRatedStatus, 1}, {1.0f, 5, kRatedStatus, 1}};
  for (const auto& c : cases) {
    SaveKeys::RateUsStatus.set(0);
    // A new engine for each case brings a review service that counts from zero and undoes the
    // stopped time scale of the case before.
    relaunch();
    build();
    prompt->RateUS();
    ASSERT_TRUE(shown(prompt->ReviewPanel));
    engine->set_time_scale(0);  // the clock stopped: the close waits on real time
    stars().FillStars(c.fill);
    EXPECT_EQ(lit_stars(), c.lit) << c.fill;
    EXPECT_EQ(SaveKeys::RateUsStatus.get(), c.status) << c.fill;
    EXPECT_FALSE(stars().Hand->active_self()) << c.fill;
    // 27 frames, then 6 more: open at 0.45 s and closed by 0.55 s, on either side of the half
    // second.
    wait(0.45);
    EXPECT_TRUE(shown(prompt->ReviewPanel)) << c.fill;
    wait(0.1);
    EXPECT_FALSE(shown(prompt->ReviewPanel)) << c.fill;
    auto& client = engine->service<stv::SimulatedReview>();
    EXPECT_EQ(client.requests(), c.requests) << c.fill;
    EXPECT_EQ(client.launches(), c.requests) << c.fill;
  }
}

TEST_F(SpinOfferTest, AFailedReviewRequestLaunchesNothingAndTheRatingStays) {
  // Has to be in place before the stars are given, because a fill of 0.8 is enough to send the
  // request.
  engine->service<stv::SimulatedReview>().set_request_error(3);
  prompt->RateUS();
  stars().FillStars(0.8f);
  wait(1);
  EXPECT_EQ(engine->service<stv::SimulatedReview>().requests(), 1);
  EXPECT_EQ(engine->service<stv::SimulatedReview>().launches(), 0);
  EXPECT_EQ(SaveKeys::RateUsStatus.get(), kRatedStatus);
}

struct RateUsHolderTest : ::testing::Test, RewardsGame {};

TEST_F(RateUsHolderTest, ClosingThePromptGivesBackTheTimeScaleAndVolumeItFound) {
  build_rate_us_holder(*engine, GameContent{});
  // The second build must not leave a second manager behind.
  build_rate_us_holder(*engine, GameContent{});
  frames(1);
  ASSERT_EQ(engine->find_objects_of_type<rateUsManager>(true).size(), 1u);
  rateUsManager& holder = *rateUsManager::instance();
  auto& listener = engine->service<stv::AudioListener>();
  // Neither value is the usual 1, so a close that merely reset them to 1 would fail the checks
  // below.
  listener.set_volume(0.7f);
  engine->set_time_scale(0.8f);
  holder.activeRateUs();
  EXPECT_FLOAT_EQ(engine->time().time_scale, 0.3f);
  EXPECT_FLOAT_EQ(listener.volume(), 0.0f);
  holder.rateUsObject->get_component<ReviewHandling>()->FillStars(0.2f);
  // Longer than the half second of real time; counted at the 0.3 time scale it would be only 0.18
  // s and the prompt would still be open.
  wait(0.6);
  EXPECT_FALSE(holder.rateUsObject->active_self());
  EXPECT_FLOAT_EQ(engine->time().time_scale, 0.8f);
  EXPECT_FLOAT_EQ(listener.volume(), 0.7f);

  // Once rated it never asks again.
  SaveKeys::RateUsStatus.set(kRatedStatus);
  // The refusal must come before the slowdown, so the time scale stays at 0.8 and never drops to
  // 0.3.
  holder.activeRateUs();
  EXPECT_FALSE(holder.rateUsObject->active_self());
  EXPECT_FLOAT_EQ(engine->time().time_scale, 0.8f);
}

}  // namespace
