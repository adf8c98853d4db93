// A parameter per shipped vehicle (its index in vehicles.json's "gameplay" list), named after it, for
// tests that run over every vehicle the game ships.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/content_loader.hpp"
#include "support/shipped_content.hpp"

inline std::vector<int> shipped_vehicles() {
  std::vector<int> out;
  const GameContent c = load_game_content(test_support::shipped_content_dir());
  for (size_t i = 0; i < c.vehicles.gameplay.size(); ++i) out.push_back(static_cast<int>(i));
  return out;
}

inline std::string shipped_vehicle_name(const testing::TestParamInfo<int>& info) {
  return load_game_content(test_support::shipped_content_dir())
      .vehicles.gameplay[static_cast<size_t>(info.param)]
      .CarName;
}
