/*
 * Runs the command line inside the test process and checks exit codes and output. The cli() helper
 * builds the argument list, calls run_cli and returns the code with the captured stdout and
 * stderr. The tests expect 0 for success, 1 when a script's expectation fails, and 2 when the
 * arguments, the content or the display keep a command from starting. Scripts and save folders
 * live in a temporary folder that belongs to each test, while the game content is the real one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/cli.hpp"
#include "support/temp_folder.hpp"

namespace fs = std::filesystem;

namespace {

// Without STV_SOURCE_DIR the path is relative to the working directory, so the tests then have to
// be started from the source root.
std::string content_dir() {
  const char* root = std::getenv("STV_SOURCE_DIR");
  return (fs::path(root ? root : ".") / "content").string();
}

struct Outcome {
  int code;
  std::string out, err;
};

Outcome cli(std::vector<std::string> args) {
  // run_cli expects the program name in front, as main would receive it.
  args.insert(args.begin(), "stuntville");
  std::vector<char*> argv;
  // The pointers refer to the strings in args, so args must not grow or change from here on.
  for (std::string& a : args) argv.push_back(a.data());
  // GoogleTest allows one capture per stream at a time, so each one started here is ended below
  // before the function returns.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int code = run_cli(static_cast<int>(argv.size()), argv.data());
  std::string out = testing::internal::GetCapturedStdout();
  return {code, out, testing::internal::GetCapturedStderr()};
}

class Cli : public testing::Test {
 protected:
  std::string script(const char* name, const char* text) { return temp.write(name, text).string(); }
  // Declared before dir, which is initialised from it.
  test_support::TempFolder temp;
  const fs::path dir = temp.path();
};

TEST_F(Cli, BadArgumentsExitWithTwoAndSayWhy) {
  const std::string content = content_dir();
  // A valid script, so that a failure can only come from the argument being tried.
  const std::string ok = script("ok.scn", "frames 1\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Each text is a part of the message that must appear in stderr. For a negative seed only the
  // option's name is asked for.
  const Case cases[] = {
      {{}, "Usage: stuntville"},
      {{"run"}, "FILE is required"},
      {{"--fps", "1", "run", ok}, "--fps: Value 1 not in range 3 to 1000"},
      {{"--platform", "ios", "run", ok}, "--platform: ios not in {android,desktop}"},
      {{"--ads", "sometimes", "run", ok}, "--ads: sometimes not in {fill,nofill,offline}"},
      {{"--seed", "-3", "run", ok}, "--seed"},
      {{"--device-memory", "0", "run", ok}, "--device-memory: Value 0 not in range 1 to 1048576"},
      {{"fly"}, "The following argument was not expected: fly"},
      {{"--fresh", "--save-dir", dir.string(), "prefs"}, "use either --fresh or --save-dir"},
      {{"--content", content, "play", "--window", "1280"}, "--window 1280: expected WIDTHxHEIGHT"},
      {{"--content", content, "play", "--window", "100x720"}, "each from 160 to 16384 pixels"},
      {{"--content", content, "play", "--window", "1280x720x2"}, "--window 1280x720x2"},
      {{"play", "--scene", "Moon"}, "--scene: Moon not in"},
      {{"play", "--frames", "0"}, "--frames: Value 0 not in range"},
      {{"--content", (dir / "none").string(), "run", ok},
       (dir / "none" / "app.json").string() + ": cannot read the file: No such file or directory"},
  };
  for (const Case& c : cases) {
    Outcome o = cli(c.args);
    EXPECT_EQ(o.code, 2) << o.err;
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
  }
}

// Without a display the player says so and points at the headless tour, before it touches the save folder.
TEST_F(Cli, PlayWithoutADisplayExitsWithTwoAndSuggestsTheTour) {
  // Removes an environment variable for the length of the test and puts it back afterwards. The
  // had flag tells a variable that was set to nothing from one that was not set at all, which must
  // stay unset.
  struct Unset {
    std::string name, value;
    bool had;
    explicit Unset(const char* n) : name(n), had(std::getenv(n) != nullptr) {
      // Copied before unsetenv, which may invalidate the pointer that getenv returned.
      if (had) value = std::getenv(n);
      unsetenv(n);
    }
    ~Unset() {
      if (had) setenv(name.c_str(), value.c_str(), 1);
    }
  } x11("DISPLAY"), wayland("WAYLAND_DISPLAY");
  // Only a path: the folder is not created here, so the last check can tell whether the program
  // made it.
  const fs::path save = dir / "save";
  Outcome o =
      cli({"--content", content_dir(), "--save-dir", save.string(), "play", "--mute", "--frames", "5"});
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("`./run tour`"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(save));
}

TEST_F(Cli, HelpAndVersion) {
  // Help that was asked for goes to stdout with code 0, unlike the usage text for missing
  // arguments, which goes to stderr with code 2.
  Outcome help = cli({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("run"), std::string::npos);
  Outcome version = cli({"--content", content_dir(), "--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "stuntville 1.5\n");
}

TEST_F(Cli, RunReportsEachScriptAndExitsWithTheWorstResult) {
  const std::string pass = script("pass.scn", "pref set x int 1\nexpect pref x == 1\n");
  // The first script stores x, yet this one finds it absent: scripts in one run do not share their
  // prefs.
  const std::string fail = script("fail.scn", "expect pref x == 1\n");
  Outcome o = cli({"--content", content_dir(), "run", pass, fail});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.out, "PASS " + pass + "\nFAIL " + fail +
                       ":1: expected pref \"x\" == 1, saw it absent\n1 passed, 1 failed\n");
  EXPECT_EQ(cli({"--content", content_dir(), "run", pass}).code, 0);
}

TEST_F(Cli, OptionsReachTheGameState) {
  const std::string trace = script("trace.scn", "frames 2\nmark\n");
  Outcome o = cli({"--content", content_dir(), "--fps", "30", "--trace", "run", trace});
  EXPECT_EQ(o.code, 0) << o.out;
  // Two frames at 30 per second take 2/30 = 0.067 s, shown as 0.07, so the time proves that --fps
  // was applied.
  EXPECT_NE(o.out.find("[frame 2, 0.07s] mark"), std::string::npos) << o.out;
}

TEST_F(Cli, TheDeviceMemoryPicksTheQualityTier) {
  const std::string tier = script("tier.scn", "load Gameplay\nwait 1s\nprint GraphsControl.tier\n");
  // 2200 is the highest value here that gives tier 0, and one more gives tier 1. The newline in
  // the search below keeps "= 1" from matching a longer number.
  for (auto [memory, shown] : {std::pair{"2200", "= 0"}, {"2201", "= 1"}, {"4200", "= 2"}, {"8192", "= 3"}}) {
    Outcome o = cli({"--content", content_dir(), "--device-memory", memory, "run", tier});
    EXPECT_EQ(o.code, 0) << o.out;
    EXPECT_NE(o.out.find(std::string("GraphsControl.tier ") + shown + "\n"), std::string::npos)
        << memory << ": " << o.out;
  }
}

TEST_F(Cli, PrefsPrintsTheSaveFolderOfARun) {
  const fs::path save = dir / "save";
  const std::string store =
      script("store.scn", "pref set kept int 4\npref set name string \"Ann\"\nframes 1\n");
  // An assertion that stops the test, because the listing below needs the values this run saves.
  ASSERT_EQ(cli({"--content", content_dir(), "--save-dir", save.string(), "run", store}).code, 0);
  // A separate call without --content reads the values back, each with its type, so they were
  // really written to the folder.
  Outcome o = cli({"--save-dir", save.string(), "prefs"});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out,
            "Save data in " + (save / "prefs.db").string() + ":\n  kept int 4\n  name string \"Ann\"\n");
  // A folder that does not exist is an answer, not an error: the code stays 0.
  Outcome empty = cli({"--save-dir", (dir / "nothing").string(), "prefs"});
  EXPECT_EQ(empty.code, 0);
  EXPECT_EQ(empty.out, "No save data in " + (dir / "nothing").string() + "\n");
}

// However the content folder is written, the tour is found: with a trailing slash, or as "." from inside it.
TEST_F(Cli, TheTourIsFoundWhateverTheContentFolderLooksLike) {
  // Made absolute before the working directory changes, or a relative path would then point
  // somewhere else.
  const fs::path content = fs::absolute(content_dir());
  EXPECT_EQ(cli({"--content", content.string() + "/", "tour"}).code, 0);
  const fs::path before = fs::current_path();
  fs::current_path(content);
  const Outcome o = cli({"--content", ".", "tour"});
  // The working directory belongs to the whole process, so it is restored before anything is
  // checked; later tests may rely on a relative content path.
  fs::current_path(before);
  EXPECT_EQ(o.code, 0) << o.out << o.err;
}

TEST_F(Cli, TheShippedTourPlaysThroughAndSummarises) {
  Outcome o = cli({"--content", content_dir(), "tour"});
  EXPECT_EQ(o.code, 0) << o.out;
  EXPECT_NE(o.out.find("scene MainMenu"), std::string::npos) << o.out;
  // The line breaks around the word require it to stand on a line of its own, with the visited
  // scenes right below it.
  EXPECT_NE(o.out.find("\nSummary\n  scenes visited: Splash, MainMenu"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("stored values:"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("PASS "), std::string::npos) << o.out;
}

}  // namespace
