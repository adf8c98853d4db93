// The record of every full-screen advert shown, kept by the advert SDKs as they show them: the payout
// journal names the advert that paid, checks (`ad shown FORMAT`) and narration read it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/registration.hpp"

namespace stv {

enum class ShownFormat {
  Interstitial,
  Rewarded,
  RewardedInterstitial,
  AppOpen,
  SecondaryInterstitial,
  SecondaryRewarded
};

struct ShownAd {
  ShownFormat format;
  std::string unit_id;  // unit id, or placement id of the secondary SDK
  long frame = 0;
};

// "interstitial", "rewarded", "rewarded-interstitial", "app-open", "secondary-interstitial",
// "secondary-rewarded".
const char* shown_format_name(ShownFormat format);
std::optional<ShownFormat> parse_shown_format(std::string_view name);
// "rewarded advert of the primary SDK (unit X)", for narration.
std::string describe(const ShownAd& ad);

class ShownAds {
 public:
  void record(ShownAd ad);
  const std::vector<ShownAd>& all() const { return shown_; }
  // Adverts of `format` shown from index `from` of all() on.
  int count(ShownFormat format, size_t from = 0) const;
  // Told of every advert as it is shown, until the registration ends.
  [[nodiscard]] Registration add_listener(std::function<void(const ShownAd&)> listener) {
    return listeners_.add(std::move(listener));
  }

 private:
  std::vector<ShownAd> shown_;
  Listeners<ShownAd> listeners_;
};

}  // namespace stv
