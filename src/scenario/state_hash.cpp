/*
 * Folds the game's state into one FNV-1a number, where the order of the values counts as much as
 * the values. state_hash feeds in the scene and frame count, then the objects in hierarchy order,
 * then the stored entries; state_hash_text prints the result.
 */
#include "scenario/state_hash.hpp"
#include "platform/engine/scenes.hpp"

#include <bit>
#include <cstdio>
#include <string_view>

namespace scenario {

namespace {

// FNV-1a, 64 bits.
struct Fnv {
  uint64_t h = 0xcbf29ce484222325ull;

  void bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 0x100000001b3ull;
    }
  }
  void text(std::string_view s) {
    bytes(s.data(), s.size());
    bytes("", 1);  // so that "ab","c" and "a","bc" differ
  }
  // Hashes the value's bytes as they lie in memory, so T must have no padding, and its width and
  // byte order affect the result.
  template <class T>
  void value(T v) {
    bytes(&v, sizeof v);
  }
};

}  // namespace

uint64_t state_hash(const stv::Engine& engine, const stv::PrefStore& store) {
  Fnv f;
  f.text(engine.scenes().active_scene_name());
  f.value(static_cast<int64_t>(engine.time().frame_count));
  for (const stv::SceneObject* o : engine.objects_in_hierarchy_order()) {
    if (o->destroy_pending()) continue;
    f.text(o->path());
    f.value(o->active_self());
    const stv::Vec3 p = o->transform().position();
    const stv::Quat q = o->transform().rotation();
    // Comparing bits is stricter than ==: 0.0 and -0.0 hash differently.
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) f.value(std::bit_cast<uint32_t>(v));
  }
  for (const stv::PrefEntry& e : store.entries()) {
    f.text(e.key);
    f.value(static_cast<int>(e.type));
    f.value(e.int_value);
    f.value(std::bit_cast<uint64_t>(e.float_value));
    f.text(e.string_value);
  }
  return f.h;
}

std::string state_hash_text(uint64_t hash) {
  // Sixteen digits and the terminating null; 255 prints as 00000000000000ff.
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
  return out;
}

}  // namespace scenario
