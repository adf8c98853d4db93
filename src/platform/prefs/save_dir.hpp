// Where the game keeps its save data.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace stv {

// The command-line override if given, else $STUNTVILLE_HOME, else $XDG_DATA_HOME/stuntville,
// else $HOME/.local/share/stuntville. Empty when none of these can be found.
std::filesystem::path resolve_save_dir(const std::optional<std::filesystem::path>& cli_override);

// Creates the folder and its parents; the folder itself gets mode 0700 since saves are private.
// False with `error` naming the folder and the problem when it cannot be used.
bool ensure_save_dir(const std::filesystem::path& dir, std::string& error);

// A warning when other users may write into the folder (its mode is left as the player set it);
// empty when only its owner may.
std::string save_dir_warning(const std::filesystem::path& dir);

}  // namespace stv
