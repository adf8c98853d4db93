// The ad manager: the one implementation of the ad facade, over the primary and secondary ad SDKs.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "ads/ads_package_handler.hpp"
#include "ads/ids.hpp"
#include "platform/engine/single.hpp"
#include "platform/sdk/banner_view.hpp"
#include "platform/sdk/full_screen_ad.hpp"
#include "platform/sdk/secondary_ads.hpp"

class AdsBrain : public AdsPackageHandler {
 public:
  // The static fields, kept per game state.
  struct Statics {
    bool LeftSBLoaded = false;
    bool RightSBLoaded = false;
    bool isMBLoaded = false;
    AfterAd RewardPlayer;
  };
  static Statics& statics() { return stv::per_game_state<Statics>(); }

  // Registered as "_TestAds" (and the loader below as "_Load_RAD_Ad"); the members drop the underscore
  // that C++ reserves before a capital.
  bool TestAds = false;
  IDS Andriod_IDS;
  IDS Test_IDS;
  bool iInitialized = false;
  std::shared_ptr<stv::BannerView> Left_SB_View;
  std::shared_ptr<stv::BannerView> Right_SB_View;
  std::shared_ptr<stv::BannerView> MediumBanner;
  int Left_SB_Idex = 0;
  int Right_SB_Index = 0;
  int MedianBanner = 0;
  std::shared_ptr<stv::InterstitialAd> _iAd_Ad;
  std::shared_ptr<stv::RewardedInterstitialAd> R_IaD_Ad;
  std::shared_ptr<stv::RewardedAd> RaD_Ad;

  // The active id set, chosen on creation: Test_IDS itself with TestAds, else Andriod_IDS itself.
  const IDS& Brain_IDS() const { return brain_is_test_ ? Test_IDS : Andriod_IDS; }

  void awake() override;
  void start() override;
  void InitializeAds();

  bool SB_LeftReady() override;
  void SB_Load_LeftAd() override;
  void Show_SB_LeftAd() override;
  void SB_Hide_Left() override;
  bool SB_Right_Ready() override;
  void SB_LoadRight_Ad() override;
  void Show_SB_RightAd() override;
  void SB_Hide_Right() override;
  bool MB_Ready() override;
  void Load_MB_Ad() override;
  void Show_MB_Ad() override;
  void Hide_MB() override;
  void Show_iAd() override;
  void Show_IrAd(AfterAd _rewardAfterAd) override;
  void Show_RAD(AfterAd rewardAfterAd) override;

  void DestroyAd();
  void SB_DestroyRightAd();
  void Destroy_MB_Ad();

  void _iAd_Load_Ad();
  void Destory_IaD_Ad();
  void Load_RAD_Ad();
  void DEStory_RAD_Ad();
  void Load_iRaD();
  void Destroy_iRaD();

  static void describe(stv::TypeBuilder<AdsBrain>& t);

  // Where the left small, right small and medium banners show: no widget may lie there.
  struct BannerPlace {
    stv::BannerSize size;
    stv::AdCorner corner;
  };
  static std::array<BannerPlace, 3> banner_places();

  struct BannerSlot;
  struct FullScreenTexts;

 private:
  // Banner slots (ads_brain_banners.cpp).
  void load_banner(const BannerSlot& slot);
  void show_banner(const BannerSlot& slot);
  void hide_banner(const BannerSlot& slot);
  void destroy_banner(const BannerSlot& slot);
  void banner_failed(const BannerSlot& slot, const stv::AdError& error);

  // Full-screen formats (ads_brain_full_screen.cpp).
  bool accept_load(const FullScreenTexts& texts, bool has_ad, const std::optional<stv::AdError>& error);
  void register_events(stv::FullScreenAd& ad, const FullScreenTexts& texts, void (AdsBrain::*reload)());
  void IAD_EventHandlers(stv::InterstitialAd& ad);
  void RAD_EventHandlers(stv::RewardedAd& ad);
  void RIAD_EventHandlers(stv::RewardedInterstitialAd& ad);
  void mark_ad_showing();
  void pay_reward();

  // The secondary SDK (ads_brain_secondary.cpp).
  stv::SecondaryListener secondary_listener();
  void on_primary_initialized();
  void on_secondary_initialized();
  void on_secondary_show_complete(const std::string& placement, stv::ShowCompletion state);

  bool brain_is_test_ = false;
};
