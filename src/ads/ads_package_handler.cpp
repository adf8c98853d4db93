/*
 * Routes requests for full-screen adverts. Rewarded requests alternate between two formats, while
 * interstitial requests go through the loading screen, which takes its completion callback from
 * the LoadingAds statics. ShowInt() therefore stores that callback before it starts the screen or
 * extends a sequence already running.
 */
#include "ads/ads_package_handler.hpp"

#include "ads/loading_ads.hpp"

// Alternates the two rewarded formats. From a = 0, the first call uses Show_RAD() and sets 1, the
// second uses Show_IrAd() and sets 0. The value flips whether or not an advert appeared.
void AdsPackageHandler::ShowRewardedVideo(AfterAd rewardAfterAd) {
  if (a == 1) {
    Show_IrAd(std::move(rewardAfterAd));
    a = 0;
  } else if (a == 0) {
    Show_RAD(std::move(rewardAfterAd));
    a = 1;
  }
}

void AdsPackageHandler::ShowRrewardedVideo() {
  ShowRewardedVideo(stv::weak_callback(*this, &AdsPackageHandler::GiveRreward));
}

// With no ad handler present the callback runs at once, so the caller's next step is not lost; an
// empty callback is allowed.
void AdsPackageHandler::show_interstitial_then(AfterLoading afterLoading, bool IsTimeScaled) {
  if (AdsPackageHandler* ads = find())
    ads->ShowInt(std::move(afterLoading), IsTimeScaled);
  else if (afterLoading)
    afterLoading();
}

void AdsPackageHandler::ShowInt(AfterLoading afterLoading, bool IsTimeScaled) {
  stv::SceneObject* loading = Loading.get();
  LoadingAds* screen = loading ? loading->get_component<LoadingAds>() : nullptr;
  // Set before the screen is activated or run again, so the sequence that follows sees this
  // caller's choice.
  if (screen) screen->IsTimeScaled = IsTimeScaled;
  LoadingAds::statics().Notify = std::move(afterLoading);
  // Already up: the running sequence ends with the new callback and asks for no second interstitial.
  // A call from the callback itself (one interstitial after another) comes when that sequence is over.
  if (screen && loading->active_in_hierarchy() && screen->delivered())
    screen->run_again();
  else if (loading)
    loading->set_active(true);
}

// The status values live in the statics, so they are read through lambdas and shown as integers.
// The banner ops name virtual methods, so on an AdsBrain they run its overrides.
void AdsPackageHandler::describe(stv::TypeBuilder<AdsPackageHandler>& t) {
  t.field("a", &AdsPackageHandler::a)
      .property<int>(
          "smallBannerleftStatus",
          [](const AdsPackageHandler&) { return static_cast<int>(statics().smallBannerleftStatus); })
      .property<int>(
          "smallBanneRightstatus",
          [](const AdsPackageHandler&) { return static_cast<int>(statics().smallBanneRightstatus); })
      .property<int>("Mediumstatus",
                     [](const AdsPackageHandler&) { return static_cast<int>(statics().Mediumstatus); })
      .op("SB_Load_LeftAd", &AdsPackageHandler::SB_Load_LeftAd)
      .op("Show_SB_LeftAd", &AdsPackageHandler::Show_SB_LeftAd)
      .op("SB_Hide_Left", &AdsPackageHandler::SB_Hide_Left)
      .op("SB_LoadRight_Ad", &AdsPackageHandler::SB_LoadRight_Ad)
      .op("Show_SB_RightAd", &AdsPackageHandler::Show_SB_RightAd)
      .op("SB_Hide_Right", &AdsPackageHandler::SB_Hide_Right)
      .op("Load_MB_Ad", &AdsPackageHandler::Load_MB_Ad)
      .op("Show_MB_Ad", &AdsPackageHandler::Show_MB_Ad)
      .op("Hide_MB", &AdsPackageHandler::Hide_MB)
      .op("Show_iAd", &AdsPackageHandler::Show_iAd)
      .op("ShowRrewardedVideo", &AdsPackageHandler::ShowRrewardedVideo)
      .op("GiveRreward", &AdsPackageHandler::GiveRreward);
}
