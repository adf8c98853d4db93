// Where the game's content is: the folder given with --content, or else the first of the folders beside
// the executable (a build tree, where the build links content/ next to the binary) and the installed data
// folder (`<prefix>/share/stuntville/content` for `<prefix>/bin/stuntville`) that holds an app.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The running program's file, from the system; `argv0` made absolute when the system cannot say.
std::filesystem::path executable_path(const char* argv0);

// The folders looked in when no --content is given, in order.
std::vector<std::filesystem::path> content_candidates(const std::filesystem::path& executable);

struct ContentLocation {
  std::optional<std::filesystem::path> found;
  std::vector<std::filesystem::path> tried;
  // "no game content found (looked in A, B); pass --content DIR" when nothing was found.
  std::string problem() const;
};

// `given` as it is when set (a bad one fails later, naming its files); else the first candidate of
// `executable` that holds an app.json.
ContentLocation locate_content(const std::optional<std::filesystem::path>& given,
                               const std::filesystem::path& executable);

// The bundled tour: scenarios/tour.scn in the program's own data (beside a candidate content folder of
// `executable`), else beside `content`, however that folder was written ("content/", ".").
std::filesystem::path locate_tour(const std::filesystem::path& executable,
                                  const std::filesystem::path& content);

}  // namespace app
