/*
 * Converts advert errors, response details, formats, viewer actions and numbers to text, and the
 * names of formats and actions back to values. Both format lookups read one table, so a name
 * written by one is understood by the other.
 */
#include "platform/sdk/ad_types.hpp"

#include <charconv>
#include <cmath>

namespace stv {

std::string AdError::to_string() const {
  return "Code: " + std::to_string(code) + ", Message: " + message;
}

std::string ResponseInfo::to_string() const {
  return "{ResponseId: " + response_id + ", MediationAdapter: " + adapter + "}";
}

namespace {
struct FormatName {
  AdFormat format;
  const char* name;
};
constexpr FormatName kFormatNames[] = {{AdFormat::Banner, "banner"},
                                       {AdFormat::Interstitial, "interstitial"},
                                       {AdFormat::Rewarded, "rewarded"},
                                       {AdFormat::RewardedInterstitial, "rewarded-interstitial"},
                                       {AdFormat::AppOpen, "app-open"}};
}  // namespace

// The whole name must match, case included; "Banner" gives no value.
std::optional<AdFormat> parse_ad_format(std::string_view name) {
  for (const auto& f : kFormatNames)
    if (name == f.name) return f.format;
  return std::nullopt;
}

const char* ad_format_name(AdFormat format) {
  for (const auto& f : kFormatNames)
    if (f.format == format) return f.name;
  // Reached for a value that has no row in the table.
  return "?";
}

std::optional<ViewerAction> parse_viewer_action(std::string_view name) {
  if (name == "complete") return ViewerAction::Complete;
  if (name == "skip") return ViewerAction::Skip;
  if (name == "fail") return ViewerAction::FailToOpen;
  return std::nullopt;
}

std::string format_number(double value) {
  // Handled apart because to_chars would write these as "inf" and "nan".
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // whatever the locale: 0.1 gives "0.1".
  return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

}  // namespace stv
