// The layering of src/, checked from the #include lines of its sources:
// - from the bottom: platform/ (the engine layer), the game folders, session/ (one game state),
//   scenario/ (the scripts, their runner and the monkey), desktop_player/, app/ (the command line); a
//   folder includes nothing from a layer above its own;
// - the game folders reach third-party libraries only through platform/ (the command line in app/ may use
//   the command-line library, nothing else);
// - only platform/desktop uses the window, graphics, text, picture and debug-interface libraries, and only
//   the desktop player in desktop_player/ includes platform/desktop;
// - a header under a detail/ folder is included only from its own folder (platform/physics/detail/ from
//   platform/physics): the layer's internals, such as the Bullet objects behind a physics world;
// - no two folders include each other, directly or around a longer loop.
// A folder is a top folder of src/, or a subfolder of platform/ (platform/engine, platform/physics, ...).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layout {

struct Include {
  std::string file;    // relative to the source root, as "core/save_data.cpp"
  int line = 0;        // 1-based
  std::string target;  // as written between the quotes or brackets
  bool angled = false;
};

// Every #include of the .cpp and .hpp files below `root`, in file order. Throws std::runtime_error
// naming the file that cannot be read.
std::vector<Include> read_includes(const std::filesystem::path& root);

// One message per broken rule, each naming the file and line of an include that breaks it.
std::vector<std::string> check_includes(const std::vector<Include>& includes);

}  // namespace layout
