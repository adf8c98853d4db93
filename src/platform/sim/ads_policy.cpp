#include "platform/sim/ads_policy.hpp"

namespace stv {

std::optional<PlacementKind> parse_placement_kind(std::string_view name) {
  if (name == "interstitial") return PlacementKind::Interstitial;
  if (name == "rewarded") return PlacementKind::Rewarded;
  return std::nullopt;
}

void AdsPolicy::set_primary_fill(AdFill fill) {
  for (auto& [format, f] : primary_fill_) f = fill;
}

void AdsPolicy::set_primary_fill(AdFormat format, AdFill fill) {
  primary_fill_[format] = fill;
}

AdFill AdsPolicy::primary_fill(AdFormat format, const std::string& unit_id) const {
  if (auto it = unit_fill_.find(unit_id); it != unit_fill_.end()) return it->second;
  return primary_fill_.at(format);
}

void AdsPolicy::set_secondary_fill(AdFill fill) {
  for (auto& [kind, f] : secondary_fill_) f = fill;
}

bool AdsPolicy::apply_command_line(std::string_view policy) {
  if (policy == "fill" || policy == "nofill") {
    const AdFill fill = policy == "fill" ? AdFill::Fill : AdFill::NoFill;
    set_primary_fill(fill);
    set_secondary_fill(fill);
    offline_ = false;
    return true;
  }
  if (policy == "offline") {
    offline_ = true;
    return true;
  }
  return false;
}

}  // namespace stv
