// The app-open advert on resume, its 4-hour freshness and its reloads.
#include "ads_fixture.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/clock.hpp"
#include "platform/sim/primary_ads.hpp"

namespace {

using stv::ShownFormat;

class AppOpenTest : public AdsTest {
 protected:
  AppOpenAdController* controller() { return AppOpenAdController::Instance.get(); }
  // One frame passes in the background but none after the return, so a check made right after this
  // call sees what the resume did by itself.
  void background_and_back() {
    auto& app = engine.service<stv::Application>();
    app.set_in_background(true);
    frames(1);
    app.set_in_background(false);
  }
  // Counts load requests since the engine was created, so the load made during boot is included.
  int app_open_loads() {
    int n = 0;
    for (const auto& r : engine.service<stv::SimulatedPrimaryAds>().load_requests())
      n += r.format == stv::AdFormat::AppOpen;
    return n;
  }
};

TEST_F(AppOpenTest, ShownOnResumeWhenLoadedAndFresh) {
  boot();
  ASSERT_TRUE(controller());
  EXPECT_EQ(controller()->handler.get(), brain);
  EXPECT_TRUE(controller()->IsAdAvailable());
  // A small banner has to be up first, or hiding and restoring it could not be seen.
  brain->Show_SB_LeftAd();
  const size_t mark = log_mark();
  background_and_back();
  EXPECT_EQ(shown(ShownFormat::AppOpen), 1);
  EXPECT_FALSE(brain->Left_SB_View->visible()) << "the small banners hide under it";
  run(6);
  EXPECT_TRUE(brain->Left_SB_View->visible()) << "and come back after it";
  std::vector<std::string> lines = lines_since(mark);
  // Eleven fixed lines and a final one whose end is the response text. That last line is matched
  // by its prefix alone and then popped, so the rest can be compared exactly.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines.back().rfind("App open ad loaded with response : ", 0), 0u) << lines.back();
  lines.pop_back();
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Hide Left banner.", "Hide  Right banner view.", "Showing app open ad.",
                       "App open ad full screen content opened.", "App open ad recorded an impression.",
                       "App open ad paid 1500 USD.", "Loading the app open ad.", "Hide Left banner.",
                       "Hide  Right banner view.", "Showing  Right banner view.",
                       "App open ad full screen content closed."}));
  // Its own close brought the game back without a second app-open advert.
  EXPECT_EQ(shown(ShownFormat::AppOpen), 1);
  // The six seconds above covered the close and the reload, so a fresh advert is ready for this
  // resume.
  background_and_back();
  EXPECT_EQ(shown(ShownFormat::AppOpen), 2);
}

// AdShowing is raised by the request for the rewarded advert and makes the resume at its close
// pass without an app-open advert. It is down again afterwards, so the next ordinary resume shows
// one.
TEST_F(AppOpenTest, NotAfterTheGamesOwnFullScreenAdvert) {
  boot();
  brain->Show_RAD(nullptr);
  EXPECT_TRUE(controller()->AdShowing);
  run(6);  // the advert covered the game, which comes back as it closes
  EXPECT_FALSE(controller()->AdShowing);
  EXPECT_EQ(shown(ShownFormat::AppOpen), 0);
  background_and_back();
  EXPECT_EQ(shown(ShownFormat::AppOpen), 1);
}

// Only the app-open format gets a fill, so Show_iAd has nothing to show and no advert closes. The
// skip is therefore still pending at the first resume, which uses it up, and the second resume
// shows the advert.
TEST_F(AppOpenTest, ARequestThatShowedNothingStillSkipsTheNextResume) {
  policy.set_primary_fill(stv::AdFill::NoFill);
  policy.set_secondary_fill(stv::AdFill::NoFill);
  policy.set_primary_fill(stv::AdFormat::AppOpen, stv::AdFill::Fill);
  boot();
  brain->Show_iAd();
  run(1);
  background_and_back();
  EXPECT_EQ(shown(ShownFormat::AppOpen), 0);
  background_and_back();
  EXPECT_EQ(shown(ShownFormat::AppOpen), 1);
}

TEST_F(AppOpenTest, NotAfterFourHours) {
  boot();
  // 4 * 3600 - 10 is 14390 s. The advert loaded a few frames earlier, during boot, and is still
  // inside the limit. Ten more seconds bring its age to four hours or slightly over, and it no
  // longer counts as available.
  engine.service<stv::SimulatedClock>().advance(4 * 3600 - 10);
  EXPECT_TRUE(controller()->IsAdAvailable());
  engine.service<stv::SimulatedClock>().advance(10);
  EXPECT_FALSE(controller()->IsAdAvailable());
  background_and_back();
  EXPECT_EQ(shown(ShownFormat::AppOpen), 0);
  // The stale advert is turned down before the show is even announced in the log.
  EXPECT_EQ(log_count("Showing app open ad."), 0);
}

TEST_F(AppOpenTest, PauseAloneDoesNothing) {
  boot();
  // The game stays in the background here, because the advert belongs to the return and not to the
  // pause.
  engine.service<stv::Application>().set_in_background(true);
  frames(1);
  EXPECT_EQ(shown(ShownFormat::AppOpen), 0);
}

TEST_F(AppOpenTest, ReloadedAfterCloseAndAfterAFailedShow) {
  boot();
  EXPECT_EQ(app_open_loads(), 1);
  background_and_back();
  run(6);
  EXPECT_EQ(app_open_loads(), 2);
  // Set only now, so the first advert opens and closes normally and the second one fails. The load
  // count goes 1 after boot, 2 after the close and 3 after the failed show.
  policy.set_viewer(stv::ViewerAction::FailToOpen);
  background_and_back();
  frames(1);
  EXPECT_EQ(log_count("App open ad failed to open full screen content with error : "), 1);
  EXPECT_EQ(app_open_loads(), 3);
  // The replacement needs a frame to arrive before it counts as available.
  frames(1);
  EXPECT_TRUE(controller()->IsAdAvailable());
}

// Calls the show directly, without a resume, to reach the branch that logs an error when nothing
// is loaded.
TEST_F(AppOpenTest, ShowWithoutAnAdvert) {
  policy.set_primary_fill(stv::AdFormat::AppOpen, stv::AdFill::NoFill);
  boot();
  controller()->ShowAppOpenAd();
  EXPECT_EQ(engine.log().lines().back().text, "App open ad is not ready yet.");
  EXPECT_EQ(engine.log().lines().back().level, stv::LogLevel::Error);
}

}  // namespace
