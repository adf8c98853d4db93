/*
 * Maps key names to keys and back through one table, searched from the top in both directions.
 */
#include "platform/input/key.hpp"

#include <array>
#include <utility>

namespace stv {

namespace {

// Order matters for keys with two names: key_name returns the first match, so Key::Back gives
// "back" and Key::Shift gives "shift".
constexpr std::array<std::pair<std::string_view, Key>, 15> kNames{{
    {"back", Key::Back},
    {"escape", Key::Back},
    {"left-alt", Key::LeftAlt},
    {"left-control", Key::LeftControl},
    {"up", Key::Up},
    {"down", Key::Down},
    {"left", Key::Left},
    {"right", Key::Right},
    {"w", Key::W},
    {"a", Key::A},
    {"s", Key::S},
    {"d", Key::D},
    {"space", Key::Space},
    {"shift", Key::Shift},
    {"left-shift", Key::Shift},
}};

}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
  for (const auto& [n, k] : kNames)
    if (n == name) return k;
  return std::nullopt;
}

const char* key_name(Key k) {
  for (const auto& [n, key] : kNames)
    if (key == k) return n.data();
  return "?";
}

}  // namespace stv
