// What the simulated ad SDKs do: fill, delays, the viewer. One per game state, set by tests, scenario
// commands (`ads ...`) and the command line (`--ads fill|nofill|offline`).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/ad_types.hpp"
#include "platform/sdk/secondary_ads.hpp"

namespace stv {

// "interstitial", "rewarded".
std::optional<PlacementKind> parse_placement_kind(std::string_view name);

class AdsPolicy {
 public:
  // ---- primary SDK
  // `ads primary fill|nofill [FORMAT]`: every format, or one.
  void set_primary_fill(AdFill fill);
  void set_primary_fill(AdFormat format, AdFill fill);
  // One unit id answers `fill` whatever its format's setting.
  void set_unit_fill(std::string unit_id, AdFill fill) { unit_fill_[std::move(unit_id)] = fill; }
  AdFill primary_fill(AdFormat format, const std::string& unit_id) const;
  // `ads init-delay`: real seconds until the primary SDK reports its initialisation.
  void set_init_delay(double seconds) { init_delay_ = seconds; }
  double init_delay() const { return init_delay_; }

  // ---- secondary SDK
  // `ads secondary fill|nofill [interstitial|rewarded|all]`.
  void set_secondary_fill(AdFill fill);
  void set_secondary_fill(PlacementKind kind, AdFill fill) { secondary_fill_[kind] = fill; }
  AdFill secondary_fill(PlacementKind kind) const { return secondary_fill_.at(kind); }
  void set_secondary_init_delay(double seconds) { secondary_init_delay_ = seconds; }
  double secondary_init_delay() const { return secondary_init_delay_; }
  // The secondary initialisation reports a failure instead of completing.
  void set_secondary_init_fails(bool fails) { secondary_init_fails_ = fails; }
  bool secondary_init_fails() const { return secondary_init_fails_; }

  // ---- both SDKs
  // `ads load-delay`: real seconds every advert load takes.
  void set_load_delay(double seconds) { load_delay_ = seconds; }
  double load_delay() const { return load_delay_; }
  // `ads viewer complete|skip|fail`.
  void set_viewer(ViewerAction action) { viewer_ = action; }
  ViewerAction viewer() const { return viewer_; }
  // Real seconds from a full-screen advert opening to its reward and close.
  void set_watch_seconds(double seconds) { watch_seconds_ = seconds; }
  double watch_seconds() const { return watch_seconds_; }
  // At the end of its watch length a full-screen advert waits for the viewer to tap its close button
  // (the desktop player), instead of closing by itself (headless runs).
  void set_viewer_closes(bool closes) { viewer_closes_ = closes; }
  bool viewer_closes() const { return viewer_closes_; }
  // The viewer taps the advert while it is open.
  void set_viewer_clicks(bool clicks) { viewer_clicks_ = clicks; }
  bool viewer_clicks() const { return viewer_clicks_; }
  // How many times the primary SDK reports the reward of one watched rewarded advert (a faulty
  // mediation adapter reports it twice).
  void set_reward_reports(int count) { reward_reports_ = count; }
  int reward_reports() const { return reward_reports_; }
  void set_reward(Reward reward) { reward_ = std::move(reward); }
  const Reward& reward() const { return reward_; }
  void set_paid(AdValue value) { paid_ = std::move(value); }
  const AdValue& paid() const { return paid_; }
  // The ad networks cannot be reached even though the device is online.
  void set_offline(bool offline) { offline_ = offline; }
  bool offline() const { return offline_; }

  // `--ads fill|nofill|offline`; false for any other text.
  bool apply_command_line(std::string_view policy);

 private:
  std::map<AdFormat, AdFill> primary_fill_{{AdFormat::Banner, AdFill::Fill},
                                           {AdFormat::Interstitial, AdFill::Fill},
                                           {AdFormat::Rewarded, AdFill::Fill},
                                           {AdFormat::RewardedInterstitial, AdFill::Fill},
                                           {AdFormat::AppOpen, AdFill::Fill}};
  std::map<std::string, AdFill> unit_fill_;
  std::map<PlacementKind, AdFill> secondary_fill_{{PlacementKind::Interstitial, AdFill::Fill},
                                                  {PlacementKind::Rewarded, AdFill::Fill}};
  double init_delay_ = 0;
  double secondary_init_delay_ = 0;
  bool secondary_init_fails_ = false;
  double load_delay_ = 0;
  ViewerAction viewer_ = ViewerAction::Complete;
  double watch_seconds_ = 5;
  bool viewer_clicks_ = false;
  bool viewer_closes_ = false;
  int reward_reports_ = 1;
  Reward reward_{1, "Reward"};
  AdValue paid_{1500, "USD"};
  bool offline_ = false;
};

}  // namespace stv
