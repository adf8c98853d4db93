/*
 * Turns the command line into one action and its exit status. run() parses the arguments into a
 * single Options value, refuses combinations that contradict each other, then loads the game
 * content and hands over to the chosen subcommand. The prefs command leaves before content is
 * looked for, since it needs only the save file. Results go to standard output and complaints to
 * standard error. run_cli wraps all of this so that an interruption unwinds the stack, and removes
 * temporary folders, before the process ends.
 */
#include "app/cli.hpp"

#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/content_location.hpp"
#include "desktop_player/key_bindings.hpp"
#include "desktop_player/play.hpp"
#include "desktop_player/replay.hpp"
#include "platform/engine/echo.hpp"
#include "platform/prefs/pref_file.hpp"
#include "platform/prefs/private_file.hpp"
#include "platform/prefs/save_dir.hpp"
#include "scenario/monkey.hpp"
#include "scenario/prefs_listing.hpp"
#include "scenario/runner.hpp"
#include "scenario/temp_folder.hpp"
#include "scenes/content_loader.hpp"
#include "session/interruption.hpp"

namespace fs = std::filesystem;

namespace app {

namespace {

// Exit status for unusable input, for data that cannot be fully read and for reports that cannot
// be written. It differs from 1, which play_monkey returns when a run found a failure.
constexpr int kBadInput = 2;

// CLI11 writes parsed values straight into these members, so an initial value is what an option
// has when it is not given. The optional ones keep "not given" apart from a given value, even an
// empty one.
struct Options {
  std::optional<std::string> content;
  std::optional<std::string> save_dir;
  bool fresh = false;
  bool journal = false;
  uint32_t seed = 1;
  int fps = 60;
  std::string platform = "android";
  int device_memory = 4096;  // MB
  std::string ads;
  std::string log_level = "off";
  bool trace = false;
  bool version = false;
  std::vector<std::string> files;
  // monkey
  std::optional<double> minutes;
  std::optional<long> frames;
  std::string scene;
  std::optional<std::string> report;
  double timeout = 0;
  // play
  std::string window = "1280x720";
  std::optional<std::string> clock;
  desktop_player::PlayOptions play;
  desktop_player::ReplayOptions replay;
  std::optional<std::string> replay_file;
};

// A number from `low` (itself only when `low_allowed`) to `high`. CLI11's ranges let NaN through, since
// every comparison with it is false, and a NaN cast to a count is anything at all.
CLI::Validator finite_number(double low, bool low_allowed, double high) {
  char range[96];
  std::snprintf(range, sizeof range, "%s %g to %g", low_allowed ? "from" : "above", low, high);
  // The range text is copied into the closure because the local buffer is gone by the time parsing
  // calls it. For CLI11 an empty returned string means the value is accepted.
  return CLI::Validator(
      [low, low_allowed, high, text = std::string(range)](std::string& input) -> std::string {
        double v = 0;
        if (!CLI::detail::lexical_cast(input, v)) return stv::quoted(input) + " is not a number";
        // With low 0, low_allowed false and high 1e6, "0.5" and "1000000" pass, while "0", "-1",
        // "inf" and "nan" are refused.
        if (!std::isfinite(v) || v < low || (v == low && !low_allowed) || v > high)
          return stv::quoted(input) + " is not a number " + text;
        return {};
      },
      "NUMBER " + std::string(range));
}

// These options belong to the program, not to one subcommand. References to the members of `o` are
// kept by the parser, so `o` must outlive the parse.
void add_options(CLI::App& app, Options& o) {
  app.add_option("--content", o.content,
                 "Folder of the game's content files (default: content/ beside the program, else the "
                 "installed share/stuntville/content)")
      ->type_name("DIR");
  app.add_option("--save-dir", o.save_dir,
                 "Save folder to use (default: a fresh one per script; for prefs the "
                 "player's save folder)")
      ->type_name("DIR");
  app.add_flag("--fresh", o.fresh, "Use a new temporary save folder");
  app.add_option("--seed", o.seed, "Seed of the shared random generator")->check(CLI::Range(0u, 4294967295u));
  app.add_option("--fps", o.fps, "Headless frame rate")->check(CLI::Range(3, 1000));
  app.add_option("--platform", o.platform, "What the application reports as its platform")
      ->check(CLI::IsMember({"android", "desktop"}));
  app.add_option("--device-memory", o.device_memory,
                 "System memory the device reports, in MB (picks the rendering quality tier)")
      ->check(CLI::Range(1, 1048576));
  app.add_option("--ads", o.ads, "Advert policy of the simulated SDKs")
      ->check(CLI::IsMember({"fill", "nofill", "offline"}));
  app.add_option("--log-level", o.log_level, "Game log lines echoed to standard error")
      ->check(CLI::IsMember({"off", "error", "all"}));
  app.add_flag("--trace", o.trace, "Print each script line as it runs, with the frame and game time");
  app.add_flag("--version", o.version, "Print the game's version");
}

// Translates the parsed text into the settings shared by the run, tour, monkey and play commands.
// The strings compared here were already limited to known words by the checks in add_options, so
// "android" is the only other platform that can arrive.
scenario::RunOptions run_options(const Options& o) {
  scenario::RunOptions r;
  r.device.seed = o.seed;
  r.device.fps = o.fps;
  r.device.platform = o.platform == "desktop" ? stv::Platform::Desktop : stv::Platform::Android;
  r.device.ads = o.ads;
  r.device.memory_mb = o.device_memory;
  if (o.log_level != "off") {
    const bool errors_only = o.log_level == "error";
    // The level choice is captured by value because the sink is called long after this function
    // has returned. With the level "off" no sink is installed here.
    r.device.log_sink = [errors_only](const stv::LogLine& line) {
      if (errors_only && line.level != stv::LogLevel::Error) return;
      std::cerr << "[frame " << line.frame << "] " << (line.level == stv::LogLevel::Error ? "error: " : "")
                << stv::printable_line(line.text) << "\n";
    };
  }
  if (o.save_dir) r.save_dir = *o.save_dir;
  r.trace = o.trace;
  r.timeout.seconds = o.timeout;
  return r;
}

// The save folder the options name (--fresh: a temporary one, removed with `temp`); empty, after saying
// why, when none is known.
fs::path save_folder(const Options& o, std::optional<scenario::TempFolder>& temp) {
  // The temporary folder is owned by the caller's optional, so the caller must keep `temp` alive
  // for as long as it uses the returned path.
  if (o.fresh) return temp.emplace().path();
  fs::path dir = stv::resolve_save_dir(o.save_dir ? std::optional<fs::path>(*o.save_dir) : std::nullopt);
  if (dir.empty())
    std::cerr
        << "stuntville: no save folder: set STUNTVILLE_HOME, XDG_DATA_HOME or HOME, or pass --save-dir\n";
  return dir;
}

// Lists what can be read, then adds notes on standard error about what could not, so the listing
// can be redirected by itself. Having no save file is an ordinary state and returns 0.
int print_prefs(const Options& o) {
  std::optional<scenario::TempFolder> temp;
  const fs::path dir = save_folder(o, temp);
  if (dir.empty()) return kBadInput;
  // Only looks: nothing in the folder is created, moved or changed, whatever state the file is in.
  const fs::path file = dir / session::GameSession::kStoreFile;
  stv::PrefFileContents c = stv::read_pref_file(file);
  using Status = stv::PrefFileContents::Status;
  const std::string where = "'" + stv::echoed(file.string()) + "'";
  if (c.status == Status::Missing) {
    std::cout << "No save data in " << stv::echoed(dir.string(), stv::kLineLimit) << "\n";
    return 0;
  }
  // A damaged file: what the game's next start keeps of it, read from a private copy.
  std::string damage;
  if (c.status == Status::Corrupt) {
    // The second read replaces the first only when it succeeds. Its contents carry status Ok, so
    // the original problem is saved in `damage` beforehand; otherwise `c` stays Corrupt and is
    // refused below.
    if (stv::PrefFileContents readable = stv::read_damaged_pref_file(file); readable.status == Status::Ok) {
      damage = c.problem;
      c = std::move(readable);
    }
  }
  // A Foreign file marked as newer passes this test: its entries are listed and its problem is
  // added as a note further down. Other Foreign files are refused here.
  if (c.status == Status::Unavailable || c.status == Status::Corrupt ||
      (c.status == Status::Foreign && !c.newer)) {
    std::cerr << "stuntville: cannot read the save data in " << where << " (" << stv::to_string(c.status)
              << "): " << stv::echoed(c.problem) << "\n";
    return kBadInput;
  }
  std::cout << (o.journal ? "Balance changes in " : "Save data in ")
            << stv::echoed(file.string(), stv::kLineLimit)
            << (damage.empty() ? ":\n" : " (damaged; what can still be read):\n");
  if (o.journal)
    scenario::list_journal(c.journal.rows, std::cout, "  ");
  else
    scenario::list_prefs(c.entries, std::cout, "  ");
  if (o.journal && !c.journal.problem.empty())
    std::cerr << "stuntville: " << where << ": the journal: " << stv::echoed(c.journal.problem) << "\n";
  if (o.journal)
    for (const stv::DroppedJournalRow& d : c.journal.dropped)
      std::cerr << "stuntville: " << where << ": cannot read journal row " << d.seq << ": "
                << stv::echoed(d.reason) << "\n";
  if (!damage.empty())
    std::cerr << "stuntville: " << where << " is damaged (" << stv::echoed(damage)
              << "); the game's next start writes what can still be read into a fresh file and keeps a copy "
                 "of this one\n";
  if (c.incomplete)
    std::cerr << "stuntville: " << where << ": more rows may be lost where the file cannot be read at all\n";
  if (c.status == Status::Foreign)
    std::cerr << "stuntville: " << where << ": " << stv::echoed(c.problem) << "\n";
  for (const stv::DroppedPref& d : c.dropped)
    std::cerr << "stuntville: " << where << ": cannot read key \"" << stv::echoed(d.key)
              << "\": " << stv::echoed(d.reason) << "\n";
  for (const stv::ClampedPref& k : c.clamped)
    std::cerr << "stuntville: " << where << ": key \"" << stv::echoed(k.key) << "\" holds " << k.stored
              << ", beyond what a stored integer holds; it is listed, and kept by the game, as " << k.kept
              << "\n";
  // The listing has been printed by now, but a script calling this command must still notice
  // trouble: a single dropped or clamped key, or a damaged file, gives 2 instead of 0.
  return c.dropped.empty() && c.clamped.empty() && damage.empty() ? 0 : kBadInput;
}

// The report, and beside it the failing run and its shrunk form as scripts.
int write_report_files(const scenario::MonkeyResult& result, const scenario::MonkeyOptions& options,
                       const fs::path& report) {
  // The scripts hold every stored key: the owner's alone, whatever the umask.
  auto write = [](const fs::path& file, const std::string& text) {
    std::string problem;
    // Comes before the stream is opened, so no text is written when the file cannot be made
    // private.
    if (!stv::own_private_file(file, problem)) {
      std::cerr << "stuntville: " << stv::printable_line(problem) << "\n";
      return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, and a full disk may show only then. The test after it therefore
    // covers opening, writing and closing together.
    out.close();
    if (!out) std::cerr << "stuntville: cannot write " << stv::quoted(file.string()) << "\n";
    return static_cast<bool>(out);
  };
  // A bare name such as "report.txt" has no parent path and needs no folder; "runs/report.txt" has
  // "runs" created first.
  if (std::string problem;
      report.has_parent_path() && !stv::create_private_folders(report.parent_path(), problem)) {
    std::cerr << "stuntville: " << stv::printable_line(problem) << "\n";
    return kBadInput;
  }
  std::ostringstream text;
  scenario::write_monkey_report(result, options, text);
  bool ok = write(report, text.str());
  if (result.failure) {
    // replace_extension changes the path it is called on, so each script starts from its own copy:
    // "out.txt" gives "out.scn" and "out.min.scn".
    fs::path script = report, shrunk = report;
    // The write stands before `&& ok` so that it is tried even when an earlier file failed. The
    // other way round, short-circuiting would skip it.
    ok = write(script.replace_extension(".scn"), result.script) && ok;
    ok = write(shrunk.replace_extension(".min.scn"), result.shrunk) && ok;
  }
  return ok ? 0 : kBadInput;
}

// The player's own save folder unless one is named; --fresh plays on a folder removed afterwards.
int play_in_window(const Options& o, const GameContent& content, const scenario::RunOptions& options) {
  // A copy, because the options are const and the window size and clock are still text that has to
  // be parsed into it.
  desktop_player::PlayOptions play = o.play;
  const auto size = desktop_player::parse_window_size(o.window);
  if (!size) {
    std::cerr << "stuntville: --window " << stv::echoed(o.window)
              << ": expected WIDTHxHEIGHT, each from 160 to 16384 pixels\n";
    return kBadInput;
  }
  std::tie(play.width, play.height) = *size;
  // A replay returns before the save folder is resolved, so it works even where no save folder is
  // known. The parser has already refused --clock beside --replay.
  if (o.replay_file) {
    desktop_player::ReplayOptions replay = o.replay;
    replay.file = *o.replay_file;
    return desktop_player::replay(content, options.device, replay, play, std::cerr);
  }
  if (o.clock) {
    play.clock = stv::DateTime::parse(*o.clock);
    if (!play.clock) {
      std::cerr << "stuntville: --clock " << stv::echoed(*o.clock)
                << ": expected a local date-time \"YYYY-MM-DD HH:MM:SS\"\n";
      return kBadInput;
    }
  }
  // Declared here so that a --fresh folder lasts through the whole session and is removed when
  // this function returns.
  std::optional<scenario::TempFolder> temp;
  const fs::path dir = save_folder(o, temp);
  if (dir.empty()) return kBadInput;
  return desktop_player::play(content, options.device, dir, play, std::cerr);
}

// The monkey plays on the device the options describe; every run and every replay of the shrinking has a
// fresh save folder of its own, so a named one is refused rather than ignored.
int play_monkey(const Options& o, const GameContent& content, const scenario::RunOptions& options) {
  if (o.save_dir) {
    std::cerr << "stuntville: monkey: --save-dir cannot be used: the monkey plays each run and each replay "
                 "on a fresh save folder of its own\n";
    return kBadInput;
  }
  scenario::MonkeyOptions m;
  m.seed = o.seed;
  m.ads = o.ads;
  m.scene = o.scene;
  m.fps = options.device.fps;
  m.platform = options.device.platform;
  m.memory_mb = options.device.memory_mb;
  m.log_sink = options.device.log_sink;
  if (o.trace) m.trace = &std::cout;
  // The parser lets only one of the two lengths through; with neither, MonkeyOptions keeps its own
  // frame count. At 60 fps, 0.5 minutes gives 1800 frames, 0.001 gives 3.6, rounded to 4, and
  // 0.00001 rounds to 0 and is raised to 1.
  if (o.frames) m.frames = *o.frames;
  // At least one frame: a moment of play is not none.
  if (o.minutes) m.frames = std::max(1L, std::lround(*o.minutes * 60 * o.fps));
  const scenario::MonkeyResult result = scenario::run_monkey(content, m);
  // Printed before the files are tried, so the outcome is seen even when they cannot be written.
  // In that case the status is 2, whether or not the run found a failure.
  scenario::write_monkey_report(result, m, std::cout);
  if (o.report && write_report_files(result, m, *o.report) != 0) return kBadInput;
  return result.failure ? 1 : 0;
}

// The order of the checks matters: contradictions are refused before anything is touched, prefs
// runs without content, and --version comes after loading because the version is read from the
// content.
int run(int argc, char** argv) {
  Options o;
  CLI::App app{"Stuntville: scenario scripts, the narrated tour, the save data and the desktop player.",
               "stuntville"};
  // Set before the subcommands are added, because they take the setting over from their parent
  // when created. It lets program options follow the subcommand, as in "run a.scn --seed 7", where
  // "run" itself knows no --seed.
  app.fallthrough();
  add_options(app, o);
  CLI::App* run = app.add_subcommand("run", "Run scenario scripts, each in its own fresh game state");
  run->add_option("FILE", o.files, "Scenario scripts (.scn)")->required();
  // The check applies to typed values only: "--timeout 0" is refused, while the default of 0 stays
  // in place when the option is absent.
  run->add_option("--timeout", o.timeout, "Fail a script that runs longer than this in wall time")
      ->type_name("SECONDS")
      ->check(finite_number(0, false, 1e6));
  CLI::App* tour = app.add_subcommand("tour", "Play the bundled tour headless and narrate it");
  CLI::App* prefs = app.add_subcommand("prefs", "Print every stored key with its type and value");
  prefs->add_flag("--journal", o.journal,
                  "Print the journal of balance changes instead: the last 1,000 changes of coins, gems, NOS, "
                  "jumps, spins and fuel, each with what made it");
  CLI::App* monkey =
      app.add_subcommand("monkey", "Play at random and check the game's invariants every frame");
  // The pointer is kept so that --frames can name this option as one it excludes; giving both is
  // then a parse error.
  auto* minutes = monkey->add_option("--minutes", o.minutes, "Minutes of play (default 1)")
                      ->check(finite_number(0, false, 100000));
  monkey->add_option("--frames", o.frames, "Frames of play, at 60 per second")
      ->check(CLI::Range(1L, 1000000000L))
      ->excludes(minutes);
  monkey->add_option("--scene", o.scene, "Start in this scene instead of the Splash scene")
      ->check(CLI::IsMember({"Splash", "MainMenu", "PlayerSelection", "LevelSelection", "Gameplay"}));
  monkey
      ->add_option("--report", o.report,
                   "Write the report here and, on a failure, the run as FILE.scn and shrunk as FILE.min.scn")
      ->type_name("FILE");
  CLI::App* play = app.add_subcommand("play", "Play in a desktop window (needs a display)");
  // The scene, frames, record and clock options are kept as pointers for the excludes list of
  // --replay, which must therefore be added after them.
  auto* scene =
      play->add_option("--scene", o.play.scene, "Start in this scene instead of the Splash scene")
          ->check(CLI::IsMember({"Splash", "MainMenu", "PlayerSelection", "LevelSelection", "Gameplay"}));
  play->add_option("--window", o.window, "Size of the window in pixels")
      ->type_name("WxH")
      ->capture_default_str();
  play->add_flag("--fullscreen", o.play.fullscreen, "Cover the whole display");
  play->add_flag("--mute", o.play.mute, "Play without sound");
  auto* frames =
      play->add_option("--frames", o.play.frames, "Quit after this many frames of play, at 60 per second")
          ->check(CLI::Range(1L, 1000000000L));
  play->add_option("--screenshot", o.play.screenshot, "Save the last frame drawn as a PNG picture")
      ->type_name("FILE.png");
  auto* record =
      play->add_option("--record", o.play.record,
                       "Write the session as a scenario script that `stuntville run` replays headless")
          ->type_name("FILE.scn");
  auto* clock =
      play->add_option(
              "--clock", o.clock,
              "Start the game's clock at this local date-time instead of the machine's (for testing)")
          ->type_name("\"YYYY-MM-DD HH:MM:SS\"");
  auto* replay =
      play->add_option(
              "--replay", o.replay_file,
              "Watch a recorded session (a scenario script) instead of playing: the replay keys below "
              "drive the viewer, the script drives the game")
          ->type_name("FILE.scn")
          ->excludes(scene, frames, record, clock);
  // Without --replay this option is a parse error. The value must equal one of the listed speeds,
  // so "2" is accepted and "3" is not.
  play->add_option("--speed", o.replay.speed, "The replay's speed to start with")
      ->check(CLI::IsMember({0.25, 0.5, 1.0, 2.0, 4.0, 8.0}))
      ->needs(replay)
      ->capture_default_str();
  play->footer(desktop_player::KeyBindings().help() + desktop_player::replay_help());
  // No subcommand is accepted at this point so that --version can stand alone; the case with
  // neither is caught after parsing.
  app.require_subcommand(0, 1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11's messages echo the arguments as given.
    std::ostringstream err;
    // A request for help also arrives as a ParseError: its text goes to standard output and its
    // code is 0. Real errors have various CLI11 codes, which are all folded into kBadInput below.
    const int code = app.exit(e, std::cout, err);
    std::istringstream lines(err.str());
    for (std::string line; std::getline(lines, line);) std::cerr << stv::printable_line(line) << "\n";
    return code == 0 ? 0 : kBadInput;
  }
  // An unset shell variable, as in --save-dir "$DIR", arrives as an empty name. Refusing it here
  // keeps it from reaching the folder lookup.
  if (o.save_dir && o.save_dir->empty()) {
    std::cerr << "stuntville: --save-dir: the folder name is empty\n";
    return kBadInput;
  }
  // save_folder looks at --fresh first and would pass over the named folder without a word.
  if (o.fresh && o.save_dir) {
    std::cerr << "stuntville: use either --fresh or --save-dir\n";
    return kBadInput;
  }
  // The same help text that --help prints, but on standard error and with a failing status, since
  // no action was asked for.
  if (!o.version && app.get_subcommands().empty()) {
    std::cerr << app.help();
    return kBadInput;
  }
  if (prefs->parsed()) return print_prefs(o);

  // The program's own path is a starting point for the search. argv[0] is read only when argc is
  // above 0, since an empty argument list has no program name.
  const ContentLocation where = locate_content(o.content ? std::optional<fs::path>(*o.content) : std::nullopt,
                                               executable_path(argc > 0 ? argv[0] : nullptr));
  if (!where.found) {
    std::cerr << "stuntville: " << stv::printable_line(where.problem()) << "\n";
    return kBadInput;
  }
  // Declared outside the try block because every command below uses it; a loading failure ends
  // here with its message.
  GameContent content;
  try {
    content = load_game_content(*where.found);
  } catch (const std::exception& e) {
    std::cerr << "stuntville: " << stv::printable_line(e.what()) << "\n";
    return kBadInput;
  }
  if (o.version) {
    std::cout << "stuntville " << content.app.version << "\n";
    return 0;
  }
  scenario::RunOptions options = run_options(o);
  options.content_dir = *where.found;
  if (run->parsed()) return scenario::run_scripts(o.files, content, options, std::cout);
  if (monkey->parsed()) return play_monkey(o, content, options);
  if (play->parsed()) return play_in_window(o, content, options);
  if (tour->parsed()) {
    options.narrate = true;
    // The tour is an ordinary script run through the same runner, with narration switched on. Its
    // location is worked out from the program's path and the content folder already found.
    const fs::path script = locate_tour(executable_path(argc > 0 ? argv[0] : nullptr), *where.found);
    return scenario::run_scripts({script.string()}, content, options, std::cout);
  }
  return 0;
}

}  // namespace

// The guard is set up before any work starts, so an interruption surfaces as an Interrupted
// exception and destructors run on the way out. The handler has no return value of its own and
// relies on end_by not coming back. Other exceptions pass through to the caller.
int run_cli(int argc, char** argv) {
  try {
    const session::InterruptionGuard guard;
    return run(argc, argv);
  } catch (const session::Interrupted& interrupted) {
    // The temporary save folders went with the unwinding.
    session::InterruptionGuard::end_by(interrupted.signal);
  }
}

}  // namespace app
