// The preference store that the game of the current game state reads and writes.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/prefs/pref_store.hpp"

// Links `store` to the game state of `engine` and commits its changes at the end of every frame.
// The store must outlive the engine.
void use_prefs(stv::PrefStore& store, stv::Engine& engine = stv::Engine::current());

// The linked store. Without one, an in-memory store is made and an error line says that nothing
// will be kept.
stv::PrefStore& prefs();
