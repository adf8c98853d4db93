// The simulated secondary ad SDK: the placements the game configured, and AdsPolicy decides what their
// loads and shows do.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/secondary_ads.hpp"
#include "platform/sim/ads_policy.hpp"
#include "platform/sim/callback_queue.hpp"

namespace stv {

class Engine;

class SimulatedSecondaryAds : public SecondaryAdSdk {
 public:
  explicit SimulatedSecondaryAds(Engine& engine);

  void configure_placement(const std::string& placement, PlacementKind kind) override {
    kinds_[placement] = kind;
  }
  void initialize(const std::string& game_id, bool test_mode, SecondaryListener listener) override;
  void load(const std::string& placement, SecondaryListener listener) override;
  void show(const std::string& placement, SecondaryListener listener) override;

  // The dashboard of the game id: which placements exist and of which kind.
  std::optional<PlacementKind> placement_kind(const std::string& placement) const;
  bool initialized() const { return initialized_; }
  bool test_mode() const { return test_mode_; }
  const std::string& game_id() const { return game_id_; }
  bool is_loaded(const std::string& placement) const;
  // Every placement load asked for, in order.
  const std::vector<std::string>& load_requests() const { return load_requests_; }

 private:
  Engine& engine_;
  CallbackQueue queue_;
  std::map<std::string, PlacementKind> kinds_;
  std::map<std::string, bool> loaded_;
  std::vector<std::string> load_requests_;
  std::string game_id_;
  bool test_mode_ = false;
  bool initialized_ = false;
};

}  // namespace stv
