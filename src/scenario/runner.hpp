// Runs scenario script files, each in its own fresh game state, and reports one line per script:
//   PASS file            FAIL file:line: reason
// then "N passed, N failed". Exit code 0 when all passed, 1 when a check failed, 2 when a script could
// not be run (unreadable, not parsed, an unknown name or type).
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/executor.hpp"
#include "scenes/content.hpp"
#include "session/game_session.hpp"

namespace scenario {

struct RunOptions {
  session::DeviceSettings device;
  std::optional<std::filesystem::path> save_dir;  // shared by every script; else a fresh folder each
  bool trace = false;                             // print each line as it runs
  bool narrate = false;                           // narrate the play-through and end with a summary
  session::GameSession::SceneSetup scenes;        // the game's scenes when empty
  WallLimit timeout;                              // wall time each script may run
  std::filesystem::path content_dir;              // where `content` lines read the files they change
};

struct ScriptResult {
  enum class Status { Passed, Failed, Broken };
  Status status = Status::Passed;
  std::string where;  // file:line or file:line:column
  std::string message;
};

ScriptResult run_script(const std::string& file, const GameContent& content, const RunOptions& options,
                        std::ostream& out);
// The same for a script's text; `file` names it in the report.
ScriptResult run_script_text(std::string_view text, const std::string& file, const GameContent& content,
                             const RunOptions& options, std::ostream& out);
int run_scripts(const std::vector<std::string>& files, const GameContent& content, const RunOptions& options,
                std::ostream& out);

}  // namespace scenario
