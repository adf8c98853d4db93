/*
 * Maps keyboard key and pad button names to player actions, starting from a built-in table and
 * laying a JSON file's remapping over it. load reads the file and hands its text to parse, which
 * starts from a default-built KeyBindings and passes each known section to read_section with the
 * table it changes. A bad entry adds a line to the caller's list and reading goes on with the next
 * one. The finished object then answers lookups by name and writes its current bindings out as
 * help text.
 */
#include "desktop_player/key_bindings.hpp"

#include <algorithm>
#include <system_error>

#include "platform/content/content.hpp"
#include "platform/engine/echo.hpp"
#include "scenario/spelling.hpp"

namespace desktop_player {

namespace {

struct ActionInfo {
  PlayerAction action;
  const char* name;
  const char* does;
  std::vector<std::string> keys;
  std::vector<std::string> pad;
};

// The rows stand in the order of the PlayerAction enum, because action_name uses the enum's value
// as an index here. A new action needs its row at the matching place, or names and actions drift
// apart.
const std::vector<ActionInfo>& actions() {
  static const std::vector<ActionInfo> table{
      {PlayerAction::Throttle, "throttle", "drive forward", {"Up", "W"}, {"DpadUp"}},
      {PlayerAction::Brake, "brake", "brake, reverse", {"Down", "S"}, {"DpadDown"}},
      {PlayerAction::Left, "left", "steer left", {"Left", "A"}, {"DpadLeft"}},
      {PlayerAction::Right, "right", "steer right", {"Right", "D"}, {"DpadRight"}},
      {PlayerAction::Handbrake, "handbrake", "handbrake", {"Space"}, {"B"}},
      {PlayerAction::Nos, "nos", "NOS boost", {"LeftShift", "RightShift"}, {"X", "RightShoulder"}},
      {PlayerAction::Jump, "jump", "jump", {"J"}, {"A"}},
      {PlayerAction::EnterExit, "enter-exit", "get in or out of a vehicle", {"E"}, {"Y"}},
      {PlayerAction::Reset, "reset", "put the vehicle back on its wheels", {"R"}, {"LeftShoulder"}},
      {PlayerAction::Pause, "pause", "pause, resume", {"P"}, {"Start"}},
      {PlayerAction::Back, "back", "back, pause", {"Escape"}, {"Back"}},
  };
  return table;
}

// The debug overlay keeps F1 for itself.
constexpr std::string_view kReservedKey = "F1";

// Matching is case-sensitive: "W" passes and "w" does not. Single characters are settled by the
// first test, so a lone "F" is the letter key and does not reach the function-key test.
bool valid_key(std::string_view k) {
  static const std::vector<std::string_view> named{"Left",   "Right",     "Up",         "Down",
                                                   "Space",  "LeftShift", "RightShift", "Escape",
                                                   "Return", "Backspace", "Tab"};
  if (k.size() == 1) return (k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= '0' && k[0] <= '9');
  if (std::find(named.begin(), named.end(), k) != named.end()) return true;
  if (k.size() >= 2 && k.size() <= 3 && k[0] == 'F' &&
      std::all_of(k.begin() + 1, k.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // The checks above leave one or two digits, so stoi can neither throw nor overflow. "F12"
    // gives 12 and passes, "F13" is out of range, and "F05" is refused for its leading zero.
    const int n = std::stoi(std::string(k.substr(1)));
    return n >= 1 && n <= 12 && k[1] != '0';
  }
  return false;
}

const std::vector<std::string>& pad_button_names() {
  static const std::vector<std::string> names{
      "A",      "B",        "X",        "Y",        "Back", "Start", "LeftShoulder", "RightShoulder",
      "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
  return names;
}

bool valid_pad_button(std::string_view b) {
  const auto& names = pad_button_names();
  return std::find(names.begin(), names.end(), b) != names.end();
}

std::string action_list() {
  std::string out;
  for (const ActionInfo& a : actions()) out += (out.empty() ? "" : ", ") + std::string(a.name);
  return out;
}

// Gives an empty string when nothing is close, so callers can append the result to a message
// without a test.
std::string suggestion(std::string_view word, const std::vector<std::string>& candidates) {
  const std::vector<std::string> close = scenario::similar_names(word, candidates, 1);
  return close.empty() ? "" : " (did you mean " + close[0] + "?)";
}

std::vector<std::string> action_names() {
  std::vector<std::string> out;
  for (const ActionInfo& a : actions()) out.emplace_back(a.name);
  return out;
}

// The names an entry gives, or a ContentError naming the first that is not allowed.
std::vector<std::string> entry_names(const stv::ContentNode& value, bool pad) {
  // A single value is treated as a list of one, so "LeftShift" and ["LeftShift"] mean the same. An
  // empty array gives no names, which leaves the action with nothing bound.
  std::vector<stv::ContentNode> items;
  if (value.is_array())
    items = value.items();
  else
    items.push_back(value);
  std::vector<std::string> out;
  for (const stv::ContentNode& item : items) {
    if (item.is_object() || item.is_array() || item.is_null())
      item.fail(std::string("expected ") + (pad ? "a pad button name" : "a key name") + ", got " +
                item.describe());
    std::string name;
    try {
      name = item.to_string();
    } catch (const stv::ContentError&) {
      // Replaces the conversion's own error with the wording used above for a wrong type.
      item.fail(std::string("expected ") + (pad ? "a pad button name" : "a key name") + ", got " +
                item.describe());
    }
    if (pad && !valid_pad_button(name))
      item.fail("unknown pad button " + stv::quoted(name) + suggestion(name, pad_button_names()));
    if (!pad && name == kReservedKey) item.fail("F1 is kept for the debug overlay");
    if (!pad && !valid_key(name)) item.fail("unknown key " + stv::quoted(name));
    // A name repeated within one entry is kept once, at its first place.
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
  }
  return out;
}

// Works in two passes: the first collects what the file sets without touching the table, the
// second merges it in, so a default gives way wherever in the section its new owner stands. Table
// is a template parameter because KeyBindings::Table is private and cannot be named here.
template <class Table>
void read_section(const stv::ContentNode& section, bool pad, Table& table,
                  std::vector<std::string>& problems) {
  if (!section.is_object()) {
    problems.push_back(stv::echoed(section.source()) + ": " + section.pointer() +
                       ": expected an object of actions, got " + section.describe());
    return;
  }
  Table given;  // what the file sets, by action
  // Tells an action the file binds to nothing from one it does not mention; both have an empty
  // list in given.
  std::array<bool, kPlayerActionCount> set{};
  for (const auto& [name, value] : section.members()) {
    try {
      const std::optional<PlayerAction> action = action_from_name(name);
      if (!action)
        value.fail("unknown action " + stv::quoted(name) + suggestion(name, action_names()) +
                   "; the actions are " + action_list());
      std::vector<std::string> names = entry_names(value, pad);
      // The earlier entry wins a clash. With "jump": "E" followed by "nos": "E", jump gets E, the
      // nos entry is reported, and NOS stays on its shift keys.
      for (const std::string& n : names)
        for (int other = 0; other < kPlayerActionCount; ++other)
          if (set[other] && std::find(given[other].begin(), given[other].end(), n) != given[other].end())
            value.fail(stv::quoted(n) + " is already bound to " +
                       action_name(static_cast<PlayerAction>(other)));
      const int i = static_cast<int>(*action);
      // Reached once the whole entry has passed, so one bad name in a list leaves that action as
      // if the file had not set it.
      given[i] = std::move(names);
      set[i] = true;
    } catch (const stv::ContentError& e) {
      problems.emplace_back(e.what());
    }
  }
  for (int i = 0; i < kPlayerActionCount; ++i) {
    // An entry replaces the action's whole list and adds nothing to the defaults: "jump": "Return"
    // takes J away.
    if (set[i]) {
      table[i] = given[i];
      continue;
    }
    // A name the file gives to another action leaves this action's defaults.
    std::erase_if(table[i], [&](const std::string& n) {
      // With "jump": "W" in the file, throttle goes from Up and W to Up alone. As the defaults
      // share no names, a name ends up under at most one action in a table.
      for (int other = 0; other < kPlayerActionCount; ++other)
        if (set[other] && std::find(given[other].begin(), given[other].end(), n) != given[other].end())
          return true;
      return false;
    });
  }
}

// An action with nothing bound shows as "-", which keeps its place in the help from being blank.
std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " / ") + n;
  return out.empty() ? "-" : out;
}

}  // namespace

const char* action_name(PlayerAction action) {
  return actions()[static_cast<int>(action)].name;
}

std::optional<PlayerAction> action_from_name(std::string_view name) {
  for (const ActionInfo& a : actions())
    if (name == a.name) return a.action;
  return std::nullopt;
}

KeyBindings::KeyBindings() {
  for (const ActionInfo& a : actions()) {
    // Stored by the action's own value, the index that find and the accessors use.
    keys_[static_cast<int>(a.action)] = a.keys;
    pad_[static_cast<int>(a.action)] = a.pad;
  }
}

KeyBindings KeyBindings::load(const std::filesystem::path& save_dir, std::vector<std::string>& problems) {
  const std::filesystem::path file = save_dir / kFile;
  std::error_code ec;
  // A missing file is the normal case and adds no problem. The error_code overload keeps a failed
  // lookup from throwing; it too ends in the defaults.
  if (!std::filesystem::exists(file, ec)) return {};
  try {
    return parse(stv::read_content_text(file, file.string()), file.string(), problems);
  } catch (const stv::ContentError& e) {
    // A file that exists but cannot be read is reported, and the game goes on with the defaults.
    problems.emplace_back(e.what());
    return {};
  }
}

KeyBindings KeyBindings::parse(std::string_view text, const std::string& source,
                               std::vector<std::string>& problems) {
  KeyBindings out;
  try {
    const stv::ContentNode doc = stv::parse_content(text, source);
    if (!doc.is_object()) doc.fail("expected an object with \"keys\" and \"pad\", got " + doc.describe());
    for (const auto& [name, section] : doc.members()) {
      // Keys and pad buttons live in separate tables, so "A" can steer left on the keyboard and
      // jump on the pad.
      if (name == "keys")
        read_section(section, false, out.keys_, problems);
      else if (name == "pad")
        read_section(section, true, out.pad_, problems);
      else
        problems.push_back(stv::echoed(source) + ": " + section.pointer() + ": unknown member " +
                           stv::quoted(name) + " (\"keys\" or \"pad\")");
    }
  } catch (const stv::ContentError& e) {
    // Text that does not parse, or is not an object at the top, ends here before a section is
    // read, so out still holds the plain defaults.
    problems.emplace_back(e.what());
  }
  return out;
}

// Returns the first action listing the name; since read_section leaves no name under two actions,
// the order of the search does not matter.
std::optional<PlayerAction> KeyBindings::find(const Table& table, std::string_view name) {
  for (int i = 0; i < kPlayerActionCount; ++i)
    if (std::find(table[i].begin(), table[i].end(), name) != table[i].end())
      return static_cast<PlayerAction>(i);
  return std::nullopt;
}

std::string KeyBindings::help() const {
  std::string out = "Keys (pad buttons), remappable in keys.json in the save folder:\n";
  for (const ActionInfo& a : actions()) {
    const int i = static_cast<int>(a.action);
    std::string keys = joined(keys_[i]);
    // The max stops resize from cutting a longer list short. The longest default, "LeftShift /
    // RightShift", is exactly 22 characters.
    keys.resize(std::max<size_t>(keys.size(), 22), ' ');
    std::string pad = "(" + joined(pad_[i]) + ")";
    pad.resize(std::max<size_t>(pad.size(), 20), ' ');
    out += "  " + keys + " " + pad + " " + a.does + "\n";
  }
  out +=
      "  Left stick steers (and walks or drives with the triggers let go), right trigger drives, left\n"
      "  trigger brakes; F1 shows the debug overlay.\n";
  return out;
}

std::string KeyBindings::panel_help() const {
  std::string out;
  for (const ActionInfo& a : actions()) {
    const int i = static_cast<int>(a.action);
    // An action without pad buttons drops the brackets altogether, while one without keys still
    // shows "-".
    out += joined(keys_[i]) + (pad_[i].empty() ? "" : " (" + joined(pad_[i]) + ")") + ": " + a.does + "\n";
  }
  return out + "Pad: the left stick steers, the triggers drive and brake\nF1: the debug overlay";
}

}  // namespace desktop_player
