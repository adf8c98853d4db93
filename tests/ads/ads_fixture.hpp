// A fresh game state with the ad objects built from test ids, and helpers to run real time.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_brain.hpp"
#include "ads/ads_types.hpp"
#include "ads/app_open_ad_controller.hpp"
#include "ads/loading_ads.hpp"
#include "platform/sdk/shown_ads.hpp"
#include "platform/sim/ads_policy.hpp"
#include "platform/sim/primary_ads.hpp"
#include "platform/ui/ui_types.hpp"
#include "scenes/ad_objects.hpp"
#include "support/engine_fixture.hpp"

// Puts the prefix on the front of each id, so a logged or recorded id tells which set it came
// from: test_id_set("rel").Sec_IAD_ID is "rel-sec-inter". There are three left banners, two right
// ones and a single medium one.
inline IDS test_id_set(const std::string& prefix) {
  IDS ids;
  ids.APP_ID = prefix + "-app";
  ids.IAD_ID = prefix + "-inter";
  ids.IRAD_ID = prefix + "-rinter";
  ids.RAD_ID = prefix + "-rewarded";
  ids.SB_Left_ID = {prefix + "-left-0", prefix + "-left-1", prefix + "-left-2"};
  ids.SB_RIGHT_ID = {prefix + "-right-0", prefix + "-right-1"};
  ids.MB_ID = {prefix + "-medium-0"};
  ids.Sec_ID = prefix + "-game";
  ids.Sec_IAD_ID = prefix + "-sec-inter";
  ids.Sec_RAD_ID = prefix + "-sec-rewarded";
  return ids;
}

// The engine lives in the EngineFixture base, which is constructed before the members, so policy
// can bind to its service at once. A test changes policy first and calls build() or boot()
// afterwards when the fill has to apply to the first loads. Until then brain is null.
class AdsTest : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  AdObjectSettings settings;
  stv::AdsPolicy& policy = engine.service<stv::AdsPolicy>();
  AdsBrain* brain = nullptr;

  AdsTest() : EngineFixture(0.1f) {
    register_ads_types();
    stv::register_ui_types();
    settings.release = {test_id_set("rel"), "rel-app-open"};
    settings.test = {test_id_set("tst"), "tst-app-open"};
    settings.versionCheckConfigKey = "check";
    settings.liveVersionKey = "live";
    settings.gameLink = "market://details?id=test.game";
  }

  void build() {
    build_ad_objects(engine, settings);
    brain = engine.find_object_of_type<AdsBrain>(true);
  }
  // Builds, then runs the frames in which both SDKs initialise and every advert loads.
  void boot() {
    build();
    frames(3);
  }

  int shown(stv::ShownFormat format) { return engine.service<stv::ShownAds>().count(format); }
  // Dereferences brain and its Loading object, so it needs build() first.
  LoadingAds& loading_screen() { return *brain->Loading->get_component<LoadingAds>(); }
};
