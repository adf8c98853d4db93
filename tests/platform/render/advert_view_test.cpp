#include "platform/render/advert_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/overlay_view.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/ad_screen.hpp"
#include "platform/sim/ads_policy.hpp"
#include "platform/sim/primary_ads.hpp"
#include "platform/sim/secondary_ads.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/ui_types.hpp"
#include "support/engine_fixture.hpp"

using stv::Vec2;

namespace {

class AdvertViewTest : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  AdvertViewTest() : EngineFixture(0.1f) {
    stv::register_ui_types();
    policy.set_watch_seconds(2);
    list.screen = screen;
  }

  // Clears the list first so it holds the items of this moment alone, and returns a copy that a
  // later call does not disturb.
  std::vector<stv::Item2> collect() {
    list.overlay.clear();
    stv::collect_overlay(engine, list);
    return list.overlay;
  }
  // Whether some item shows text containing `text`.
  bool shows(const std::string& text) {
    for (const stv::Item2& item : collect())
      if (item.text.find(text) != std::string::npos) return true;
    return false;
  }
  // The centre of the button as AdScreen itself places it, so the tests hold no coordinates of
  // their own.
  Vec2 close_point() const {
    const stv::ScreenRect r = stv::AdScreen::close_button(screen);
    return (r.min + r.max) * 0.5f;
  }
  // The frame after the tap lets the engine act on it before the caller looks at the results.
  void tap(Vec2 at) {
    pointer.tap_at(at, screen);
    frames(1);
  }

  const Vec2 screen{1280, 720};
  // These references start from `engine`, which the base class has already built. They are the
  // engine's own services, so a policy set here is the one in force for the adverts.
  stv::AdsPolicy& policy = engine.service<stv::AdsPolicy>();
  stv::Pointer& pointer = engine.service<stv::Pointer>();
  stv::DrawList list;
  std::vector<std::string> events;
};

TEST_F(AdvertViewTest, AFullScreenAdvertWaitsForItsCloseButtonAfterTheWatchLengthAndATapThereClosesIt) {
  // A button under the advert, right where its close button will be.
  stv::SceneObject& canvas = engine.create_object("Canvas");
  canvas.add_component<stv::Canvas>();
  stv::SceneObject& under = engine.create_object("Under", &canvas);
  under.add_component<stv::RectLayout>().fill_parent = true;
  under.add_component<stv::Button>().on_click.add_listener(
      [&](const stv::Value&) { events.push_back("under"); });

  policy.set_viewer_closes(true);
  auto& sdk = engine.service<stv::SimulatedPrimaryAds>();
  std::shared_ptr<stv::RewardedAd> ad;
  sdk.load_rewarded("stv-unit-7", {},
                    [&](std::shared_ptr<stv::RewardedAd> a, std::optional<stv::AdError>) { ad = a; });
  frames(1);
  ASSERT_TRUE(ad);
  ad->on_full_screen_closed = [&] { events.push_back("closed"); };
  ad->show([&](const stv::Reward&) { events.push_back("reward"); });
  frames(1);
  EXPECT_TRUE(shows("Simulated advert"));
  EXPECT_TRUE(shows("Format: rewarded   Placement: stv-unit-7"));
  EXPECT_TRUE(shows("Close in 2"));
  EXPECT_EQ(stv::ui_object_at(engine, close_point(), screen), nullptr) << "the advert lies over the canvas";
  tap(close_point());
  EXPECT_TRUE(events.empty()) << "no close before the watch length, and nothing beneath hears the tap";

  run(2.1);
  EXPECT_TRUE(events.empty()) << "the watched advert waits for the viewer";
  EXPECT_TRUE(shows("Close"));
  EXPECT_FALSE(shows("Close in"));
  EXPECT_TRUE(engine.service<stv::Application>().paused()) << "still covering the game";
  tap({10, 10});
  EXPECT_TRUE(events.empty()) << "a tap beside the close button closes nothing";

  tap(close_point());
  EXPECT_EQ(events, (std::vector<std::string>{"reward", "closed"})) << "as the advert's own close runs them";
  EXPECT_FALSE(engine.service<stv::Application>().paused());
  EXPECT_FALSE(shows("Simulated advert"));
  EXPECT_EQ(stv::ui_object_at(engine, close_point(), screen), &under);
}

TEST_F(AdvertViewTest, WithoutTheViewerTheAdvertsOfBothSdksCloseByThemselvesAndTheSecondaryWaitsToo) {
  auto& secondary = engine.service<stv::SimulatedSecondaryAds>();
  secondary.configure_placement("inter", stv::PlacementKind::Interstitial);
  stv::SecondaryListener listener;
  listener.on_show_complete = [&](const std::string& p, stv::ShowCompletion) {
    events.push_back(p + " done");
  };
  secondary.initialize("game", true, listener);
  frames(1);
  secondary.load("inter", listener);
  frames(1);

  secondary.show("inter", listener);
  frames(1);
  EXPECT_TRUE(shows("Format: secondary-interstitial   Placement: inter"));
  run(2.1);
  EXPECT_EQ(events, (std::vector<std::string>{"inter done"})) << "closed by itself, as headless runs need";
  EXPECT_FALSE(shows("Simulated advert"));

  policy.set_viewer_closes(true);
  secondary.load("inter", listener);
  frames(1);
  secondary.show("inter", listener);
  run(2.5);
  EXPECT_EQ(events.size(), 1u);
  ASSERT_EQ(engine.service<stv::AdScreen>().showing().size(), 1u);
  tap(close_point());
  EXPECT_EQ(events, (std::vector<std::string>{"inter done", "inter done"}));
  EXPECT_TRUE(engine.service<stv::AdScreen>().showing().empty());
}

TEST_F(AdvertViewTest, LoadedVisibleBannersAreStripsAtTheirCorners) {
  auto& sdk = engine.service<stv::SimulatedPrimaryAds>();
  auto small = sdk.create_banner("left-banner", stv::BannerSize::Banner, stv::AdCorner::BottomLeft);
  auto medium = sdk.create_banner("medium", stv::BannerSize::MediumRectangle, stv::AdCorner::TopRight);
  EXPECT_TRUE(collect().empty()) << "not loaded yet";
  small->load({});
  medium->load({});
  frames(1);
  auto items = collect();
  ASSERT_EQ(items.size(), 2u);
  // 640 x 100 and 600 x 500 reference pixels at 2/3 scale.
  EXPECT_EQ(items[0].min, (Vec2{0, 0}));
  EXPECT_NEAR(items[0].max.x, 426.67f, 0.01f);
  EXPECT_NEAR(items[0].max.y, 66.67f, 0.01f);
  EXPECT_EQ(items[0].text, "Simulated banner advert: left-banner");
  EXPECT_EQ(items[1].max, screen);
  EXPECT_NEAR(items[1].min.x, 1280 - 400, 0.01f);
  EXPECT_EQ(items[1].text, "Simulated medium banner advert: medium");
  medium->hide();
  small->set_position(stv::AdCorner::Top);
  items = collect();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NEAR(items[0].min.x, (1280 - 426.67f) / 2, 0.01f);
  EXPECT_NEAR(items[0].max.y, 720, 0.01f);
}

}  // namespace
