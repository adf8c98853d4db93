// The monkey player: plays the game at random, as a restless player would, under the invariant watch.
// Every action is a scenario-script line, so a failing run is a script that `stuntville run` replays;
// the failing script is then shrunk to the few actions that still fail the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scenario/invariant_watch.hpp"
#include "scenario/monkey_driver.hpp"
#include "scenes/content.hpp"
#include "session/game_session.hpp"

namespace scenario {

struct MonkeyOptions {
  uint32_t seed = 1;
  long frames = 60 * 60;  // the budget, in frames
  std::string scene;      // empty: from the Splash scene, as a player launching the game
  std::string ads;        // the starting advert policy: fill, nofill, offline; empty: filled
  // The device, as the script's first lines set it (so a replay plays on the same one).
  int fps = 60;
  stv::Platform platform = stv::Platform::Android;
  int memory_mb = 4096;
  bool shrink = true;
  session::GameSession::SceneSetup scenes;  // the game's scenes when empty
  // The run itself (not the shrinking's replays): its log lines, and each line as it runs.
  std::function<void(const stv::LogLine&)> log_sink;
  std::ostream* trace = nullptr;
};

// What went wrong: a broken invariant, or a line the game could not run (it threw).
struct MonkeyFailure {
  std::string kind;  // the invariant, or "script"
  std::string message;
  std::string dump;
  int line = 0;  // of the failing line in `script`
};

struct MonkeyResult {
  long frames = 0;
  long actions = 0;
  std::vector<std::string> scenes;  // played in, in the order first reached
  MissionTally missions;            // the mission kinds started and won
  std::optional<MonkeyFailure> failure;
  std::vector<std::string> last_actions;  // the last 50 lines before the failure, oldest first
  std::string script;                     // the whole run as a script
  std::vector<stv::JournalRow> journal;   // the store's journal of balance changes at the end
  std::vector<stv::PrefEntry> stored;     // and every stored key
  std::string shrunk;                     // a shorter script that fails the same way
  int replays = 0;                        // runs the shrinking made
};

MonkeyResult run_monkey(const GameContent& content, const MonkeyOptions& options);

// Runs a monkey script headless; the failure it ends with, if any.
std::optional<MonkeyFailure> replay_monkey_script(const std::string& script, const GameContent& content,
                                                  const session::GameSession::SceneSetup& scenes);

void write_monkey_report(const MonkeyResult& result, const MonkeyOptions& options, std::ostream& out);

}  // namespace scenario
