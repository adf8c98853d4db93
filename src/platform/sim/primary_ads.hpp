// The simulated primary ad SDK: AdsPolicy decides what its loads and shows do.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/primary_ads.hpp"
#include "platform/sim/callback_queue.hpp"

namespace stv {

class Engine;

class SimulatedPrimaryAds : public PrimaryAdSdk {
 public:
  struct LoadRequest {
    AdFormat format;
    std::string unit_id;
  };

  explicit SimulatedPrimaryAds(Engine& engine);

  void set_raise_events_on_main_thread(bool on) override { main_thread_events_ = on; }
  // Completes after the policy's initialisation delay.
  void initialize(std::function<void()> on_complete) override;

  std::shared_ptr<BannerView> create_banner(std::string unit_id, BannerSize size, AdCorner corner) override;
  void load_interstitial(const std::string& unit_id, const AdRequest& request,
                         Loaded<InterstitialAd> done) override;
  void load_rewarded(const std::string& unit_id, const AdRequest& request, Loaded<RewardedAd> done) override;
  void load_rewarded_interstitial(const std::string& unit_id, const AdRequest& request,
                                  Loaded<RewardedInterstitialAd> done) override;
  void load_app_open(const std::string& unit_id, const AdRequest& request, Loaded<AppOpenAd> done) override;

  bool raises_events_on_main_thread() const { return main_thread_events_; }
  bool initialized() const { return initialized_; }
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
  template <class Ad>
  void load(AdFormat format, const std::string& unit_id, Loaded<Ad> done);
  // The error a load of `format` ends with now, if any; Empty fills give neither error nor advert.
  std::optional<AdError> load_error(AdFormat format, const std::string& unit_id, AdFill& fill);
  void load_banner(std::shared_ptr<BannerView> view) override;
  void present(std::shared_ptr<FullScreenAd> ad, std::function<void(const Reward&)> on_reward) override;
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
