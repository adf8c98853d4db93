/*
 * Creates the long-lived objects for adverts and online checks and fills in their components'
 * settings. ad_object_settings copies ids and keys out of the loaded content; build_ad_objects
 * registers the placements and then builds each missing group between begin_build and end_build.
 * Each builder hangs a screen or panel below its root, switches it off and hands it to the
 * component that uses it.
 */
#include "scenes/ad_objects.hpp"

#include "ads/ads_brain.hpp"
#include "ads/app_open_ad_controller.hpp"
#include "ads/gdpr_consent_message.hpp"
#include "ads/internet_checker.hpp"
#include "ads/loading_ads.hpp"
#include "ads/version_manager.hpp"
#include "platform/sdk/secondary_ads.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace {

stv::Text& label(stv::Engine& engine, std::string name, stv::SceneObject& parent, std::string text) {
  auto& t = engine.create_object(std::move(name), &parent).add_component<stv::Text>();
  t.text = std::move(text);
  return t;
}

stv::Button& button(stv::Engine& engine, std::string name, stv::SceneObject& parent, stv::Component& target,
                    std::string op, std::string caption) {
  stv::SceneObject& o = engine.create_object(std::move(name), &parent);
  auto& b = o.add_component<stv::Button>();
  // The click is stored as a target and an operation name. The compiler cannot check that text, so
  // renaming the operation on the target means changing the string passed in here too.
  b.on_click.add_persistent(stv::Ref<stv::Component>(target), std::move(op));
  label(engine, "Caption", o, std::move(caption));
  return b;
}

void build_ad_manager(stv::Engine& engine, const AdObjectSettings& s) {
  stv::SceneObject& root = engine.create_object("AdsBrain");
  auto& brain = root.add_component<AdsBrain>();
  brain.TestAds = s.TestAds;
  brain.Andriod_IDS = s.release.ids;
  brain.Test_IDS = s.test.ids;

  // The loading screen of ShowInt, inactive at rest.
  stv::SceneObject& loading = engine.create_object("Loading", &root);
  auto& screen = loading.add_component<LoadingAds>();
  screen.handler = stv::Ref<AdsPackageHandler>(brain);
  auto& backdrop = loading.add_component<stv::Image>();
  backdrop.sprite = "loading_backdrop";
  backdrop.color = stv::Color::black();
  label(engine, "LoadingText", loading, "Loading...");
  loading.set_active(false);
  brain.Loading = loading;

  auto& app_open = root.add_component<AppOpenAdController>();
  // The brain gets both id sets and the TestAds flag, but the app-open controller gets a single
  // unit, chosen here. Changing the brain's TestAds later does not change this id.
  app_open._adUnitId = s.TestAds ? s.test.app_open_unit_id : s.release.app_open_unit_id;
  app_open.handler = brain;
  root.add_component<GDPRConsentMessage>();
  engine.dont_destroy_on_load(root);
}

void build_version_manager(stv::Engine& engine, const AdObjectSettings& s) {
  stv::SceneObject& root = engine.create_object("VersionManager");
  auto& check = root.add_component<VersionManager>();
  check.versionCheckConfigKey = s.versionCheckConfigKey;
  check.liveVersionKey = s.liveVersionKey;
  check.gameLink = s.gameLink;

  stv::SceneObject& dialogue = engine.create_object("updateDialogueBox", &root);
  label(engine, "Message", dialogue, "A new version of the game is available.");
  // The button carries no link of its own: it calls applicationLink on check, the component that
  // was given gameLink above.
  button(engine, "applicationLinkBtn", dialogue, check, "applicationLink", "Update");
  dialogue.set_active(false);
  check.updateDialogueBox = dialogue;
  engine.dont_destroy_on_load(root);
}

void build_internet_checker(stv::Engine& engine) {
  stv::SceneObject& root = engine.create_object("InternetChecker");
  auto& watch = root.add_component<InternetChecker>();

  stv::SceneObject& panel = engine.create_object("noInternetPanel", &root);
  label(engine, "Message", panel, "No internet connection. Please check your connection.");
  button(engine, "OpenWifiSettingsBtn", panel, watch, "OpenWifiSettings", "Wi-Fi settings");
  panel.set_active(false);
  watch.noInternetPanel = panel;
  engine.dont_destroy_on_load(root);
}

AdIdSet id_set(const AdIdsContent& c) {
  AdIdSet set;
  // Filled by position, so the order must follow the fields of IDS. Most neighbours have the same
  // type, and two of them swapped would still compile.
  set.ids = {c.APP_ID,      c.IAD_ID, c.IRAD_ID, c.RAD_ID,     c.SB_Left_ID,
             c.SB_RIGHT_ID, c.MB_ID,  c.Sec_ID,  c.Sec_IAD_ID, c.Sec_RAD_ID};
  set.app_open_unit_id = c.appOpen;
  return set;
}

void configure_placements(stv::Engine& engine, const IDS& ids) {
  auto& secondary = engine.service<stv::SecondaryAdSdk>();
  secondary.configure_placement(ids.Sec_IAD_ID, stv::PlacementKind::Interstitial);
  secondary.configure_placement(ids.Sec_RAD_ID, stv::PlacementKind::Rewarded);
}

}  // namespace

// ad_manager is not part of the content and keeps its default of true; a caller that wants only
// the online checks clears it afterwards.
AdObjectSettings ad_object_settings(const GameContent& content) {
  AdObjectSettings s;
  s.release = id_set(content.ads.release);
  s.test = id_set(content.ads.test);
  s.TestAds = content.ads.TestAds;
  s.versionCheckConfigKey = content.app.versionCheckConfigKey;
  s.liveVersionKey = content.app.liveVersionKey;
  s.gameLink = content.app.gameLink;
  return s;
}

void build_ad_objects(stv::Engine& engine, const AdObjectSettings& settings) {
  // Runs on each call, even if no object is built and even with ad_manager off.
  configure_placements(engine, settings.release.ids);
  configure_placements(engine, settings.test.ids);
  engine.begin_build();
  // Each group is recognised by its main component type. If one is found, the group is left as it
  // is and the settings of this call are not applied to it. Turning ad_manager off skips this
  // group only.
  if (settings.ad_manager && !engine.find_object_of_type<AdsBrain>(true)) build_ad_manager(engine, settings);
  if (!engine.find_object_of_type<VersionManager>(true)) build_version_manager(engine, settings);
  if (!engine.find_object_of_type<InternetChecker>(true)) build_internet_checker(engine);
  engine.end_build();
}
