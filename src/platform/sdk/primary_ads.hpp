// The primary ad SDK: initialisation, banner views and the four full-screen formats. Everything it
// reports arrives on the main thread at a frame boundary.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/ad_types.hpp"
#include "platform/sdk/banner_view.hpp"
#include "platform/sdk/full_screen_ad.hpp"

namespace stv {

class PrimaryAdSdk {
 public:
  template <class Ad>
  using Loaded = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

  virtual ~PrimaryAdSdk() = default;

  virtual void set_raise_events_on_main_thread(bool on) = 0;
  virtual void initialize(std::function<void()> on_complete) = 0;

  virtual std::shared_ptr<BannerView> create_banner(std::string unit_id, BannerSize size,
                                                    AdCorner corner) = 0;
  virtual void load_interstitial(const std::string& unit_id, const AdRequest& request,
                                 Loaded<InterstitialAd> done) = 0;
  virtual void load_rewarded(const std::string& unit_id, const AdRequest& request,
                             Loaded<RewardedAd> done) = 0;
  virtual void load_rewarded_interstitial(const std::string& unit_id, const AdRequest& request,
                                          Loaded<RewardedInterstitialAd> done) = 0;
  virtual void load_app_open(const std::string& unit_id, const AdRequest& request,
                             Loaded<AppOpenAd> done) = 0;

 protected:
  friend class BannerView;
  friend class FullScreenAd;
  // What a banner view's load and a full-screen advert's show ask of the SDK that made them.
  virtual void load_banner(std::shared_ptr<BannerView> view) = 0;
  virtual void present(std::shared_ptr<FullScreenAd> ad, std::function<void(const Reward&)> on_reward) = 0;
  // What an implementation tells its adverts.
  static void finish_load(BannerView& view, const ResponseInfo& response) { view.finish_load(response); }
  static void mark_used(FullScreenAd& ad) { ad.used_ = true; }
};

}  // namespace stv
