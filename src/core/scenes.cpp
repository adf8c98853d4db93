/*
 * Translates scenes to names and back through one table, searched from the top. A scene without a
 * row gives an empty name and an unknown name gives nullopt, so a new scene needs a row.
 */
#include "core/scenes.hpp"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<Scenes, std::string_view>, 5> kNames{{
    {Scenes::Splash, "Splash"},
    {Scenes::MainMenu, "MainMenu"},
    {Scenes::PlayerSelection, "PlayerSelection"},
    {Scenes::LevelSelection, "LevelSelection"},
    {Scenes::Gameplay, "Gameplay"},
}};
}  // namespace

std::string_view scene_name(Scenes scene) {
  for (const auto& [s, name] : kNames)
    if (s == scene) return name;
  return {};
}

std::optional<Scenes> scene_from_name(std::string_view name) {
  for (const auto& [s, n] : kNames)
    if (n == name) return s;
  return std::nullopt;
}
