/*
 * Plays the game with random actions, records each one as script lines and, once a line fails,
 * looks for a shorter script that fails the same way. The first run and the replays both go
 * through the Player class, which parses and runs one line at a time, so both judge a failure
 * alike. run_monkey asks the hands for an action, plays its lines and then lets the hands look at
 * the outcome. The recorded actions feed shrink, which replays subsets of them behind the same
 * header, each in a new Player.
 */
#include "scenario/monkey.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/engine/echo.hpp"
#include "platform/services/application.hpp"
#include "scenario/executor.hpp"
#include "scenario/monkey_hands.hpp"
#include "scenario/script_failure.hpp"
#include "scenario/script_parser.hpp"
#include "scenario/temp_folder.hpp"

namespace scenario {

namespace {

// Counts script lines, header lines included; one action can take several of them.
constexpr size_t kLastActions = 50;
// Shrinking replays the run again and again; past this many it keeps what it has.
constexpr int kMaxReplays = 400;

using Action = std::vector<std::string>;

std::string join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

std::vector<std::string> header(const MonkeyOptions& o) {
  std::vector<std::string> lines = {
      "# The monkey's run with seed " + std::to_string(o.seed) + "; replay it with `stuntville run FILE`.",
      "seed " + std::to_string(o.seed)};
  // A Player starts from these defaults, and run_monkey hands it only the log sink directly. The
  // lines written here carry the other device options into the run and its replays.
  const session::DeviceSettings usual;
  if (o.fps != usual.fps) lines.push_back("fps " + std::to_string(o.fps));
  if (o.platform != usual.platform) lines.push_back("platform desktop");
  if (o.memory_mb != usual.memory_mb) lines.push_back("memory " + std::to_string(o.memory_mb));
  if (!o.ads.empty()) lines.push_back("ads policy " + o.ads);
  // The run loop takes its frame count from the watch, so this line must stay in the header.
  lines.push_back("watch invariants");
  lines.push_back(o.scene.empty() ? "boot" : "load " + o.scene);
  return lines;
}

// Runs script lines in one game state, one at a time, as the monkey chooses them or as a replay reads them.
class Player {
 public:
  Player(const GameContent& content, const session::GameSession::SceneSetup& scenes,
         session::DeviceSettings device = {}, std::ostream* trace = nullptr)
      : session_(content, folder_.path(), std::move(device), scenes),
        executor_(session_, trace ? *trace : out_, trace != nullptr) {}

  // False once the game failed; `failure` says how.
  bool run(const std::string& text, int number) {
    // Text that parses to no lines runs nothing and counts as a success.
    ParseResult parsed = parse_script(text, "monkey");
    if (parsed.error) {
      failure_ = MonkeyFailure{
          "script", "cannot parse " + stv::quoted(text) + ": " + parsed.error->message, {}, number};
      return false;
    }
    for (Line& line : parsed.script.lines) {
      // Each text is parsed alone, so the caller's number gives the line its place in the whole
      // script.
      line.number = number;
      try {
        executor_.run(line);
      } catch (const ScriptFailure& f) {
        // Broken invariants and plain script errors both arrive as ScriptFailure. A violation
        // recorded by the watch tells them apart and supplies the kind and the dump.
        const InvariantWatch* watch = executor_.watch();
        if (watch && watch->violation())
          failure_ = MonkeyFailure{watch->violation()->invariant, f.what(), watch->violation()->dump, number};
        else
          failure_ = MonkeyFailure{"script", f.what(), {}, number};
        return false;
      }
    }
    return true;
  }

  session::GameSession& session() { return session_; }
  const InvariantWatch* watch() const { return executor_.watch(); }
  const std::optional<MonkeyFailure>& failure() const { return failure_; }

 private:
  // Members are built in this order: session_ needs the folder's path, and executor_ needs
  // session_ and out_. Keep the order when adding fields.
  TempFolder folder_;
  session::GameSession session_;
  std::ostringstream out_;
  Executor executor_;
  std::optional<MonkeyFailure> failure_;
};

// Accepts an action of one line such as "wait 0.30s". "wait 300ms" also ends in s but is refused,
// since shrink reads the number as seconds. A wait between a press and its release sits in a
// longer action and is left alone.
bool is_wait(const Action& a) {
  return a.size() == 1 && a[0].starts_with("wait ") && a[0].ends_with("s") && !a[0].ends_with("ms");
}

// Script errors share one kind, so their messages must match too; for an invariant its name is
// enough. Line numbers are not compared, because they shift as actions are dropped.
bool same_failure(const MonkeyFailure& a, const MonkeyFailure& b) {
  return a.kind == b.kind && (a.kind != "script" || a.message == b.message);
}

std::optional<MonkeyFailure> replay(const std::vector<std::string>& head, const std::vector<Action>& actions,
                                    const GameContent& content,
                                    const session::GameSession::SceneSetup& scenes) {
  std::vector<std::string> lines = head;
  for (const Action& a : actions) lines.insert(lines.end(), a.begin(), a.end());
  return replay_monkey_script(join(lines), content, scenes);
}

// Drops runs of actions while the script still fails the same way: halves first, then ever shorter runs.
std::vector<Action> shrink(const std::vector<std::string>& head, std::vector<Action> actions,
                           const MonkeyFailure& failure, const GameContent& content,
                           const MonkeyOptions& options, int& replays) {
  const session::GameSession::SceneSetup& scenes = options.scenes;
  // The session steps a float frame time.
  const float frame_time = 1.0f / static_cast<float>(options.fps);
  // For 10 actions the chunks are 5, 2 and 1, then integer division gives 0 and ends the loop. A
  // single action starts at 0 and is never dropped.
  for (size_t chunk = actions.size() / 2; chunk >= 1 && replays < kMaxReplays; chunk /= 2) {
    for (size_t start = 0; start < actions.size() && replays < kMaxReplays;) {
      std::vector<Action> fewer(actions.begin(), actions.begin() + static_cast<long>(start));
      // The clamp covers a short last run: with 7 actions, chunk 3 and start 6, the end is 7
      // rather than 9.
      fewer.insert(fewer.end(), actions.begin() + static_cast<long>(std::min(actions.size(), start + chunk)),
                   actions.end());
      ++replays;
      const std::optional<MonkeyFailure> f = replay(head, fewer, content, scenes);
      // A replay that passes, or fails in another way, keeps the run of actions, so the search
      // stays on the original failure.
      if (f && same_failure(*f, failure))
        actions = std::move(fewer);  // the next run now starts where this one did
      else
        start += chunk;
    }
  }
  // Neighbouring waits read better as one count of the frames they run.
  std::vector<Action> merged;
  long run = 0;
  for (const Action& a : actions) {
    if (!is_wait(a)) {
      if (run > 0) merged.push_back({"frames " + std::to_string(run)});
      run = 0;
      merged.push_back(a);
      continue;
    }
    // Skips the five characters of "wait "; strtod then stops at the closing s. Each wait is
    // converted to frames before adding, not summed in seconds first.
    run += frames_for(std::strtod(a[0].c_str() + 5, nullptr), frame_time);
  }
  if (run > 0) merged.push_back({"frames " + std::to_string(run)});
  // The merged form is returned only if a replay proves it fails alike; with no replays left, the
  // separate waits stay.
  if (merged.size() < actions.size() && replays < kMaxReplays) {
    ++replays;
    const std::optional<MonkeyFailure> f = replay(head, merged, content, scenes);
    if (f && same_failure(*f, failure)) return merged;
  }
  return actions;
}

}  // namespace

std::optional<MonkeyFailure> replay_monkey_script(const std::string& script, const GameContent& content,
                                                  const session::GameSession::SceneSetup& scenes) {
  Player player(content, scenes);
  std::istringstream in(script);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number)
    if (!player.run(line, number)) return player.failure();
  return std::nullopt;
}

MonkeyResult run_monkey(const GameContent& content, const MonkeyOptions& options) {
  MonkeyResult result;
  const std::vector<std::string> head = header(options);
  std::vector<std::string> lines;
  std::vector<Action> actions;
  session::DeviceSettings device;
  device.log_sink = options.log_sink;
  Player player(content, options.scenes, device, options.trace);
  MonkeyHands hands(options.seed, options.scene, content);

  auto play = [&](const std::string& text) {
    // Recorded before it runs, so the failing line is in the script and the size is its number,
    // counted from 1.
    lines.push_back(text);
    return player.run(text, static_cast<int>(lines.size()));
  };
  // Stops at the first header line that fails; the loop below is then skipped.
  bool going = std::all_of(head.begin(), head.end(), play);
  // The budget is checked between actions, so the last action may run past it.
  while (going && player.watch()->frames() < options.frames) {
    stv::Engine& engine = player.session().engine();
    Action action = hands.next(engine, player.session().device().online, player.watch()->real_time());
    ++result.actions;
    // The lines after a failing one never ran: the script ends with the failure. A quit (the exit button)
    // closes the app there and then: the player launches it again.
    auto quit = [&] { return player.session().engine().service<stv::Application>().quit_requested(); };
    size_t played = 0;
    while (going && played < action.size() && !quit()) going = play(action[played++]);
    // Cuts the lines a failure or a quit left unplayed, so that replays contain only what ran.
    action.resize(played);
    if (going && quit()) {
      for (std::string& line : hands.relaunch()) {
        // Relaunch lines join the action that quit, so shrinking keeps or drops both together.
        action.push_back(line);
        if (!(going = play(line))) break;
      }
    }
    actions.push_back(std::move(action));
    if (going) hands.observe(player.session().engine());
  }
  result.missions = hands.missions();
  const stv::PrefStore& store = player.session().store();
  result.journal.assign(store.journal().begin(), store.journal().end());
  result.stored = store.entries();
  // Stays null when the header failed before the watch was set up; the counts then remain zero.
  if (const InvariantWatch* watch = player.watch()) {
    result.frames = watch->frames();
    result.scenes = watch->scenes();
  }
  result.script = join(lines);
  result.failure = player.failure();
  if (!result.failure) return result;

  const size_t keep = std::min(lines.size(), kLastActions);
  result.last_actions.assign(lines.end() - static_cast<long>(keep), lines.end());
  result.shrunk = result.script;
  if (options.shrink) {
    const std::vector<Action> few = shrink(head, actions, *result.failure, content, options, result.replays);
    std::vector<std::string> shrunk = head;
    for (const Action& a : few) shrunk.insert(shrunk.end(), a.begin(), a.end());
    result.shrunk = join(shrunk);
  }
  return result;
}

void write_monkey_report(const MonkeyResult& r, const MonkeyOptions& options, std::ostream& out) {
  out << "monkey seed " << options.seed << ": " << r.frames << " frames, " << r.actions << " actions, ";
  std::string scenes;
  for (const std::string& s : r.scenes) scenes += (scenes.empty() ? "" : ", ") + s;
  std::string missions;
  // Three jumps started and one won read "jump 3/1".
  for (size_t k = 0; k < kMissionKinds; ++k)
    missions += std::string(k ? ", " : "") + std::string(mission_kind_name(static_cast<MissionKind>(k))) +
                " " + std::to_string(r.missions.started[k]) + "/" + std::to_string(r.missions.won[k]);
  const std::string played = "scenes played: " + scenes + "\nmissions started/won: " + missions + "\n";
  if (!r.failure) {
    out << "every invariant held\n" << played;
    return;
  }
  out << "FAILED\n" << r.failure->message << "\n" << played;
  // Failures of kind "script" carry no dump, so the section is left out for them.
  if (!r.failure->dump.empty()) out << "\nthe game at the failure:\n" << r.failure->dump;
  out << "\nthe last " << r.last_actions.size() << " lines played, the failing one last:\n";
  for (const std::string& l : r.last_actions) out << "  " << l << "\n";
  out << "\na shorter script that fails the same way (" << r.replays << " replays to find it):\n" << r.shrunk;
}

}  // namespace scenario
