#include "platform/sdk/shown_ads.hpp"

namespace stv {

namespace {
struct Name {
  ShownFormat format;
  const char* name;
  const char* what;
};
constexpr Name kNames[] = {
    {ShownFormat::Interstitial, "interstitial", "interstitial advert of the primary SDK"},
    {ShownFormat::Rewarded, "rewarded", "rewarded advert of the primary SDK"},
    {ShownFormat::RewardedInterstitial, "rewarded-interstitial",
     "rewarded interstitial advert of the primary SDK"},
    {ShownFormat::AppOpen, "app-open", "app-open advert of the primary SDK"},
    {ShownFormat::SecondaryInterstitial, "secondary-interstitial",
     "interstitial advert of the secondary SDK"},
    {ShownFormat::SecondaryRewarded, "secondary-rewarded", "rewarded advert of the secondary SDK"},
};
}  // namespace

const char* shown_format_name(ShownFormat format) {
  for (const Name& n : kNames)
    if (n.format == format) return n.name;
  return "?";
}

std::optional<ShownFormat> parse_shown_format(std::string_view name) {
  for (const Name& n : kNames)
    if (name == n.name) return n.format;
  return std::nullopt;
}

std::string describe(const ShownAd& ad) {
  for (const Name& n : kNames)
    if (n.format == ad.format) return std::string(n.what) + " (" + ad.unit_id + ")";
  return "?";
}

void ShownAds::record(ShownAd ad) {
  shown_.push_back(ad);
  listeners_.call(ad);
}

// With five adverts recorded, `from` 3 looks at indexes 3 and 4; a start at or past the end counts
// 0.
int ShownAds::count(ShownFormat format, size_t from) const {
  int n = 0;
  for (size_t i = from; i < shown_.size(); ++i)
    if (shown_[i].format == format) ++n;
  return n;
}

}  // namespace stv
