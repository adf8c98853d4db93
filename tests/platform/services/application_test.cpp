/*
 * Exercises the application service on a live engine: which addresses it accepts, what opening one
 * records and launches, and which events reach components. A listener component writes the pause,
 * resume and quit hooks it receives into the fixture's journal, which the event tests compare with
 * the expected order. The last test mixes background and advert cover in several orders and also
 * reads whether the engine holds the game.
 */
#include "platform/services/application.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.hpp"

using stv::Application;

namespace {

// Journals the application events every enabled component hears.
class AppEvents : public stv::Component {
 public:
  // Must point at a journal before the first event arrives, since the hooks write straight through
  // it.
  std::vector<std::string>* seen = nullptr;
  void on_application_pause(bool paused) override { seen->push_back(paused ? "pause" : "resume"); }
  void on_application_quit() override { seen->push_back("quit"); }
};

class ApplicationTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the engine and the journal declared below already
  // exist here.
  ApplicationTest() { engine.create_object("listener").add_component<AppEvents>().seen = &seen; }

  stv::Engine engine;
  Application& app = engine.service<Application>();
  std::vector<std::string> seen;
};

TEST(ApplicationUrl, OnlyPlainWebAndStoreAddressesAreSafe) {
  struct Case {
    std::string url;
    bool safe;
  } cases[] = {
      {"https://play.google.com/store/apps/details?id=com.x", true},
      {"http://example.com", true},
      {"market://details?id=com.x", true},
      {"https://x.org/a%20b", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"http://a b", false},
      {"https://x\n", false},
      {"https://x\t", false},
      {"https://x\x7f", false},
      {std::string("https://x\0y", 11), false},
      {"https://caf\xc3\xa9.fr", false},
      {"https://x\xc2\xa0y", false},  // a no-break space
      {"HTTPS://x.org", false},
      {"https:/x.org", false},
      {"ftp://x.org", false},
      {"intent://scan#Intent;end", false},
      {"https://", false},
      {"market://", false},
      {" https://x.org", false},
      {"xdg-open https://x.org", false},
      {"", false},
      {"https://x.org/" + std::string(2048 - 14, 'a'), true},
      {"https://x.org/" + std::string(2048 - 13, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Application::is_safe_url(c.url), c.safe) << c.url.substr(0, 40);
}

// The first address is opened before a launcher is set: it is accepted and recorded but not
// launched. The two refusals join neither list and account for both log lines, so accepting an
// address logs nothing.
TEST_F(ApplicationTest, OpenUrlRecordsAndLaunchesAcceptedAddressesAndRefusesOthersWithAnError) {
  std::vector<std::string> launched;
  EXPECT_TRUE(app.open_url("market://details?id=com.x"));
  app.set_launcher([&](const std::string& url) { launched.push_back(url); });
  EXPECT_TRUE(app.open_url("https://x.org"));
  EXPECT_FALSE(app.open_url("file:///etc/passwd"));
  EXPECT_FALSE(app.open_url("https://x.org; rm -rf ~"));

  EXPECT_EQ(app.opened_urls(), (std::vector<std::string>{"market://details?id=com.x", "https://x.org"}));
  EXPECT_EQ(launched, (std::vector<std::string>{"https://x.org"}));
  ASSERT_EQ(engine.log().lines().size(), 2u);
  EXPECT_EQ(engine.log().lines()[0].level, stv::LogLevel::Error);
  EXPECT_NE(engine.log().lines()[0].text.find("\"file:///etc/passwd\""), std::string::npos);
  EXPECT_NE(engine.log().lines()[1].text.find("rm -rf"), std::string::npos);
}

TEST_F(ApplicationTest, DesktopOpenerRefusesUnsafeAddressesBeforeStartingAnything) {
  Application::launch_with_desktop_opener("javascript:alert(1)");
  EXPECT_EQ(engine.log().count("desktop opener refused the address \"javascript:alert(1)\""), 1);
}

// Six calls leave three journal entries: coming to the front while already there, a second move to
// the background and a second quit add nothing.
TEST_F(ApplicationTest, PauseEventsOnlyOnAChangeAndQuitOnce) {
  app.set_in_background(false);
  app.set_in_background(true);
  app.set_in_background(true);
  EXPECT_TRUE(app.paused());
  app.set_in_background(false);
  app.quit();
  app.quit();
  EXPECT_TRUE(app.quit_requested());
  EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume", "quit"}));
}

// The background and an advert's cover are two states: each coming back lifts only its own part. The
// game waits while either holds; the hooks hear the cover as a pause on android only.
TEST_F(ApplicationTest, BackgroundAndAdvertCoverAreSeparateStates) {
  enum Step { ToBackground, ToFront, Covered, Uncovered };
  struct Case {
    const char* name;
    stv::Platform platform;
    std::vector<Step> steps;
    std::vector<std::string> heard;
    std::vector<bool> waits;  // after each step
  } cases[] = {
      {"a resume under an advert keeps the game covered",
       stv::Platform::Android,
       {Covered, ToBackground, ToFront, Uncovered},
       {"pause", "resume"},
       {true, true, true, false}},
      {"the advert closing in the background keeps the game paused",
       stv::Platform::Android,
       {Covered, ToBackground, Uncovered, ToFront},
       {"pause", "resume"},
       {true, true, true, false}},
      {"an advert alone on android is a pause",
       stv::Platform::Android,
       {Covered, Uncovered},
       {"pause", "resume"},
       {true, false}},
      {"an advert on the desktop holds the game without a pause",
       stv::Platform::Desktop,
       {Covered, Uncovered},
       {},
       {true, false}},
      {"the desktop's background under an advert",
       stv::Platform::Desktop,
       {Covered, ToBackground, Uncovered, ToFront},
       {"pause", "resume"},
       {true, true, true, false}},
  };
  // The cases share one application, so the journal is cleared and each sequence has to end with
  // both states lifted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    app.set_platform(c.platform);
    std::vector<bool> waits;
    for (Step step : c.steps) {
      if (step == ToBackground || step == ToFront) app.set_in_background(step == ToBackground);
      if (step == Covered || step == Uncovered) app.set_covered_by_advert(step == Covered);
      // Read with no frame run in between, so the answer must change at once. In the first case it
      // is still true after ToFront, because the advert remains.
      waits.push_back(engine.game_waiting());
    }
    // Compared after the whole sequence, so this fixes the order and number of events, not the
    // step that raised them.
    EXPECT_EQ(seen, c.heard);
    EXPECT_EQ(waits, c.waits);
    EXPECT_FALSE(app.paused());
  }
}

}  // namespace
