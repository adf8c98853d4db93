// Loads content/*.json into GameContent and checks it. A problem stops the load with a
// stv::ContentError naming the file, the JSON pointer and the problem:
//   content/levels.json: /race/2/Minutes: expected an integer, got "5"
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/content.hpp"
#include "scenes/content.hpp"

GameContent load_game_content(const std::filesystem::path& dir);

// A change to one value of a content file, made to the file's text before it is read and checked.
struct ContentOverride {
  std::string file;     // one of content_file_names()
  std::string pointer;  // JSON pointer of the value to replace or add
  std::string json;     // the new value
};
// The same, with the overrides applied in order; an override that does not apply, or content that no
// longer passes the checks, stops the load with the loader's error.
GameContent load_game_content(const std::filesystem::path& dir,
                              const std::vector<ContentOverride>& overrides);
// The files load_game_content reads.
const std::vector<std::string>& content_file_names();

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
CaptionsContent read_captions_content(const stv::ContentNode& root);
// Component types the look names are looked up among the game's registered types.
stv::WorldLook read_look_content(const stv::ContentNode& root);
