/*
 * Covers the settings that decide how the simulated adverts behave: the values a new policy starts
 * with, the words its command line accepts, and the text names of formats, viewer actions and
 * placements. The policies live on the stack with no engine and no frames, so a failure here
 * points at the policy or the name parsing, not at an advert model that reads them.
 */
#include "platform/sim/ads_policy.hpp"

#include <gtest/gtest.h>

#include "platform/sdk/shown_ads.hpp"

namespace {

using stv::AdFill;
using stv::AdFormat;
using stv::PlacementKind;

TEST(AdsPolicy, FreshStateFillsEverything) {
  stv::AdsPolicy p;
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                     AdFormat::RewardedInterstitial, AdFormat::AppOpen})
    EXPECT_EQ(p.primary_fill(f, "any"), AdFill::Fill);
  EXPECT_EQ(p.secondary_fill(PlacementKind::Interstitial), AdFill::Fill);
  EXPECT_EQ(p.secondary_fill(PlacementKind::Rewarded), AdFill::Fill);
  EXPECT_EQ(p.viewer(), stv::ViewerAction::Complete);
  EXPECT_EQ(p.init_delay(), 0);
  EXPECT_FALSE(p.offline());
}

TEST(AdsPolicy, CommandLine) {
  struct Case {
    const char* text;
    bool accepted;
    AdFill fill;
    bool offline;
  };
  const Case cases[] = {{"fill", true, AdFill::Fill, false},   {"nofill", true, AdFill::NoFill, false},
                        {"offline", true, AdFill::Fill, true}, {"Fill", false, AdFill::Fill, false},
                        {"", false, AdFill::Fill, false},      {"no-fill", false, AdFill::Fill, false}};
  // A new policy for each row keeps one word's effect out of the next. A refused word such as
  // "Fill" must leave the starting state untouched, so matching is exact and case-sensitive.
  // "offline" sets its own flag while both fills stay at Fill.
  for (const Case& c : cases) {
    stv::AdsPolicy p;
    EXPECT_EQ(p.apply_command_line(c.text), c.accepted) << c.text;
    EXPECT_EQ(p.primary_fill(AdFormat::Rewarded, "u"), c.fill) << c.text;
    EXPECT_EQ(p.secondary_fill(PlacementKind::Rewarded), c.fill) << c.text;
    EXPECT_EQ(p.offline(), c.offline) << c.text;
  }
}

TEST(AdsPolicy, ScriptNames) {
  EXPECT_EQ(stv::parse_ad_format("rewarded-interstitial"), AdFormat::RewardedInterstitial);
  EXPECT_EQ(stv::parse_ad_format("app-open"), AdFormat::AppOpen);
  EXPECT_EQ(stv::parse_ad_format("banner"), AdFormat::Banner);
  // "all" names no single format, so parsing gives an empty result, not a default.
  EXPECT_FALSE(stv::parse_ad_format("all"));
  EXPECT_EQ(stv::parse_viewer_action("skip"), stv::ViewerAction::Skip);
  EXPECT_EQ(stv::parse_viewer_action("fail"), stv::ViewerAction::FailToOpen);
  EXPECT_FALSE(stv::parse_viewer_action("watch"));
  EXPECT_EQ(stv::parse_placement_kind("rewarded"), PlacementKind::Rewarded);
  EXPECT_FALSE(stv::parse_placement_kind("all"));
  // Each name must survive the trip to a format and back. The set differs from the one above:
  // "banner" is refused here.
  for (const char* name : {"interstitial", "rewarded", "rewarded-interstitial", "app-open",
                           "secondary-interstitial", "secondary-rewarded"}) {
    auto f = stv::parse_shown_format(name);
    ASSERT_TRUE(f) << name;
    EXPECT_STREQ(stv::shown_format_name(*f), name);
  }
  EXPECT_FALSE(stv::parse_shown_format("banner"));
}

}  // namespace
