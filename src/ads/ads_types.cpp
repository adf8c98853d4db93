/*
 * Enters the component types of this folder in the engine's type registry under the names written
 * here. AdsBrain is entered with AdsPackageHandler, the facade it implements, as its second type
 * argument.
 */
#include "ads/ads_types.hpp"

#include "ads/ads_brain.hpp"
#include "ads/analytics_events.hpp"
#include "ads/app_open_ad_controller.hpp"
#include "ads/gdpr_consent_message.hpp"
#include "ads/internet_checker.hpp"
#include "ads/loading_ads.hpp"
#include "ads/version_manager.hpp"

void register_ads_types() {
  auto& r = stv::registry();
  r.add<AdsPackageHandler>("AdsPackageHandler");
  r.add<AdsBrain, AdsPackageHandler>("AdsBrain");
  r.add<LoadingAds>("LoadingAds");
  r.add<AnalyticsEvents>("AnalyticsEvents");
  r.add<VersionManager>("VersionManager");
  r.add<InternetChecker>("InternetChecker");
  r.add<AppOpenAdController>("AppOpenAdController");
  r.add<GDPRConsentMessage>("GDPRConsentMessage");
}
