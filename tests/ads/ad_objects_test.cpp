// The persistent objects the Splash scene builds from content.
#include "ads/gdpr_consent_message.hpp"
#include "ads/internet_checker.hpp"
#include "ads/version_manager.hpp"
#include "ads_fixture.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/os_bridge.hpp"
#include "platform/sim/secondary_ads.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/text.hpp"
#include "scenes/content_loader.hpp"
#include "support/shipped_content.hpp"

namespace {

using AdObjects = AdsTest;

// Checks the object graph in three stages: a single set of objects after two builds, the ids and
// links each one received, and the same set still alive after another scene has loaded.
TEST_F(AdObjects, BuiltOnceWiredAndSurvivingSceneLoads) {
  build();
  build_ad_objects(engine, settings);  // a second call adds nothing
  EXPECT_EQ(engine.find_objects_of_type<AdsBrain>(true).size(), 1u);
  EXPECT_EQ(engine.find_objects_of_type<VersionManager>(true).size(), 1u);
  EXPECT_EQ(engine.find_objects_of_type<InternetChecker>(true).size(), 1u);

  ASSERT_TRUE(brain);
  EXPECT_EQ(brain->object().name(), "AdsBrain");
  EXPECT_EQ(brain->Andriod_IDS.IAD_ID, "rel-inter");
  EXPECT_EQ(brain->Test_IDS.IAD_ID, "tst-inter");
  // Compares addresses, not contents: Brain_IDS must hand out the member set itself, so that a
  // later edit of Andriod_IDS is seen by whoever asks for the current ids.
  EXPECT_EQ(&brain->Brain_IDS(), &brain->Andriod_IDS);
  EXPECT_TRUE(brain->get_component<GDPRConsentMessage>());
  auto* app_open = brain->get_component<AppOpenAdController>();
  ASSERT_TRUE(app_open);
  EXPECT_EQ(app_open->_adUnitId, "rel-app-open");
  EXPECT_EQ(AppOpenAdController::Instance.get(), app_open);

  stv::SceneObject* loading = brain->Loading.get();
  ASSERT_TRUE(loading);
  EXPECT_EQ(loading->name(), "Loading");
  EXPECT_FALSE(loading->active_self());
  EXPECT_EQ(loading_screen().handler.get(), brain);
  ASSERT_TRUE(loading->find_child("LoadingText"));
  EXPECT_EQ(loading->find_child("LoadingText")->get_component<stv::Text>()->text, "Loading...");

  auto* check = engine.find_object_of_type<VersionManager>(true);
  EXPECT_EQ(check->versionCheckConfigKey, "check");
  EXPECT_EQ(check->liveVersionKey, "live");
  EXPECT_EQ(check->gameLink, "market://details?id=test.game");
  ASSERT_TRUE(check->updateDialogueBox);
  EXPECT_FALSE(check->updateDialogueBox->active_self());
  auto* watch = engine.find_object_of_type<InternetChecker>(true);
  ASSERT_TRUE(watch->noInternetPanel);
  EXPECT_EQ(watch->noInternetPanel->name(), "noInternetPanel");

  auto& secondary = engine.service<stv::SimulatedSecondaryAds>();
  // One id is taken from each set. The test placement must have its kind too, although the release
  // set is the one in use.
  EXPECT_EQ(secondary.placement_kind("rel-sec-rewarded"), stv::PlacementKind::Rewarded);
  EXPECT_EQ(secondary.placement_kind("tst-sec-inter"), stv::PlacementKind::Interstitial);

  // This scene creates nothing but NextRoot, so the objects counted after the load are survivors
  // and not fresh copies.
  engine.scenes().register_scene({"Next", 1, [](stv::Engine& e) { e.create_object("NextRoot"); }});
  frames(2);
  engine.scenes().load_scene("Next");
  frames(1);
  EXPECT_EQ(engine.find_objects_of_type<AdsBrain>(true).size(), 1u);
  EXPECT_EQ(engine.find_objects_of_type<VersionManager>(true).size(), 1u);
  EXPECT_EQ(engine.find_objects_of_type<InternetChecker>(true).size(), 1u);
  // The manager surviving is not enough; the screen it refers to has to outlive the scene change
  // as well.
  EXPECT_TRUE(brain->Loading);
}

// Taps the real buttons, found by child name, so renaming a button in the builder breaks this test
// as well as a lost connection does.
TEST_F(AdObjects, ButtonsReachTheirOperations) {
  engine.service<stv::Application>();
  build();
  frames(2);
  auto* check = engine.find_object_of_type<VersionManager>(true);
  // The dialogue is built inactive and has to be switched on before its button can be tapped; the
  // network panel below gets the same treatment.
  check->updateDialogueBox->set_active(true);
  auto& pointer = engine.service<stv::Pointer>();
  pointer.tap(*check->updateDialogueBox->find_child("applicationLinkBtn"));
  auto* watch = engine.find_object_of_type<InternetChecker>(true);
  watch->noInternetPanel->set_active(true);
  pointer.tap(*watch->noInternetPanel->find_child("OpenWifiSettingsBtn"));
  frames(2);
  // The whole list is compared, so a link opened twice, or one opened by the settings button,
  // fails too.
  EXPECT_EQ(engine.service<stv::Application>().opened_urls(),
            std::vector<std::string>{"market://details?id=test.game"});
  ASSERT_EQ(engine.service<stv::SimulatedOsBridge>().started_intents().size(), 1u);
}

// Expected values are read from the content itself, so changing an advert id there needs no change
// here. What is tested is the copying of fields, above all that release and test ids, or left and
// right ones, are not swapped.
TEST(AdObjectSettingsFromContent, TheBundledContentFillsBothIdSets) {
  const GameContent content = load_game_content(test_support::shipped_content_dir());
  const AdObjectSettings s = ad_object_settings(content);
  EXPECT_EQ(s.TestAds, content.ads.TestAds);
  EXPECT_EQ(s.release.ids.IAD_ID, content.ads.release.IAD_ID);
  EXPECT_EQ(s.release.ids.SB_RIGHT_ID, content.ads.release.SB_RIGHT_ID);
  EXPECT_EQ(s.release.ids.Sec_RAD_ID, content.ads.release.Sec_RAD_ID);
  EXPECT_EQ(s.test.ids.MB_ID, content.ads.test.MB_ID);
  EXPECT_EQ(s.test.app_open_unit_id, content.ads.test.appOpen);
  EXPECT_EQ(s.gameLink, content.app.gameLink);
  EXPECT_EQ(s.liveVersionKey, content.app.liveVersionKey);
  // The comparisons above would also hold if both sides were empty; this loop makes sure that the
  // ids are really filled in, for both sets.
  for (const IDS* ids : {&s.release.ids, &s.test.ids}) {
    EXPECT_FALSE(ids->IAD_ID.empty());
    EXPECT_FALSE(ids->SB_Left_ID.empty());
    EXPECT_FALSE(ids->Sec_ID.empty());
  }
}

}  // namespace
