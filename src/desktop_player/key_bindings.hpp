// Which keyboard keys and pad buttons play which of the player's actions. The defaults can be remapped
// in `keys.json` in the save folder:
//   {"keys": {"jump": ["J", "Return"], "nos": "LeftShift"}, "pad": {"jump": "A"}}
// An entry replaces the named action's keys (or pad buttons); a key named in the file leaves any action
// it played by default. Key and button names are those of stv::DeviceEvent.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop_player {

enum class PlayerAction { Throttle, Brake, Left, Right, Handbrake, Nos, Jump, EnterExit, Reset, Pause, Back };
inline constexpr int kPlayerActionCount = static_cast<int>(PlayerAction::Back) + 1;

// "throttle", "brake", "left", "right", "handbrake", "nos", "jump", "enter-exit", "reset", "pause", "back".
const char* action_name(PlayerAction action);
std::optional<PlayerAction> action_from_name(std::string_view name);

class KeyBindings {
 public:
  static constexpr const char* kFile = "keys.json";

  // The default keys and pad buttons.
  KeyBindings();
  // The defaults, remapped by `keys.json` in the folder when there is one. Each problem with the file
  // adds one line to `problems`, naming the file, the place and what is wrong; what it concerns keeps
  // its default.
  static KeyBindings load(const std::filesystem::path& save_dir, std::vector<std::string>& problems);
  // The same for the text of such a file; `source` names it in problems.
  static KeyBindings parse(std::string_view text, const std::string& source,
                           std::vector<std::string>& problems);

  std::optional<PlayerAction> key_action(std::string_view key) const { return find(keys_, key); }
  std::optional<PlayerAction> pad_action(std::string_view button) const { return find(pad_, button); }
  const std::vector<std::string>& keys(PlayerAction a) const { return keys_[static_cast<int>(a)]; }
  const std::vector<std::string>& pad_buttons(PlayerAction a) const { return pad_[static_cast<int>(a)]; }

  // One line per action: its keys and pad buttons, and what it does, in columns for `--help`.
  std::string help() const;
  // The same as short lines for the pause panel, where a proportional font lines up no columns.
  std::string panel_help() const;

 private:
  using Table = std::array<std::vector<std::string>, kPlayerActionCount>;
  static std::optional<PlayerAction> find(const Table& table, std::string_view name);

  Table keys_;
  Table pad_;
};

}  // namespace desktop_player
