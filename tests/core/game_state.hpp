// One fresh game state for tests: an engine with an in-memory preference store linked to the game.
#pragma once

#include <gtest/gtest.h>

#include "core/core_types.hpp"
#include "core/game_prefs.hpp"
#include "platform/engine/engine.hpp"
#include "platform/prefs/pref_store.hpp"
#include "scenes/game_types.hpp"
#include "support/engine_fixture.hpp"

// The store outlives the engine, as the app's store does: this base comes first.
struct InMemoryStore {
  stv::Log store_log;
  stv::PrefStore store{store_log};
};

struct GameState : InMemoryStore, test_support::EngineFixture {
  GameState() {
    register_game_types();
    use_prefs(store);
  }
};

class GameStateTest : public ::testing::Test, protected GameState {};
