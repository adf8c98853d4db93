// The simulated primary ad SDK: initialisation, banner views and the four full-screen formats.
// Everything it reports arrives on the main thread at a frame boundary; AdsPolicy decides what happens.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ad_types.hpp"
#include "platform/sdk/banner_view.hpp"
#include "platform/sdk/full_screen_ad.hpp"
#include "platform/sim/callback_queue.hpp"

namespace stv {

class Engine;

class PrimaryAdSdk {
 public:
  template <class Ad>
  using Loaded = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

  struct LoadRequest {
    AdFormat format;
    std::string unit_id;
  };

  explicit PrimaryAdSdk(Engine& engine);

  void set_raise_events_on_main_thread(bool on) { main_thread_events_ = on; }
  bool raises_events_on_main_thread() const { return main_thread_events_; }
  // Completes after the policy's initialisation delay.
  void initialize(std::function<void()> on_complete);
  bool initialized() const { return initialized_; }

  std::shared_ptr<BannerView> create_banner(std::string unit_id, BannerSize size, AdCorner corner);
  void load_interstitial(const std::string& unit_id, const AdRequest& request, Loaded<InterstitialAd> done);
  void load_rewarded(const std::string& unit_id, const AdRequest& request, Loaded<RewardedAd> done);
  void load_rewarded_interstitial(const std::string& unit_id, const AdRequest& request,
                                  Loaded<RewardedInterstitialAd> done);
  void load_app_open(const std::string& unit_id, const AdRequest& request, Loaded<AppOpenAd> done);

  // ---- for checks
  // Every load asked for, banners included, in order.
  const std::vector<LoadRequest>& load_requests() const { return load_requests_; }
  // Banner views not destroyed and still held by someone, in creation order.
  std::vector<std::shared_ptr<BannerView>> banners() const;
  // The same, one at a time, without a list (a front end asks every frame).
  template <class F>
  void for_each_banner(F f) const {
    for (const auto& weak : banners_)
      if (auto view = weak.lock(); view && !view->destroyed()) f(*view);
  }

 private:
  friend class BannerView;
  friend class FullScreenAd;

  template <class Ad>
  void load(AdFormat format, const std::string& unit_id, Loaded<Ad> done);
  // The error a load of `format` ends with now, if any; Empty fills give neither error nor advert.
  std::optional<AdError> load_error(AdFormat format, const std::string& unit_id, AdFill& fill);
  void load_banner(std::shared_ptr<BannerView> view);
  void present(std::shared_ptr<FullScreenAd> ad, std::function<void(const Reward&)> on_reward);
  ResponseInfo next_response();

  Engine& engine_;
  CallbackQueue queue_;
  bool main_thread_events_ = false;
  bool initialized_ = false;
  int responses_ = 0;
  std::vector<LoadRequest> load_requests_;
  std::vector<std::weak_ptr<BannerView>> banners_;
};

}  // namespace stv
