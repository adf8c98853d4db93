// One fresh game state for tests: an engine with an in-memory preference store linked to the game.
#pragma once

#include <gtest/gtest.h>

#include "core/core_types.hpp"
#include "core/game_prefs.hpp"
#include "platform/engine/engine.hpp"
#include "platform/prefs/pref_store.hpp"
#include "scenes/game_types.hpp"

struct GameState {
  GameState() {
    register_game_types();
    use_prefs(store);
  }

  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  std::string error_text() {
    std::string out;
    for (const auto& l : engine.log().lines())
      if (l.level == stv::LogLevel::Error) out += l.text + "\n";
    return out;
  }
  int error_lines() {
    int n = 0;
    for (const auto& l : engine.log().lines()) n += l.level == stv::LogLevel::Error;
    return n;
  }

  // The store outlives the engine, as the app's store does.
  stv::Log store_log;
  stv::PrefStore store{store_log};
  stv::Engine engine;
};

class GameStateTest : public ::testing::Test, protected GameState {};
