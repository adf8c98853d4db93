// Every log line of the ad manager, with its level, in the order the flows write them.
#include "ads_fixture.hpp"
#include "platform/sim/network.hpp"

namespace {

using stv::AdFill;
using stv::AdFormat;

// The tests take a snapshot of the log, usually from a mark set just before the action, and
// compare it as plain strings. Odd spellings and double spaces in the expected lines are therefore
// part of what is checked.
class AdsBrainLogTest : public AdsTest {
 protected:
  // Each expected line is matched in order among `lines`, others may lie between. A line ending in
  // "..." matches any line that starts with the rest; "E: " marks the error level.
  static void expect_in_order(const std::vector<std::string>& lines,
                              const std::vector<std::string>& expected) {
    // Never moves back: each search resumes behind the previous match. With lines {"b", "a"} and
    // expected {"a", "b"}, "a" matches at index 1, the search for "b" starts at 2 and fails. One
    // line can thus not satisfy two expectations.
    size_t at = 0;
    for (const std::string& want : expected) {
      // A bare "..." is too short to count as a prefix and is compared literally.
      const bool prefix = want.size() > 3 && want.ends_with("...");
      const std::string text = prefix ? want.substr(0, want.size() - 3) : want;
      bool found = false;
      // A prefix match also needs at least one character after the prefix, so "Message: ..."
      // rejects an empty message. The increment still runs after a match, which leaves `at` on the
      // line behind it.
      for (; at < lines.size() && !found; ++at)
        found = prefix ? lines[at].rfind(text, 0) == 0 && lines[at].size() > text.size() : lines[at] == text;
      EXPECT_TRUE(found) << "missing, or out of order: \"" << want << "\"";
      // A failed search has used up the lines, so going on would report each later expectation as
      // missing and bury the first real one.
      if (!found) return;
    }
  }
  static int count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
};

TEST_F(AdsBrainLogTest, StartAndLoads) {
  boot();
  const auto lines = lines_since(0);
  // The seven requests are expected ahead of the seven answers, since loads answer after the
  // request call has returned. The answers keep their own order: the right banner's comes before
  // the medium one's, although its request is logged second.
  expect_in_order(
      lines, {"Create  Load banner view.", "Load  Right banner view.", "Load Left banner.",
              "Loading interstitial ad.", "Loading rewarded ad.", "Loading rewarded interstitial ad.",
              "Loading the app open ad.", "Rigt Banner view loaded an ad with response : {ResponseId: ...",
              "Banner view loaded an ad with response : {ResponseId: ...",
              "Left Banner view loaded an ad with response : {ResponseId: ...",
              "Interstitial ad loaded with response : {ResponseId: ...",
              "Rewarded ad loaded with response : {ResponseId: ...",
              "Rewarded interstitial ad loaded with response : {ResponseId: ...",
              "App open ad loaded with response : {ResponseId: ..."});
  // expect_in_order lets unexpected lines pass, so errors between the matched ones have to be
  // ruled out separately.
  for (const auto& line : lines) EXPECT_EQ(line.rfind("E: ", 0), std::string::npos) << line;
}

TEST_F(AdsBrainLogTest, LoadFailures) {
  policy.set_primary_fill(AdFill::NoFill);
  // Rewarded interstitial gets an answer with neither advert nor error instead of the general
  // no-fill, which leads to its own "null ad and null error" line below.
  policy.set_primary_fill(AdFormat::RewardedInterstitial, AdFill::Empty);
  policy.set_secondary_fill(AdFill::NoFill);
  // With a single id per small banner there is no later id to try, so each slot reports one
  // failure.
  settings.release.ids.SB_Left_ID = {"rel-left-0"};
  settings.release.ids.SB_RIGHT_ID = {"rel-right-0"};
  boot();
  const auto lines = lines_since(0);
  // Searched apart from the primary SDK's lines: each call starts at the top of the log, so the
  // test does not fix how the answers of the two SDKs interleave.
  expect_in_order(
      lines, {"Error loading Ad Unit: rel-sec-rewarded - NO_FILL - No fill for placement rel-sec-rewarded.",
              "Error loading Ad Unit: rel-sec-inter - NO_FILL - No fill for placement rel-sec-inter."});
  // The left banner's failure is expected without "E: ", at a lower level than the other formats'
  // failures.
  expect_in_order(lines,
                  {"E: Right Banner view failed to load an ad with error : Code: 3, Message: No fill.",
                   "E: Banner view failed to load an ad with error : Code: 3, Message: No fill.",
                   "Left Banner view failed to load an ad with error : Code: 3, Message: No fill.",
                   "E: Interstitial ad failed to load an ad with error : Code: 3, Message: No fill.",
                   "E: Rewarded ad failed to load an ad with error : Code: 3, Message: No fill.",
                   "E: Unexpected error: Rewarded interstitial load event fired with null ad and null error.",
                   "E: app open ad failed to load an ad with error : Code: 3, Message: No fill."});
}

// Swaps the kinds of failure used in LoadFailures, so that between the two tests interstitial,
// rewarded and rewarded interstitial each go through both the empty answer and the refused one.
// Counting exactly one line also shows that no retry follows.
TEST_F(AdsBrainLogTest, MalformedAndFailedAnswersOfEachFormat) {
  policy.set_primary_fill(AdFormat::Interstitial, AdFill::Empty);
  policy.set_primary_fill(AdFormat::Rewarded, AdFill::Empty);
  policy.set_primary_fill(AdFormat::RewardedInterstitial, AdFill::NoFill);
  policy.set_primary_fill(AdFormat::AppOpen, AdFill::Empty);
  boot();
  const auto lines = lines_since(0);
  EXPECT_EQ(count(lines, "E: Unexpected error: Interstitial load event fired with null ad and null error."),
            1);
  EXPECT_EQ(count(lines, "E: Unexpected error: Rewarded load event fired with null ad and null error."), 1);
  EXPECT_EQ(count(lines,
                  "E: Rewarded interstitial ad failed to load an ad with error : Code: 3, Message: No fill."),
            1);
  // App open has no separate line for an empty answer: the usual failure line simply ends after
  // the colon. The trailing space matters, because count compares whole lines.
  EXPECT_EQ(count(lines, "E: app open ad failed to load an ad with error : "), 1);
}

TEST_F(AdsBrainLogTest, FullScreenEventsOfEachFormat) {
  // Without this the simulated viewer would not be expected to click, and the "was clicked" lines
  // below depend on it.
  policy.set_viewer_clicks(true);
  boot();
  // Taken after the start, so that the first load's "Loading interstitial ad." cannot stand in for
  // the reload expected after the close.
  size_t mark = log_mark();
  brain->Show_iAd();
  run(6);
  expect_in_order(lines_since(mark),
                  {"Showing interstitial ad.", "Interstitial ad full screen content opened.",
                   "Interstitial ad recorded an impression.", "Interstitial ad paid 1500 USD.",
                   "Interstitial ad was clicked.", "Interstitial ad full screen content closed.",
                   "Destroying interstitial ad.", "Loading interstitial ad.",
                   "Interstitial ad loaded with response : ..."});

  mark = log_mark();
  brain->Show_RAD(nullptr);
  run(6);
  // The reward is granted while the advert is still open, ahead of the close, and is logged even
  // though no callback was passed.
  expect_in_order(lines_since(mark), {"Showing rewarded ad.", "Rewarded ad full screen content opened.",
                                      "Rewarded ad recorded an impression.", "Rewarded ad paid 1500 USD.",
                                      "Rewarded ad was clicked.", "Rewarded ad granted a reward: 1 Reward",
                                      "Rewarded ad full screen content closed.", "Destroying rewarded ad.",
                                      "Loading rewarded ad.", "Rewarded ad loaded with response : ..."});

  mark = log_mark();
  // Set after the advert has loaded, yet the line below prints 2.5: the reward is read no earlier
  // than the show. This format logs the amount alone, without the "coins" that the rewarded line
  // would add.
  policy.set_reward({2.5, "coins"});
  brain->Show_IrAd(nullptr);
  run(6);
  const auto lines = lines_since(mark);
  expect_in_order(
      lines, {"Rewarded interstitial ad full screen content opened.",
              "Rewarded interstitial ad recorded an impression.", "Rewarded interstitial ad paid 1500 USD.",
              "Rewarded interstitial ad was clicked.", "Rewarded interstitial ad rewarded : 2.5",
              "Rewarded interstitial ad full screen content closed.", "Destroying rewarded interstitial ad.",
              "Loading rewarded interstitial ad.", "Rewarded interstitial ad loaded with response : ..."});
  for (const auto& line : lines)
    EXPECT_EQ(line.find("Showing"), std::string::npos) << "no showing line: " << line;
}

TEST_F(AdsBrainLogTest, FailedToOpen) {
  boot();
  // Changed only after the start, so all three adverts are loaded and fail at opening, not for
  // want of an advert.
  policy.set_viewer(stv::ViewerAction::FailToOpen);
  const size_t mark = log_mark();
  brain->Show_iAd();
  brain->Show_RAD(nullptr);
  brain->Show_IrAd(nullptr);
  frames(1);
  // Both "Showing" lines come before the first error: a failure to open is reported later, not
  // from inside the show call. Rewarded interstitial has no such line to expect.
  expect_in_order(
      lines_since(mark),
      {"Showing interstitial ad.", "Showing rewarded ad.",
       "E: Interstitial ad failed to open full screen content with error : Code: 0, Message: ...",
       "E: Rewarded ad failed to open full screen content with error : Code: 0, Message: ...",
       "E: Rewarded interstitial ad failed to open full screen content with error : Code: 0, Message: ..."});
}

TEST_F(AdsBrainLogTest, BannerShowsHidesAndDestroys) {
  boot();
  const size_t mark = log_mark();
  brain->Show_SB_LeftAd();
  brain->Show_SB_RightAd();
  brain->Show_MB_Ad();
  brain->Hide_MB();
  brain->DestroyAd();
  brain->SB_DestroyRightAd();
  brain->Destroy_MB_Ad();
  brain->SB_Hide_Left();  // no view any more: nothing
  // Compared whole, so an extra line fails as well. The wording is uneven and kept that way:
  // showing the left banner gives just a "Hide" line, the right one a "Hide" and a "Showing" line,
  // and Hide_MB has no line of its own.
  EXPECT_EQ(lines_since(mark), (std::vector<std::string>{"Hide Left banner.", "Hide  Right banner view.",
                                                         "Showing  Right banner view.",
                                                         "Showing banner view.", "Destroying banner ad.",
                                                         "Destroying banner ad.", "Destroying banner ad."}));
}

TEST_F(AdsBrainLogTest, SecondarySdkLines) {
  policy.set_primary_fill(AdFill::NoFill);
  boot();
  size_t mark = log_mark();
  brain->Show_iAd();
  run(6);
  // A completed secondary interstitial asks the primary SDK for a new advert.
  expect_in_order(lines_since(mark), {"Ad_completed", "Loading interstitial ad."});
  mark = log_mark();
  brain->Show_RAD(nullptr);
  run(6);
  // Exact equality here, unlike the interstitial case: after a secondary rewarded advert no
  // primary load may be logged.
  EXPECT_EQ(lines_since(mark), (std::vector<std::string>{"Pelko Ads Rewarded Ad Completed", "Ad_completed"}));

  // The placement is already loaded, so the next show still completes; the refusal appears only
  // when it loads again afterwards.
  policy.set_secondary_fill(AdFill::NoFill);
  mark = log_mark();
  brain->Show_RAD(nullptr);  // the placement loaded again after the last show; its next load fails
  run(6);
  EXPECT_EQ(
      lines_since(mark),
      (std::vector<std::string>{"Pelko Ads Rewarded Ad Completed", "Ad_completed",
                                "Error loading Ad Unit: rel-sec-rewarded - NO_FILL - No fill for placement "
                                "rel-sec-rewarded."}));

  // Now neither SDK holds a rewarded advert. One frame is enough, as nothing opens that would have
  // to run to its end.
  mark = log_mark();
  brain->Show_RAD(nullptr);
  frames(1);
  EXPECT_EQ(
      lines_since(mark),
      (std::vector<std::string>{
          "Error showing Ad Unit rel-sec-rewarded: NOT_READY - Placement rel-sec-rewarded is not ready."}));
}

TEST_F(AdsBrainLogTest, SecondaryInitialisationFailure) {
  policy.set_secondary_init_fails(true);
  boot();
  EXPECT_EQ(log_count("Pelko Ads Initialization Failed: INTERNAL_ERROR - Initialization failed."), 1);
  // Empties the id in the live release set and lifts the simulated failure, so that the empty game
  // id is the only cause left when InitializeAds runs again.
  brain->Andriod_IDS.Sec_ID.clear();
  policy.set_secondary_init_fails(false);
  brain->InitializeAds();
  frames(1);
  EXPECT_EQ(log_count("Pelko Ads Initialization Failed: INVALID_ARGUMENT - The game id is empty."), 1);
}

}  // namespace
