// Values the simulated ad SDKs exchange with the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace stv {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

// What an advert load returns. Empty is a malformed answer with neither an advert nor an error.
enum class AdFill { Fill, NoFill, Empty };

// What the viewer does with a full-screen advert.
enum class ViewerAction { Complete, Skip, FailToOpen };

// Error codes of the primary SDK.
enum AdErrorCode {
  kAdErrorInternal = 0,
  kAdErrorInvalidRequest = 1,
  kAdErrorNetwork = 2,
  kAdErrorNoFill = 3
};

struct AdError {
  int code = kAdErrorInternal;
  std::string message;
  // "Code: 3, Message: No fill."
  std::string to_string() const;
};

struct ResponseInfo {
  std::string response_id;
  std::string adapter = "SimulatedAdapter";
  std::string to_string() const;
};

// Revenue of one impression, in micros of the currency.
struct AdValue {
  int64_t value = 0;
  std::string currency_code;
};

struct Reward {
  double amount = 0;
  std::string type;
};

// The request of a load; the game always sends an empty one.
struct AdRequest {};

// "banner", "interstitial", "rewarded", "rewarded-interstitial", "app-open".
std::optional<AdFormat> parse_ad_format(std::string_view name);
const char* ad_format_name(AdFormat format);
// "complete", "skip", "fail".
std::optional<ViewerAction> parse_viewer_action(std::string_view name);

// A number as the log shows it: 10 for 10.0, 2.5 for 2.5.
std::string format_number(double value);

}  // namespace stv
