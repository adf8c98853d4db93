// The game's scenes; the build index is the enumerator's value, and a scene is loaded by its name.
#pragma once

#include <optional>
#include <string_view>

enum class Scenes { Splash = 0, MainMenu = 1, PlayerSelection = 2, LevelSelection = 3, Gameplay = 4 };

std::string_view scene_name(Scenes scene);
std::optional<Scenes> scene_from_name(std::string_view name);
