// Full-screen adverts of the primary ad SDK: loaded once, shown once, with their events.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/ad_types.hpp"

namespace stv {

class PrimaryAdSdk;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  // Made by the PrimaryAdSdk loads; valid while its game state lives.
  FullScreenAd(PrimaryAdSdk& sdk, AdFormat format, std::string unit_id, ResponseInfo response);
  virtual ~FullScreenAd() = default;

  std::function<void(const AdValue&)> on_paid;
  std::function<void()> on_impression_recorded;
  std::function<void()> on_clicked;
  std::function<void()> on_full_screen_opened;
  std::function<void()> on_full_screen_closed;
  std::function<void(const AdError&)> on_full_screen_failed;

  // Loaded, not yet shown and not destroyed.
  bool can_show() const { return !used_ && !destroyed_; }
  // No event of this advert is raised after this.
  void destroy() { destroyed_ = true; }
  bool destroyed() const { return destroyed_; }
  const ResponseInfo& response_info() const { return response_; }
  AdFormat format() const { return format_; }
  const std::string& unit_id() const { return unit_id_; }

 protected:
  void show_with(std::function<void(const Reward&)> on_reward);

 private:
  friend class PrimaryAdSdk;
  PrimaryAdSdk& sdk_;
  AdFormat format_;
  std::string unit_id_;
  ResponseInfo response_;
  bool used_ = false;
  bool destroyed_ = false;
};

class InterstitialAd : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  void show() { show_with(nullptr); }
};

class RewardedAd : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  void show(std::function<void(const Reward&)> on_reward) { show_with(std::move(on_reward)); }
};

class RewardedInterstitialAd : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  void show(std::function<void(const Reward&)> on_reward) { show_with(std::move(on_reward)); }
};

class AppOpenAd : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  void show() { show_with(nullptr); }
};

}  // namespace stv
