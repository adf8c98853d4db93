#include "app/cli.hpp"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "app/prefs_listing.hpp"
#include "app/runner.hpp"
#include "app/temp_folder.hpp"
#include "platform/prefs/save_dir.hpp"
#include "scenes/content_loader.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kBadInput = 2;

struct Options {
  std::string content = "content";
  std::optional<std::string> save_dir;
  bool fresh = false;
  uint32_t seed = 1;
  int fps = 60;
  std::string platform = "android";
  std::string ads;
  std::string log_level = "off";
  bool trace = false;
  bool version = false;
  std::vector<std::string> files;
};

void add_options(CLI::App& app, Options& o) {
  app.add_option("--content", o.content, "Folder of the game's content files")->type_name("DIR");
  app.add_option("--save-dir", o.save_dir,
                 "Save folder to use (default: a fresh one per script; for prefs the "
                 "player's save folder)")
      ->type_name("DIR");
  app.add_flag("--fresh", o.fresh, "Use a new temporary save folder");
  app.add_option("--seed", o.seed, "Seed of the shared random generator")->check(CLI::Range(0u, 4294967295u));
  app.add_option("--fps", o.fps, "Headless frame rate")->check(CLI::Range(3, 1000));
  app.add_option("--platform", o.platform, "What the application reports as its platform")
      ->check(CLI::IsMember({"android", "desktop"}));
  app.add_option("--ads", o.ads, "Advert policy of the simulated SDKs")
      ->check(CLI::IsMember({"fill", "nofill", "offline"}));
  app.add_option("--log-level", o.log_level, "Game log lines echoed to standard error")
      ->check(CLI::IsMember({"off", "error", "all"}));
  app.add_flag("--trace", o.trace, "Print each script line as it runs, with the frame and game time");
  app.add_flag("--version", o.version, "Print the game's version");
}

scenario::RunOptions run_options(const Options& o) {
  scenario::RunOptions r;
  r.device.seed = o.seed;
  r.device.fps = o.fps;
  r.device.platform = o.platform == "desktop" ? stv::Platform::Desktop : stv::Platform::Android;
  r.device.ads = o.ads;
  if (o.log_level != "off") {
    const bool errors_only = o.log_level == "error";
    r.device.log_sink = [errors_only](const stv::LogLine& line) {
      if (errors_only && line.level != stv::LogLevel::Error) return;
      std::cerr << "[frame " << line.frame << "] " << (line.level == stv::LogLevel::Error ? "error: " : "")
                << line.text << "\n";
    };
  }
  if (o.save_dir) r.save_dir = *o.save_dir;
  r.trace = o.trace;
  return r;
}

int print_prefs(const Options& o) {
  std::optional<scenario::TempFolder> temp;
  fs::path dir;
  if (o.fresh) {
    temp.emplace();
    dir = temp->path();
  } else {
    dir = stv::resolve_save_dir(o.save_dir ? std::optional<fs::path>(*o.save_dir) : std::nullopt);
    if (dir.empty()) {
      std::cerr
          << "stuntville: no save folder: set STUNTVILLE_HOME, XDG_DATA_HOME or HOME, or pass --save-dir\n";
      return kBadInput;
    }
  }
  const fs::path file = dir / GameSession::kStoreFile;
  if (!fs::exists(file)) {
    std::cout << "No save data in " << dir.string() << "\n";
    return 0;
  }
  stv::Log log;
  log.set_sink([](const stv::LogLine& line) { std::cerr << line.text << "\n"; });
  stv::PrefStore store(file, log);
  std::cout << "Save data in " << file.string() << ":\n";
  scenario::list_prefs(store, std::cout, "  ");
  return 0;
}

}  // namespace

int run_cli(int argc, char** argv) {
  Options o;
  CLI::App app{"Stuntville, headless: scenario scripts, the narrated tour and the save data.", "stuntville"};
  app.fallthrough();
  add_options(app, o);
  CLI::App* run = app.add_subcommand("run", "Run scenario scripts, each in its own fresh game state");
  run->add_option("FILE", o.files, "Scenario scripts (.scn)")->required();
  CLI::App* tour = app.add_subcommand("tour", "Play the bundled tour headless and narrate it");
  CLI::App* prefs = app.add_subcommand("prefs", "Print every stored key with its type and value");
  app.require_subcommand(0, 1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : kBadInput;
  }
  if (o.fresh && o.save_dir) {
    std::cerr << "stuntville: use either --fresh or --save-dir\n";
    return kBadInput;
  }
  if (!o.version && app.get_subcommands().empty()) {
    std::cerr << app.help();
    return kBadInput;
  }
  if (prefs->parsed()) return print_prefs(o);

  GameContent content;
  try {
    content = load_game_content(o.content);
  } catch (const std::exception& e) {
    std::cerr << "stuntville: " << e.what() << "\n";
    return kBadInput;
  }
  if (o.version) {
    std::cout << "stuntville " << content.app.version << "\n";
    return 0;
  }
  scenario::RunOptions options = run_options(o);
  if (run->parsed()) return scenario::run_scripts(o.files, content, options, std::cout);
  if (tour->parsed()) {
    options.narrate = true;
    const fs::path script = fs::path(o.content).parent_path() / "scenarios" / "tour.scn";
    return scenario::run_scripts({script.string()}, content, options, std::cout);
  }
  return 0;
}
