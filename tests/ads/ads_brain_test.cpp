// The ad manager's choices: which SDK shows, which banner id loads, when adverts reload.
#include "ads_fixture.hpp"
#include "platform/sim/network.hpp"
#include "platform/sim/primary_ads.hpp"
#include "platform/sim/secondary_ads.hpp"

namespace {

using stv::AdFill;
using stv::AdFormat;
using stv::ShownFormat;

class AdsBrainTest : public AdsTest {
 protected:
  // Asks for a full-screen advert of `format` ("interstitial", "rewarded" or "rewarded-interstitial").
  void show(AdFormat format, int* paid) {
    // Holds the caller's pointer and may run seconds later, so the counter must outlive the
    // advert. Show_iAd takes no callback, which is why interstitial cases expect 0 payments.
    auto pay = [paid] { ++*paid; };
    if (format == AdFormat::Interstitial) brain->Show_iAd();
    if (format == AdFormat::Rewarded) brain->Show_RAD(pay);
    if (format == AdFormat::RewardedInterstitial) brain->Show_IrAd(pay);
  }
  std::vector<std::string> banner_loads() const {
    std::vector<std::string> out;
    // Lists the requests of all three banner slots together, in the order they were made; callers
    // pick one slot out by its id prefix. The service must exist by then, so call this after build
    // or boot.
    for (const auto& r : engine.find_service<stv::SimulatedPrimaryAds>()->load_requests())
      if (r.format == AdFormat::Banner) out.push_back(r.unit_id);
    return out;
  }
  int loads_of(AdFormat format) const {
    int n = 0;
    for (const auto& r : engine.find_service<stv::SimulatedPrimaryAds>()->load_requests())
      n += r.format == format;
    return n;
  }
};

// One row of the table below: how the primary SDK answers, and which advert and how many payments
// must come of it.
struct ShowCase {
  const char* what;
  AdFormat format;
  AdFill primary;
  double load_delay;  // a long one: the primary advert is still loading at the show
  ShownFormat expected;
  int paid;
};

class FullScreenChoice : public AdsBrainTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(FullScreenChoice, PrimaryWhenReadyElseSecondary) {
  const ShowCase& c = GetParam();
  // Set before build, so that the very first load of this format already gets the chosen answer.
  policy.set_primary_fill(c.format, c.primary);
  build();
  frames(3);
  // The loads from the start are over by now; the delay affects only the one started below.
  policy.set_load_delay(c.load_delay);
  // A new load gives up the advert already held. With a delay of 30 and only 6 to run, it cannot
  // finish in time, so the show finds nothing ready and has to fall back.
  if (c.load_delay > 0) {
    // Start a primary load that will still be running at the show.
    if (c.format == AdFormat::Interstitial) brain->_iAd_Load_Ad();
    if (c.format == AdFormat::Rewarded) brain->Load_RAD_Ad();
    if (c.format == AdFormat::RewardedInterstitial) brain->Load_iRaD();
  }
  int paid = 0;
  std::vector<ShownFormat> formats;
  const stv::Registration listening = engine.service<stv::ShownAds>().add_listener(
      [&](const stv::ShownAd& ad) { formats.push_back(ad.format); });
  show(c.format, &paid);
  run(6);
  // Comparing the whole list shows that exactly one advert appeared, not one from each SDK.
  EXPECT_EQ(formats, std::vector<ShownFormat>{c.expected});
  EXPECT_EQ(paid, c.paid);
}

// The secondary SDK has no rewarded interstitial format here: a missing one is replaced by its
// rewarded placement and still pays once.
INSTANTIATE_TEST_SUITE_P(
    Formats, FullScreenChoice,
    ::testing::Values(
        ShowCase{"interstitial", AdFormat::Interstitial, AdFill::Fill, 0, ShownFormat::Interstitial, 0},
        ShowCase{"rewarded", AdFormat::Rewarded, AdFill::Fill, 0, ShownFormat::Rewarded, 1},
        ShowCase{"rewarded-interstitial", AdFormat::RewardedInterstitial, AdFill::Fill, 0,
                 ShownFormat::RewardedInterstitial, 1},
        ShowCase{"empty interstitial", AdFormat::Interstitial, AdFill::NoFill, 0,
                 ShownFormat::SecondaryInterstitial, 0},
        ShowCase{"empty rewarded", AdFormat::Rewarded, AdFill::NoFill, 0, ShownFormat::SecondaryRewarded, 1},
        ShowCase{"malformed rewarded interstitial", AdFormat::RewardedInterstitial, AdFill::Empty, 0,
                 ShownFormat::SecondaryRewarded, 1},
        ShowCase{"interstitial still loading", AdFormat::Interstitial, AdFill::Fill, 30,
                 ShownFormat::SecondaryInterstitial, 0},
        ShowCase{"rewarded still loading", AdFormat::Rewarded, AdFill::Fill, 30,
                 ShownFormat::SecondaryRewarded, 1}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "empty
      // rewarded" becomes "empty_rewarded". The cast is needed because isalnum is undefined for
      // negative char values.
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(AdsBrainTest, NothingFilledAnywhereOnlyLogs) {
  policy.set_primary_fill(AdFill::NoFill);
  policy.set_secondary_fill(AdFill::NoFill);
  boot();
  run(1);  // the banner slots try their later ids
  int paid = 0;
  // Set after the banner retries have ended, so that their failure lines do not get into the count
  // of two below.
  const size_t mark = log_mark();
  brain->Show_RAD([&] { ++paid; });
  brain->Show_iAd();
  run(6);
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(engine.service<stv::ShownAds>().all().empty());
  const auto lines = lines_since(mark);
  // Stops the test on a wrong count, since the next checks index into the list.
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0],
            "Error showing Ad Unit rel-sec-rewarded: NOT_READY - Placement rel-sec-rewarded is not ready.");
  EXPECT_EQ(lines[1],
            "Error showing Ad Unit rel-sec-inter: NOT_READY - Placement rel-sec-inter is not ready.");
}

// Follows the left slot through its ids: index 0, 1 and 2 fail in turn, then the index goes back
// to 0 and the slot rests as NoInventory instead of starting another round.
TEST_F(AdsBrainTest, BannerIdsAreTriedInOrderThenTheIndexReturnsToZero) {
  policy.set_primary_fill(AdFormat::Banner, AdFill::NoFill);
  boot();
  run(5);
  const std::vector<std::string> left = {"rel-left-0", "rel-left-1", "rel-left-2"};
  std::vector<std::string> tried_left;
  for (const auto& u : banner_loads())
    if (u.rfind("rel-left", 0) == 0) tried_left.push_back(u);
  EXPECT_EQ(tried_left, left);
  EXPECT_EQ(brain->Left_SB_Idex, 0);
  EXPECT_EQ(brain->Right_SB_Index, 0);
  // Three left ids, two right ones and one medium, each asked for once; a slot that kept cycling
  // would exceed 6 within this time.
  EXPECT_EQ(banner_loads().size(), 3u + 2u + 1u);
  EXPECT_EQ(AdsPackageHandler::statics().smallBannerleftStatus, LoadingStatus::NoInventory);
  EXPECT_FALSE(brain->SB_LeftReady());
  EXPECT_EQ(log_count("Left Banner view failed to load an ad with error : "), 3);
}

TEST_F(AdsBrainTest, ALaterIdThatFillsMakesTheSlotReady) {
  policy.set_unit_fill("rel-left-0", AdFill::NoFill);
  boot();
  frames(2);
  EXPECT_TRUE(brain->SB_LeftReady());
  // The index stays on the id that filled; it returns to 0 only when the list is used up, as in
  // the test above.
  EXPECT_EQ(brain->Left_SB_Idex, 1);
  EXPECT_EQ(AdsPackageHandler::statics().smallBannerleftStatus, LoadingStatus::Loaded);
  // Ready: later load requests are ignored.
  const size_t loads = banner_loads().size();
  brain->SB_Load_LeftAd();
  EXPECT_EQ(banner_loads().size(), loads);
}

// Initialisation takes 10, and the steps add up around it: 1 before the banner requests, 6 while
// the secondary advert plays, then 4 more, which makes 11 and puts the last part after it.
TEST_F(AdsBrainTest, BannersShowOnlyAfterInitialisation) {
  policy.set_init_delay(10);
  build();
  run(1);
  const size_t mark = log_mark();
  brain->Show_SB_LeftAd();
  brain->Show_SB_RightAd();
  brain->Show_MB_Ad();
  brain->SB_Hide_Left();
  // Requests made too early are dropped without a view or a log line; they are not kept for later.
  EXPECT_TRUE(engine.service<stv::SimulatedPrimaryAds>().banners().empty());
  EXPECT_TRUE(lines_since(mark).empty());
  // Full-screen requests go to the secondary SDK meanwhile.
  brain->Show_iAd();
  run(6);
  EXPECT_EQ(shown(ShownFormat::SecondaryInterstitial), 1);

  run(4);
  ASSERT_TRUE(brain->iInitialized);
  brain->Show_SB_RightAd();
  // Needed before the view is used: it exists only because the slot loaded once initialisation was
  // over.
  ASSERT_TRUE(brain->Right_SB_View);
  EXPECT_TRUE(brain->Right_SB_View->visible());
  EXPECT_EQ(brain->Right_SB_View->position(), stv::AdCorner::TopRight);
  brain->SB_Hide_Right();
  EXPECT_FALSE(brain->Right_SB_View->visible());
}

// With a delay of 5 the view exists but its content has not arrived. Showing depends on the view
// alone, so visible and not loaded can hold together.
TEST_F(AdsBrainTest, ABannerStillLoadingIsShownOnRequest) {
  policy.set_load_delay(5);
  boot();
  ASSERT_TRUE(brain->MediumBanner);
  EXPECT_FALSE(brain->MediumBanner->loaded());
  EXPECT_FALSE(brain->MediumBanner->visible());  // hidden at once after its load request
  brain->Show_MB_Ad();
  EXPECT_TRUE(brain->MediumBanner->visible());
  EXPECT_EQ(brain->MediumBanner->position(), stv::AdCorner::BottomLeft);
  EXPECT_EQ(brain->MediumBanner->size(), stv::BannerSize::MediumRectangle);
}

TEST_F(AdsBrainTest, ASlotWithoutIdsSaysSoAndLoadsNothing) {
  // Emptied before the start, so the medium slot fails at index 0 and never gets a view. The show
  // request below must cope with that.
  settings.release.ids.MB_ID.clear();
  boot();
  EXPECT_EQ(log_count("AdsBrain: the medium banner has no unit id at index 0"), 1);
  EXPECT_FALSE(brain->MediumBanner);
  brain->Show_MB_Ad();
  EXPECT_FALSE(brain->MB_Ready());
  EXPECT_TRUE(brain->SB_LeftReady()) << "the other slots load as usual";
}

TEST_F(AdsBrainTest, BannersNeedTheNetwork) {
  engine.service<stv::SimulatedNetwork>().set_reachable(false);
  boot();
  EXPECT_TRUE(banner_loads().empty());
  EXPECT_FALSE(brain->Left_SB_View);
}

// Follows the number of loads: 1 at the start, 2 after the first close, 3 after the second close,
// whose load is refused, and 4 once a secondary interstitial has completed.
TEST_F(AdsBrainTest, InterstitialReloadsAfterCloseNotAfterAFailedLoad) {
  boot();
  EXPECT_EQ(loads_of(AdFormat::Interstitial), 1);
  brain->Show_iAd();
  run(4);
  EXPECT_EQ(loads_of(AdFormat::Interstitial), 1);  // still on screen
  run(2);
  EXPECT_EQ(loads_of(AdFormat::Interstitial), 2);  // closed: the next load starts at once
  EXPECT_TRUE(brain->_iAd_Ad);

  // The advert already held is unaffected and is still shown next; only the reload after its close
  // is refused.
  policy.set_primary_fill(AdFormat::Interstitial, AdFill::NoFill);
  brain->Show_iAd();
  run(6);
  EXPECT_EQ(loads_of(AdFormat::Interstitial), 3);
  EXPECT_FALSE(brain->_iAd_Ad);
  run(30);
  EXPECT_EQ(loads_of(AdFormat::Interstitial), 3);  // a failed load is not retried

  // A completed secondary interstitial asks again.
  brain->Show_iAd();
  run(6);
  EXPECT_EQ(shown(ShownFormat::SecondaryInterstitial), 1);
  EXPECT_EQ(loads_of(AdFormat::Interstitial), 4);
}

TEST_F(AdsBrainTest, InterstitialLoadNeedsTheNetwork) {
  boot();
  engine.service<stv::SimulatedNetwork>().set_reachable(false);
  const size_t mark = log_mark();
  // The network check has to come before the held advert is given up, or a load without a
  // connection would throw away one that can still be shown.
  brain->_iAd_Load_Ad();
  EXPECT_EQ(lines_since(mark), std::vector<std::string>{"E: No internet connection. Cannot load ad."});
  EXPECT_TRUE(brain->_iAd_Ad) << "the held advert stays";
}

TEST_F(AdsBrainTest, TestAdsUseTheTestSetAndTestMode) {
  settings.TestAds = true;
  boot();
  EXPECT_EQ(&brain->Brain_IDS(), &brain->Test_IDS);
  auto& secondary = engine.service<stv::SimulatedSecondaryAds>();
  EXPECT_TRUE(secondary.test_mode());
  EXPECT_EQ(secondary.game_id(), "tst-game");
  // The right banner's first id is the first request made, which also pins the order in which the
  // slots start.
  EXPECT_EQ(engine.service<stv::SimulatedPrimaryAds>().load_requests()[0].unit_id, "tst-right-0");
  EXPECT_EQ(brain->get_component<AppOpenAdController>()->_adUnitId, "tst-app-open");
}

// The id sets in use and the number of payments expected after a completed secondary rewarded
// advert.
struct SecondaryRewardCase {
  bool test_ads;
  bool same_placement;  // test and release sets share the rewarded placement id
  int paid;
};

class SecondaryReward : public AdsBrainTest, public ::testing::WithParamInterface<SecondaryRewardCase> {};

// Payment hangs on the placement id, not on the test switch: the completed placement must equal
// the release set's Sec_RAD_ID. Test adverts with their own id play to the end and pay 0; give
// both sets the same id and they pay 1.
TEST_P(SecondaryReward, PaysOnlyForTheReleasePlacement) {
  const SecondaryRewardCase& c = GetParam();
  settings.TestAds = c.test_ads;
  if (c.same_placement) settings.test.ids.Sec_RAD_ID = settings.release.ids.Sec_RAD_ID;
  // Leaves the primary SDK without a rewarded advert, so that the show goes to the secondary
  // placement.
  policy.set_primary_fill(AdFormat::Rewarded, AdFill::NoFill);
  boot();
  int paid = 0;
  brain->Show_RAD([&] { ++paid; });
  run(6);
  EXPECT_EQ(shown(ShownFormat::SecondaryRewarded), 1);
  EXPECT_EQ(log_count("Pelko Ads Rewarded Ad Completed"), 1);
  EXPECT_EQ(paid, c.paid);
  // "Ad_completed" goes with the payment, while the line checked above appears for any completed
  // rewarded placement, paid or not.
  EXPECT_EQ(log_count("Ad_completed"), c.paid);
}

INSTANTIATE_TEST_SUITE_P(IdSets, SecondaryReward,
                         ::testing::Values(SecondaryRewardCase{false, false, 1},
                                           SecondaryRewardCase{true, false, 0},
                                           SecondaryRewardCase{true, true, 1}),
                         [](const auto& info) {
                           return std::string(info.param.test_ads ? "TestAds" : "ReleaseAds") +
                                  (info.param.same_placement ? "SamePlacement" : "OwnPlacement");
                         });

class ViewerWithoutReward : public AdsBrainTest, public ::testing::WithParamInterface<stv::ViewerAction> {};

// Runs the same viewer behaviour through both SDKs in turn; one counter serves both, so a payment
// from either fails the test.
TEST_P(ViewerWithoutReward, SkippedOrFailedAdvertsPayNothing) {
  policy.set_viewer(GetParam());
  boot();
  int paid = 0;
  brain->Show_RAD([&] { ++paid; });  // the primary advert
  run(6);
  policy.set_primary_fill(AdFormat::Rewarded, AdFill::NoFill);
  // This load is refused and leaves no primary advert held, which forces the second show onto the
  // secondary placement.
  brain->Load_RAD_Ad();
  frames(1);
  brain->Show_RAD([&] { ++paid; });  // the secondary placement
  run(6);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(log_count("Pelko Ads Rewarded Ad Completed"), 0);
}

// Skip opens the advert but leaves before the reward; FailToOpen never gets it on screen.
INSTANTIATE_TEST_SUITE_P(Viewer, ViewerWithoutReward,
                         ::testing::Values(stv::ViewerAction::Skip, stv::ViewerAction::FailToOpen));

}  // namespace
