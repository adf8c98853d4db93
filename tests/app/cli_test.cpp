/*
 * Runs the command line inside the test process and checks what a user would see: exit code,
 * standard output and standard error. Most tests write small scripts into a temporary folder of
 * their own, pass an argument list to a helper that calls app::run_cli, and compare the captured
 * result. The signal test works differently: it forks, since the program under test has to die by
 * the signal, and follows the child through a pipe. Tests that change process-wide state
 * (environment, umask, working directory) put it back themselves, because later tests share the
 * process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/cli.hpp"
#include "scenario/script_file.hpp"
#include "support/shipped_content.hpp"
#include "support/temp_folder.hpp"

namespace fs = std::filesystem;

namespace {

std::string content_dir() {
  return test_support::shipped_content_dir().string();
}

struct Outcome {
  int code;
  std::string out, err;
};

// Takes the arguments by value because it puts the program name in front of them. Both streams are
// captured around the call and must be collected before the next run starts a capture.
Outcome cli(std::vector<std::string> args) {
  args.insert(args.begin(), "stuntville");
  std::vector<char*> argv;
  // The pointers are taken only after the insert above, which may move the strings; from here on
  // args must stay unchanged until run_cli returns.
  for (std::string& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int code = app::run_cli(static_cast<int>(argv.size()), argv.data());
  std::string out = testing::internal::GetCapturedStdout();
  return {code, out, testing::internal::GetCapturedStderr()};
}

class Cli : public testing::Test {
 protected:
  std::string script(const char* name, const char* text) { return temp.write(name, text).string(); }
  test_support::TempFolder temp;
  // Initialised from temp, so it has to be declared after it: members are built in the order of
  // declaration.
  const fs::path dir = temp.path();
};

TEST_F(Cli, BadArgumentsExitWithTwoAndSayWhy) {
  const std::string content = content_dir();
  // A script that does exist, so that in the rows using it the bad option is the only thing to
  // complain about.
  const std::string ok = script("ok.scn", "frames 1\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Each row pairs the arguments with a part of the expected message. Some values are well formed
  // and still refused: 2026-02-30 fits the date pattern but names no real day, 100x720 fails on
  // its width alone since 100 is below 160, and 1e400 is too large for a double.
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
      {{"--content", content, "play", "--clock", "tomorrow"},
       "--clock tomorrow: expected a local date-time \"YYYY-MM-DD HH:MM:SS\""},
      {{"--content", content, "play", "--clock", "2026-02-30 12:00:00"},
       "--clock 2026-02-30 12:00:00: expected"},
      {{"play", "--scene", "Moon"}, "--scene: Moon not in"},
      {{"play", "--frames", "0"}, "--frames: Value 0 not in range"},
      // NaN and infinity pass every comparison of a plain range check.
      {{"monkey", "--minutes", "nan"}, "--minutes: \"nan\" is not a number above 0 to 100000"},
      {{"monkey", "--minutes", "inf"}, "--minutes: \"inf\" is not a number above 0 to 100000"},
      {{"monkey", "--minutes", "0"}, "--minutes: \"0\" is not a number above 0"},
      {{"monkey", "--minutes", "-nan"}, "--minutes: \"-nan\" is not a number"},
      {{"run", "--timeout", "nan", ok}, "--timeout: \"nan\" is not a number above 0 to 1e+06"},
      {{"run", "--timeout", "inf", ok}, "--timeout: \"inf\" is not a number above 0"},
      {{"run", "--timeout", "1e400", ok}, "--timeout: \"1e400\" is not a number"},
      {{"run", "--timeout", "0", ok}, "--timeout: \"0\" is not a number above 0"},
      // An empty folder name is not the player's folder, for any command.
      {{"--save-dir", "", "prefs"}, "--save-dir: the folder name is empty"},
      {{"--save-dir", "", "run", ok}, "--save-dir: the folder name is empty"},
      {{"--save-dir", "", "monkey"}, "--save-dir: the folder name is empty"},
      {{"--content", content, "--save-dir", dir.string(), "monkey", "--frames", "10"},
       "monkey: --save-dir cannot be used"},
      // An argument is echoed, not passed on to the terminal.
      {{"--platform", "io\x1b[2Js"}, "--platform: io\\u001b[2Js not in"},
      {{"--content", (dir / "none").string(), "run", ok},
       (dir / "none" / "app.json").string() + ": cannot read the file: No such file or directory"},
  };
  for (const Case& c : cases) {
    Outcome o = cli(c.args);
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
    EXPECT_EQ(o.code, 2) << o.err;
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
  }
}

// Without a display the player says so and points at the headless tour, before it touches the save folder.
TEST_F(Cli, PlayWithoutADisplayExitsWithTwoAndSuggestsTheTour) {
  // Removes an environment variable for the length of the test. The destructor sets it again only
  // if it existed, so a variable that was absent does not come back as an empty one.
  struct Unset {
    std::string name, value;
    bool had;
    explicit Unset(const char* n) : name(n), had(std::getenv(n) != nullptr) {
      // Copied before unsetenv, after which the pointer from getenv may no longer be valid.
      if (had) value = std::getenv(n);
      unsetenv(n);
    }
    ~Unset() {
      if (had) setenv(name.c_str(), value.c_str(), 1);
    }
  } x11("DISPLAY"), wayland("WAYLAND_DISPLAY");
  // Named but not created, so its absence at the end shows that the command gave up before making
  // it.
  const fs::path save = dir / "save";
  Outcome o =
      cli({"--content", content_dir(), "--save-dir", save.string(), "play", "--mute", "--frames", "5"});
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("`./run tour`"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(save));
}

TEST_F(Cli, HelpAndVersion) {
  Outcome help = cli({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("run"), std::string::npos);
  Outcome version = cli({"--content", content_dir(), "--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "stuntville 1.5\n");
}

TEST_F(Cli, RunReportsEachScriptAndExitsWithTheWorstResult) {
  const std::string pass = script("pass.scn", "pref set x int 1\nexpect pref x == 1\n");
  // Expects the value that the passing script sets. As the two run one after the other in a single
  // command, "saw it absent" also proves that scripts do not share stored values.
  const std::string fail = script("fail.scn", "expect pref x == 1\n");
  Outcome o = cli({"--content", content_dir(), "run", pass, fail});
  // One pass (0) and one failure (1) give 1; the run of the passing script alone below gives 0.
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.out, "PASS " + pass + "\nFAIL " + fail +
                       ":1: expected pref \"x\" == 1, saw it absent\n1 passed, 1 failed\n");
  EXPECT_EQ(cli({"--content", content_dir(), "run", pass}).code, 0);
}

TEST_F(Cli, OptionsReachTheGameState) {
  const std::string trace = script("trace.scn", "frames 2\nmark\n");
  Outcome o = cli({"--content", content_dir(), "--fps", "30", "--trace", "run", trace});
  EXPECT_EQ(o.code, 0) << o.out;
  // Two frames at 30 a second are 0.067 s, shown as 0.07; at 60 a second they would be 0.03, so
  // the time proves that --fps arrived.
  EXPECT_NE(o.out.find("[frame 2, 0.07s] mark"), std::string::npos) << o.out;
}

// The monkey plays on the device the global options describe, and its script says so for the replay.
TEST_F(Cli, TheMonkeyHonoursTheGlobalOptions) {
  const fs::path report = dir / "report.txt";
  Outcome o = cli({"--content", content_dir(), "--seed", "3", "--fps", "30", "--platform", "desktop",
                   "--device-memory", "1024", "--log-level", "all", "--trace", "monkey", "--frames", "90"});
  EXPECT_EQ(o.code, 0) << o.out << o.err;
  for (const char* line : {"] seed 3\n", "] fps 30\n", "] platform desktop\n", "] memory 1024\n", "] boot\n"})
    EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out.substr(0, 600);
  // The budget is met with the action under way finished, a few seconds at most.
  const auto frames = [](const std::string& out) {
    // Finds the number after the seed: "monkey seed 3: 95" gives 95, two characters past the
    // colon's position. If the line is missing, the inner search yields npos, the outer one then
    // finds nothing either, and the -1 fails the comparisons below.
    const size_t at = out.find(": ", out.find("monkey seed "));
    return at == std::string::npos ? -1 : std::atol(out.c_str() + at + 2);
  };
  EXPECT_GE(frames(o.out), 90);
  EXPECT_NE(o.err.find("[frame "), std::string::npos) << "the game's log lines: " << o.err;
  // Half a minute at 30 frames a second.
  const long half_minute =
      frames(cli({"--content", content_dir(), "--fps", "30", "monkey", "--minutes", "0.5"}).out);
  EXPECT_GE(half_minute, 900);
  // Half a minute is 30 s x 30 frames = 900; the last action may run over by less than ten
  // seconds, 300 frames.
  EXPECT_LT(half_minute, 900 + 30 * 10);
  // A moment of play is at least one frame.
  EXPECT_GE(frames(cli({"--content", content_dir(), "monkey", "--minutes", "1e-9"}).out), 1);
}

// `run` reads regular files only: a folder is not an empty script, a FIFO does not block, a device is not
// read without end.
TEST_F(Cli, RunReadsOnlyRegularFiles) {
  const fs::path fifo = dir / "pipe.scn";
  // Nothing ever opens the other end, so a plain blocking open for reading would hang here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(dir / "folder.scn");
  const struct {
    std::string file, problem;
  } cases[] = {
      {(dir / "folder.scn").string(), "cannot read the file: it is a directory"},
      {fifo.string(), "cannot read the file: it is a FIFO"},
      {"/dev/zero", "cannot read the file: it is a device"},
      {(dir / "none.scn").string(), "cannot read the file: No such file or directory"},
  };
  for (const auto& c : cases) {
    Outcome o = cli({"--content", content_dir(), "run", "--timeout", "60", c.file});
    // An unreadable file gives 2, unlike the 1 of a script whose expectation fails, though the
    // summary counts both as failed.
    EXPECT_EQ(o.code, 2) << c.file;
    EXPECT_EQ(o.out, "FAIL " + c.file + ": " + c.problem + "\n0 passed, 1 failed\n");
  }
}

// The monkey's report and its scripts hold every stored key: the owner's alone whatever the umask, in
// folders the owner alone can enter.
TEST_F(Cli, MonkeyReportsAreTheOwnersWhateverTheUmask) {
  // Neither parent folder exists yet, so the command has to create both and their modes are its
  // own doing.
  const fs::path report = dir / "reports" / "seed" / "run.txt";
  // With a umask of 0 the system strips no permission bits, so a tight mode can only come from the
  // program. The old mask is restored before the first ASSERT, which could leave the test early.
  const mode_t old_umask = umask(0);
  Outcome o = cli({"--content", content_dir(), "monkey", "--frames", "30", "--report", report.string()});
  umask(old_umask);
  ASSERT_EQ(o.code, 0) << o.out << o.err;
  const auto mode = [](const fs::path& p) { return static_cast<unsigned>(fs::status(p).permissions()); };
  EXPECT_EQ(mode(report), 0600u);
  EXPECT_EQ(mode(dir / "reports"), 0700u);
  EXPECT_EQ(mode(dir / "reports" / "seed"), 0700u);
}

// SIGTERM and SIGINT end the program the ordinary way out: the temporary save folders go with it, and
// the program still ends by the signal. The child's trace says when the game is running.
TEST_F(Cli, ASignalRemovesTheTemporarySaveFolders) {
  const std::string endless = script("endless.scn", "boot\nwait 30d\n");
  // Three commands under two signals make six runs. Each is long enough to be still going when the
  // signal arrives.
  const std::vector<std::vector<std::string>> commands = {{"--trace", "run", endless},
                                                          {"--fresh", "--trace", "run", endless},
                                                          {"--trace", "monkey", "--frames", "100000000"}};
  int n = 0;
  for (const int signal : {SIGTERM, SIGINT})
    for (std::vector<std::string> args : commands) {
      // A folder for each run, so that leftovers of one cannot be mistaken for those of another.
      const fs::path tmp = dir / ("tmp" + std::to_string(n++));
      fs::create_directory(tmp);
      args.insert(args.begin(), {"stuntville", "--content", content_dir()});
      int out[2];
      ASSERT_EQ(pipe(out), 0);
      const pid_t child = fork();
      if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        // Set in the child only, so its temporary folders land where the parent can count them and
        // the test's own environment stays as it was.
        setenv("TMPDIR", tmp.c_str(), 1);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        // _exit keeps a child that returns from running on into the rest of the test program. Such
        // a child also counts as a failure, since it did not end by a signal.
        _exit(app::run_cli(static_cast<int>(argv.size()), argv.data()));
      }
      // While the parent held a write end of its own, read would never report the end of the
      // stream.
      close(out[1]);
      std::string seen;
      char buffer[4096];
      const char* running = args.back() == endless ? "] wait 30d\n" : "] boot\n";
      // A read may end in the middle of a line, so the search covers all text gathered so far. A
      // child that ends early breaks the loop, and the assertion below shows what it said.
      while (seen.find(running) == std::string::npos) {
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        seen.append(buffer, static_cast<size_t>(got));
      }
      ASSERT_NE(seen.find(running), std::string::npos) << seen;
      EXPECT_FALSE(fs::is_empty(tmp)) << "the game plays on a temporary folder";
      kill(child, signal);
      // Emptied until the child closes its end: a child blocked on a full pipe could not finish
      // cleaning up, and closing early could end it by SIGPIPE instead of the signal sent.
      while (read(out[0], buffer, sizeof buffer) > 0) {
      }
      close(out[0]);
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << args[3] << ": " << status;
      // The iterator in the message is evaluated only when the check fails, when the folder has at
      // least one entry to name.
      EXPECT_TRUE(fs::is_empty(tmp)) << args[3] << ": " << fs::directory_iterator(tmp)->path();
    }
}

// The size bound holds whatever the file system says the size is (/proc reports 0 for what it holds).
TEST_F(Cli, AScriptFileIsReadUpToItsBound) {
  // The text is 11 bytes, nine in the first line with its newline and two in the second. A bound
  // of 11 takes it and a bound of 10 refuses it, so the bound itself is still allowed.
  const std::string ten = script("ten.scn", "frames 1\n#\n");
  EXPECT_EQ(scenario::read_script_file(ten, 11).text, "frames 1\n#\n");
  EXPECT_EQ(scenario::read_script_file(ten, 10).problem,
            "cannot read the file: it holds more than 10 bytes, the most a script may hold");
  const scenario::ScriptFile proc = scenario::read_script_file("/proc/self/status", 16);
  EXPECT_FALSE(proc.text);
  EXPECT_NE(proc.problem.find("more than 16 bytes"), std::string::npos) << proc.problem;
}

TEST_F(Cli, TheDeviceMemoryPicksTheQualityTier) {
  const std::string tier = script("tier.scn", "load Gameplay\nwait 1s\nprint GraphsControl.tier\n");
  // 2200 and 2201 sit on either side of the step from tier 0 to tier 1; the other two values are
  // samples from within their tiers.
  for (auto [memory, shown] : {std::pair{"2200", "= 0"}, {"2201", "= 1"}, {"4200", "= 2"}, {"8192", "= 3"}}) {
    Outcome o = cli({"--content", content_dir(), "--device-memory", memory, "run", tier});
    EXPECT_EQ(o.code, 0) << o.out;
    // The newline belongs to the match, so that "= 1" cannot be satisfied by a longer number.
    EXPECT_NE(o.out.find(std::string("GraphsControl.tier ") + shown + "\n"), std::string::npos)
        << memory << ": " << o.out;
  }
}

TEST_F(Cli, PrefsPrintsTheSaveFolderOfARun) {
  const fs::path save = dir / "save";
  const std::string store =
      script("store.scn", "pref set kept int 4\npref set name string \"Ann\"\nframes 1\n");
  ASSERT_EQ(cli({"--content", content_dir(), "--save-dir", save.string(), "run", store}).code, 0);
  // A separate call without a content folder: the values can have come only from the save folder
  // the run above wrote.
  Outcome o = cli({"--save-dir", save.string(), "prefs"});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out,
            "Save data in " + (save / "prefs.db").string() + ":\n  kept int 4\n  name string \"Ann\"\n");
  // A save folder that does not exist is an ordinary answer with exit code 0, not an error.
  Outcome empty = cli({"--save-dir", (dir / "nothing").string(), "prefs"});
  EXPECT_EQ(empty.code, 0);
  EXPECT_EQ(empty.out, "No save data in " + (dir / "nothing").string() + "\n");
}

// However the content folder is written, the tour is found: with a trailing slash, or as "." from inside it.
TEST_F(Cli, TheTourIsFoundWhateverTheContentFolderLooksLike) {
  const fs::path content = fs::absolute(content_dir());
  EXPECT_EQ(cli({"--content", content.string() + "/", "tour"}).code, 0);
  const fs::path before = fs::current_path();
  // The working directory belongs to the whole process, so it is put back before the result is
  // checked.
  fs::current_path(content);
  const Outcome o = cli({"--content", ".", "tour"});
  fs::current_path(before);
  EXPECT_EQ(o.code, 0) << o.out << o.err;
}

TEST_F(Cli, TheShippedTourPlaysThroughAndSummarises) {
  Outcome o = cli({"--content", content_dir(), "tour"});
  EXPECT_EQ(o.code, 0) << o.out;
  // Only landmarks of the output are checked, so the tour's script can grow without changing this
  // test. The summary line does fix Splash and then MainMenu as the first scenes visited.
  EXPECT_NE(o.out.find("scene MainMenu"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\nSummary\n  scenes visited: Splash, MainMenu"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("stored values:"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("PASS "), std::string::npos) << o.out;
}

}  // namespace
