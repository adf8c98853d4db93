// The keys the game and its scripts name.
#pragma once

#include <optional>
#include <string_view>

namespace stv {

enum class Key { Back, LeftAlt, LeftControl, Up, Down, Left, Right, W, A, S, D, Space, Shift };
constexpr int kKeyCount = static_cast<int>(Key::Shift) + 1;  // Shift stays last

// "back" (also "escape"), "left-alt", "left-control", "up", "down", "left", "right", "w", "a", "s", "d",
// "space", "shift" (also "left-shift").
std::optional<Key> key_from_name(std::string_view name);
const char* key_name(Key k);

}  // namespace stv
