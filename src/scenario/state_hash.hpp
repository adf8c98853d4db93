// A hash of what a replay must reproduce: the scene, the frame count, every live object's path, active
// flag and world pose, and every stored key with its value. Floats count by their bits, so the same
// inputs on the same build give the same hash, and any drift of a body shows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/prefs/pref_store.hpp"

namespace scenario {

uint64_t state_hash(const stv::Engine& engine, const stv::PrefStore& store);
// 16 lower-case hexadecimal digits, as `expect state-hash` takes them.
std::string state_hash_text(uint64_t hash);

}  // namespace scenario
