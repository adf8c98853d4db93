/*
 * Brings up both ad SDKs for the ad manager and holds the steps its show paths share. start() asks
 * both to initialise, but the first banner and full-screen loads wait for the primary SDK's
 * completion callback. A full-screen show raises the app-open controller's flag through
 * mark_ad_showing(), and a rewarded one leaves its callback in the statics, from which
 * pay_reward() takes it.
 */
#include "ads/ads_brain.hpp"

#include "ads/app_open_ad_controller.hpp"
#include "platform/sdk/primary_ads.hpp"

void AdsBrain::awake() {
  engine().dont_destroy_on_load(object());
  // Brain_IDS() reads this copy, so a later change to TestAds does not switch the id set under
  // adverts already loaded.
  brain_is_test_ = TestAds;
}

void AdsBrain::start() {
  auto& primary = engine().service<stv::PrimaryAdSdk>();
  // The ad callbacks change members and statics with no lock, so they have to arrive on the main
  // thread.
  primary.set_raise_events_on_main_thread(true);
  primary.initialize([self = stv::Ref<AdsBrain>(this)] {
    if (AdsBrain* b = self.get()) b->on_primary_initialized();
  });
  InitializeAds();
}

void AdsBrain::InitializeAds() {
  engine().service<stv::SecondaryAdSdk>().initialize(Brain_IDS().Sec_ID, TestAds, secondary_listener());
}

void AdsBrain::on_primary_initialized() {
  // show_banner() does nothing until this is set.
  iInitialized = true;
  SB_LoadRight_Ad();
  Load_MB_Ad();
  SB_Load_LeftAd();
  _iAd_Load_Ad();
  Load_RAD_Ad();
  Load_iRaD();
  if (AppOpenAdController* app_open = AppOpenAdController::Instance.get()) app_open->LoadAppOpenAd();
}

void AdsBrain::mark_ad_showing() {
  if (AppOpenAdController* app_open = AppOpenAdController::Instance.get()) app_open->AdShowing = true;
}

// Emptying the slot before the call also lets a reward that starts another rewarded show keep the
// new callback it stores.
void AdsBrain::pay_reward() {
  // The slot empties as it pays: a reward reported twice for one advert must not pay twice.
  if (AfterAd reward = std::exchange(statics().RewardPlayer, nullptr)) reward();
}

void AdsBrain::describe(stv::TypeBuilder<AdsBrain>& t) {
  t.field("_TestAds", &AdsBrain::TestAds)
      .field("iInitialized", &AdsBrain::iInitialized)
      .field("Left_SB_Idex", &AdsBrain::Left_SB_Idex)
      .field("Right_SB_Index", &AdsBrain::Right_SB_Index)
      .field("MedianBanner", &AdsBrain::MedianBanner)
      .property<bool>("LeftSBLoaded", [](const AdsBrain&) { return statics().LeftSBLoaded; })
      .property<bool>("RightSBLoaded", [](const AdsBrain&) { return statics().RightSBLoaded; })
      .property<bool>("isMBLoaded", [](const AdsBrain&) { return statics().isMBLoaded; })
      .property<bool>("RewardPlayer",
                      [](const AdsBrain&) { return static_cast<bool>(statics().RewardPlayer); })
      .op("InitializeAds", &AdsBrain::InitializeAds)
      .op("DestroyAd", &AdsBrain::DestroyAd)
      .op("SB_DestroyRightAd", &AdsBrain::SB_DestroyRightAd)
      .op("Destroy_MB_Ad", &AdsBrain::Destroy_MB_Ad)
      .op("_iAd_Load_Ad", &AdsBrain::_iAd_Load_Ad)
      .op("Destory_IaD_Ad", &AdsBrain::Destory_IaD_Ad)
      .op("_Load_RAD_Ad", &AdsBrain::Load_RAD_Ad)
      .op("DEStory_RAD_Ad", &AdsBrain::DEStory_RAD_Ad)
      .op("Load_iRaD", &AdsBrain::Load_iRaD)
      .op("Destroy_iRaD", &AdsBrain::Destroy_iRaD);
}
