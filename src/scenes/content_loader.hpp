// Loads content/*.json into GameContent and checks it. A problem stops the load with a
// stv::ContentError naming the file, the JSON pointer and the problem:
//   content/levels.json: /race/2/Minutes: expected an integer, got "5"
#pragma once

#include <filesystem>

#include "platform/content/content.hpp"
#include "scenes/content.hpp"

GameContent load_game_content(const std::filesystem::path& dir);

// The readers of the single files, in the order load_game_content uses them; a reader that needs an
// earlier file's data takes it, so its checks can name the place in its own file.
AppContent read_app_content(const stv::ContentNode& root);
LevelsContent read_levels_content(const stv::ContentNode& root);
ScenesContent read_scenes_content(const stv::ContentNode& root, const LevelsContent& levels);
VehiclesContent read_vehicles_content(const stv::ContentNode& root);
WheelContent read_wheel_content(const stv::ContentNode& root);
PetsContent read_pets_content(const stv::ContentNode& root);
WorldContent read_world_content(const stv::ContentNode& root);
AdsContent read_ads_content(const stv::ContentNode& root);
