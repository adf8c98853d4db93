/*
 * Takes scenario scripts from file to verdict: read, parse, apply the lines that shape the
 * content, build a game session, then run the lines in order. A failure along the way becomes a
 * result with a place and a message, and the first one ends that script. The batch loop carries on
 * with the next file and folds the results into one exit code.
 */
#include "scenario/runner.hpp"

#include <sstream>

#include "platform/engine/echo.hpp"
#include "scenario/executor.hpp"
#include "scenario/narrator.hpp"
#include "scenario/script_failure.hpp"
#include "scenario/script_file.hpp"
#include "scenario/script_parser.hpp"
#include "scenario/temp_folder.hpp"
#include "scenes/content_loader.hpp"

namespace scenario {

ScriptResult run_script(const std::string& file, const GameContent& content, const RunOptions& options,
                        std::ostream& out) {
  using Status = ScriptResult::Status;
  // The timeout counts from before the read, so a file that is slow to read cannot outlast it.
  RunOptions timed = options;
  // Set on a copy, because the batch hands the same options to each script and each needs its own
  // start time.
  timed.timeout.since = options.timeout.read_now();
  ScriptFile script = read_script_file(file);
  if (!script.text) return {Status::Broken, file, script.problem};
  return run_script_text(*script.text, file, content, timed, out);
}

ScriptResult run_script_text(std::string_view text, const std::string& file, const GameContent& content,
                             const RunOptions& options, std::ostream& out) {
  using Status = ScriptResult::Status;
  ParseResult parsed = parse_script(text, file);
  if (parsed.error)
    return {Status::Broken,
            file + ":" + std::to_string(parsed.error->line) + ":" + std::to_string(parsed.error->column),
            parsed.error->message};

  // `content` and `no-ads` lines shape the game before it starts.
  session::DeviceSettings device = options.device;
  std::vector<ContentOverride> overrides;
  std::optional<GameContent> edited;
  for (const Line& line : parsed.script.lines) {
    if (std::holds_alternative<NoAds>(line.command)) device.no_ads = true;
    const auto* edit = std::get_if<ContentEdit>(&line.command);
    if (!edit) continue;
    if (options.content_dir.empty())
      return {Status::Broken, file + ":" + std::to_string(line.number),
              "content: no content folder to change in this run"};
    // The list keeps growing and each load applies all of it, so after three such lines the last
    // load carries three changes, and that is the content the game gets.
    overrides.push_back({edit->file, edit->pointer, edit->json});
    // Loaded after each line, so an error names the line that caused it.
    try {
      edited = load_game_content(options.content_dir, overrides);
    } catch (const std::exception& e) {
      return {Status::Broken, file + ":" + std::to_string(line.number), e.what()};
    }
  }

  // The order of these three matters: locals are destroyed in reverse, so the session goes first,
  // then the narrator, then the folder the session was given. Being optional, they can be filled
  // inside the try and live on after it.
  std::optional<TempFolder> temp;
  std::optional<Narrator> narrator;  // outlives the game state it listens to
  std::optional<session::GameSession> session;
  try {
    if (!options.save_dir) temp.emplace();
    session.emplace(edited ? *edited : content, options.save_dir ? *options.save_dir : temp->path(), device,
                    options.scenes);
  } catch (const std::exception& e) {
    return {Status::Broken, file, e.what()};
  }
  if (options.narrate) narrator.emplace(*session, out);
  Executor executor(*session, out, options.trace, options.timeout);
  for (const Line& line : parsed.script.lines) {
    try {
      executor.run(line);
    } catch (const ScriptFailure& f) {
      // A check that did not hold counts as Failed, a line that could not run as Broken. Returning
      // here also skips the remaining lines and the narrator's summary.
      return {f.kind == ScriptFailure::Kind::Check ? Status::Failed : Status::Broken,
              file + ":" + std::to_string(line.number), f.what()};
    }
  }
  if (narrator) narrator->summary();
  return {Status::Passed, file, ""};
}

int run_scripts(const std::vector<std::string>& files, const GameContent& content, const RunOptions& options,
                std::ostream& out) {
  int passed = 0, failed = 0, code = 0;
  for (const std::string& file : files) {
    ScriptResult r = run_script(file, content, options, out);
    if (r.status == ScriptResult::Status::Passed) {
      ++passed;
      out << "PASS " << stv::echoed(file, stv::kLineLimit) << "\n";
      continue;
    }
    ++failed;
    out << "FAIL " << stv::printable_line(r.where + ": " + r.message) << "\n";
    // The worst result wins whatever the order: a broken script followed by a failed one gives
    // max(2, 1) = 2.
    code = std::max(code, r.status == ScriptResult::Status::Failed ? 1 : 2);
  }
  out << passed << " passed, " << failed << " failed\n";
  out.flush();
  return code;
}

}  // namespace scenario
