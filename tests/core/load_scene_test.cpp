#include "core/load_scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_ads.hpp"
#include "game_state.hpp"
#include "platform/engine/scenes.hpp"

namespace {

using Calls = std::vector<FakeAds::Call>;

struct Layout {
  float wait = 5.0f;
  bool bar = true;
  bool text = true;
  bool facade = true;
  bool main_menu = false;
  double load_seconds = 1.0;
};

// What the loading screen showed at the end of one frame.
struct Step {
  long frame;
  std::string text;
  float fill;
};

// Scene "From" holds an inactive loading screen; "To" is the target. The facade's object survives
// scene loads, as the ad manager's does, and its `Loading` object shows each interstitial request.
struct Loading : GameState {
  explicit Loading(Layout l) : layout(l) {
    engine.scenes().register_scene({"From", 0, [this](stv::Engine& e) { build_from(e); }});
    engine.scenes().register_scene({"To", 1, [](stv::Engine& e) { e.create_object("ToRoot"); }});
    engine.scenes().set_scene_load_time(layout.load_seconds);
    engine.scenes().load_scene("From");
  }

  void build_from(stv::Engine& e) {
    if (layout.facade && !ads) {
      stv::SceneObject& o = e.create_object("AdsManager");
      stv::SceneObject& probe = e.create_object("Loading", &o);
      probe.set_active(false);
      ads = o.add_component<FakeAds>();
      ads->Loading = probe;
      e.dont_destroy_on_load(o);
    }
    stv::SceneObject& screen_object = e.create_object("LoadingScreen");
    screen_object.set_active(false);
    screen = screen_object.add_component<LoadScene>();
    screen->waitTime = layout.wait;
    screen->MainMenu = layout.main_menu;
    if (layout.bar) {
      bar = e.create_object("FillImage", &screen_object).add_component<stv::Image>();
      screen->FillImage = bar;
    }
    if (layout.text) {
      text = e.create_object("ProgressText", &screen_object).add_component<stv::Text>();
      screen->ProgressText = text;
    }
  }

  void request(const std::string& target) {
    LoadScene::SceneName() = target;
    screen->object().set_active(true);
  }

  // Runs frames (the listed ones, then `then_dt`) until the scene changes; returns the frame of the
  // change, or 0 if it did not change within max_frames.
  long run(const std::vector<float>& dts, float then_dt, int max_frames = 600) {
    for (int i = 0; i < max_frames; ++i) {
      const size_t k = static_cast<size_t>(i);
      engine.frame(k < dts.size() ? dts[k] : then_dt);
      const long f = engine.time().frame_count;
      if (ads && ads->Loading->active_self()) {
        interstitials.push_back(f);
        ads->Loading->set_active(false);
      }
      if (engine.scenes().active_scene_name() != "From") return f;
      steps.push_back({f, text ? text->text : "", bar ? bar->fill_amount() : -1.0f});
    }
    return 0;
  }
  long run(float dt) { return run({}, dt); }

  const Step& step(long frame) const {
    for (const Step& s : steps)
      if (s.frame == frame) return s;
    static const Step none{-1, "", -1};
    return none;
  }
  Calls ad_calls() const { return ads ? ads->calls : Calls{}; }

  Layout layout;
  stv::Ref<LoadScene> screen;
  stv::Ref<FakeAds> ads;
  stv::Ref<stv::Image> bar;
  stv::Ref<stv::Text> text;
  std::vector<Step> steps;
  std::vector<long> interstitials;
};

TEST(LoadSceneTiming, SwitchesAfterTheWaitOrTheLoadWhicheverEndsLater) {
  struct Case {
    const char* name;
    float wait;
    double load_seconds;
    long change_frame;  // frames of 0.25 s; the first one runs start and counts
  };
  const Case cases[] = {
      {"wait 5, load 1", 5.0f, 1.0, 20},
      {"wait 2, load 1", 2.0f, 1.0, 8},
      // The load reaches 0.9 at the end of frame 32, after the screen looked in that frame.
      {"wait 5, load 8", 5.0f, 8.0, 33},
      {"wait 0, load 1", 0.0f, 1.0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loading l({.wait = c.wait, .load_seconds = c.load_seconds});
    l.request("To");
    EXPECT_EQ(l.run(0.25f), c.change_frame);
    EXPECT_EQ(l.engine.scenes().active_scene_name(), "To");
    EXPECT_FALSE(l.screen);  // destroyed with the old scene
    EXPECT_EQ(l.error_lines(), 0);
  }
}

TEST(LoadSceneTiming, SixtyFramesASecondSwitchAtFiveSecondsOfGameTime) {
  Loading l({.main_menu = true});
  l.request("To");
  const double started = l.engine.time().time;
  ASSERT_GT(l.run(1.0f / 60.0f), 0);
  EXPECT_NEAR(l.engine.time().time - started, 5.0, 1.5 / 60.0);

  // The percentage passed 50, and the one interstitial came while it read 50 to 55.
  ASSERT_EQ(l.interstitials.size(), 1u);
  const int shown = std::stoi(l.step(l.interstitials[0]).text);
  EXPECT_GE(shown, 50);
  EXPECT_LE(shown, 55);
}

// Frames of a quarter second from the first, unless a case lists others first.
TEST(LoadSceneHalfWay, InterstitialOnlyInAFrameThatLandsBetweenFiftyAndFiftyFivePercent) {
  struct Case {
    const char* name;
    std::vector<float> first;
    bool main_menu;
    std::vector<long> interstitials;
  };
  const std::vector<float> to_48_75{0.1875f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
  auto then = [&](float dt) {
    auto v = to_48_75;
    v.push_back(dt);
    return v;
  };
  const Case cases[] = {
      {"lands on 50%", {}, true, {10}},
      {"48.75% to 53.75%", then(0.25f), true, {11}},
      {"48.75% to 55.35%: skipped", then(0.33f), true, {}},
      // 2.75 / 5 is 0.55f, a little above 0.55 in double precision.
      {"48.75% to exactly 55% in float: skipped", then(0.3125f), true, {}},
      {"not the main menu's screen", {}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loading l({.main_menu = c.main_menu});
    l.request("To");
    const long change = l.run(c.first, 0.25f);
    EXPECT_EQ(l.interstitials, c.interstitials);
    EXPECT_GT(change, 0);
    EXPECT_GE(l.engine.time().time, 5.0);  // the scene still changes after the wait
  }
}

// The whole conversation with the facade, by frame: banners at the start; the half-way request,
// which takes its frame alone; the ready step only from the following frames.
TEST(LoadSceneHalfWay, ActivationIsTestedFromTheFrameAfterTheHalfWayStep) {
  Loading l({.main_menu = true});
  l.request("To");
  ASSERT_EQ(l.run(0.25f), 20);
  EXPECT_EQ(l.interstitials, (std::vector<long>{10}));
  EXPECT_EQ(l.ad_calls(),
            (Calls{{1, "Show_MB_Ad"}, {1, "SB_Hide_Left"}, {20, "Hide_MB"}, {20, "Show_SB_LeftAd"}}));
  EXPECT_EQ(l.step(10).text, "50%");
}

TEST(LoadSceneHalfWay, OnetimeIsSetByTheStepEvenWithoutAnInterstitial) {
  Loading l({.main_menu = false});
  l.request("To");
  l.run({}, 0.25f, 9);  // 45%
  EXPECT_FALSE(l.screen->Onetime);
  l.engine.frame(0.25f);  // 50%
  EXPECT_TRUE(l.screen->Onetime);
  l.run({}, 0.25f, 9);  // up to 95%
  EXPECT_TRUE(l.screen->Onetime);
}

TEST(LoadSceneTimeScale, LoadingRunsAtFullSpeedEvenFromAPausedGame) {
  for (float scale : {0.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    Loading l({});
    l.engine.set_time_scale(scale);
    l.request("To");
    l.engine.frame(0.25f);  // this frame's time was already scaled when start ran
    EXPECT_EQ(l.engine.time().time_scale, 1.0f);
    EXPECT_EQ(l.run(0.25f), 21);
  }
}

TEST(LoadSceneDisplays, MissingBarOrTextIsSkipped) {
  struct Case {
    bool bar, text, facade;
  };
  const Case cases[] = {{false, false, true}, {true, false, true}, {false, true, true}, {true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "bar " << c.bar << " text " << c.text << " facade " << c.facade);
    Loading l({.bar = c.bar, .text = c.text, .facade = c.facade, .main_menu = true});
    l.request("To");
    EXPECT_EQ(l.run(0.25f), 20);
    EXPECT_EQ(l.step(10).fill, c.bar ? 0.5f : -1.0f);
    EXPECT_EQ(l.step(10).text, c.text ? "50%" : "");
    EXPECT_EQ(l.error_lines(), 0);
  }
}

TEST(LoadSceneDisplays, PercentIsRoundedToAWholeNumber) {
  struct Case {
    float wait, dt;
    const char* text;
    float fill;
  };
  const Case cases[] = {
      {5.0f, 0.25f, "5%", 0.05f},
      {2.0f, 0.25f, "13%", 0.125f},       // 12.5 rounds up
      {8.0f, 0.3125f, "4%", 0.0390625f},  // 3.90625
      {0.25f, 0.3125f, "100%", 1.0f},     // clamped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Loading l({.wait = c.wait, .load_seconds = 100.0});
    l.request("To");
    l.run({c.dt}, c.dt, 1);
    EXPECT_EQ(l.step(1).text, c.text);
    EXPECT_FLOAT_EQ(l.step(1).fill, c.fill);
  }
}

TEST(LoadSceneTargets, UnknownSceneIsReportedAndTheGameStays) {
  Loading l({});
  l.request("Nowhere");
  EXPECT_EQ(l.run(0.25f), 0);  // 600 frames, 150 s
  EXPECT_EQ(l.engine.scenes().active_scene_name(), "From");
  EXPECT_EQ(l.engine.log().count("Scene 'Nowhere' cannot be loaded: it is not a registered scene"), 1);
  EXPECT_EQ(l.error_lines(), 1);
}

TEST(LoadSceneTargets, TheActiveSceneReloadsAndTheNameIsKeptPerGameState) {
  {
    Loading l({});
    l.request("From");
    EXPECT_EQ(l.run({}, 0.25f, 30), 0);  // still "From", but rebuilt
    EXPECT_EQ(l.engine.scenes().scene_history(), (std::vector<std::string>{"From", "From"}));
    EXPECT_EQ(LoadScene::SceneName(), "From");  // kept across the scene load
  }
  Loading fresh({});
  EXPECT_EQ(LoadScene::SceneName(), "");
}

}  // namespace
