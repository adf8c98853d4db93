/*
 * Runs whole scripts in a small set of test scenes and checks how they end, where, with what
 * reason and with what output. Most behaviour is pinned by a table of scripts that one
 * parameterised test sends through the fixture's run; tests that need a trace, a fake clock, a
 * content folder or a save folder build their own options and call the runner directly. The test
 * types are registered before a suite's first script, since scripts reach components by type name.
 * Data is handed from one script to the next in just one test, through a shared save folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenario/runner.hpp"
#include "scenario/test_scene.hpp"
#include "support/temp_folder.hpp"

using scenario::ScriptResult;
using Status = ScriptResult::Status;

namespace {

// googletest builds a new fixture object for each test, so content starts at its defaults and out
// starts empty every time.
class Runner : public testing::Test {
 protected:
  // googletest calls this once per suite, not per test. Scripts inherits it and is a suite of its
  // own, so a full run of this program registers the types twice.
  static void SetUpTestSuite() { register_test_types(); }

  // The short way for tests that need nothing but the test scenes. Trace, timeout, content folder
  // and save folder keep their defaults; a test that cares about one of them fills in its own
  // RunOptions.
  ScriptResult run(const std::string& script) {
    scenario::RunOptions options;
    options.scenes = register_test_scenes;
    // A test may call run several times; emptying the stream keeps out.str() to the output of the
    // latest script.
    out.str("");
    return scenario::run_script_text(script, "t.scn", content, options, out);
  }

  GameContent content;
  std::ostringstream out;
};

// One script and the end it must come to. The last two members default to empty strings, so a row
// that passes can stop after its status.
struct Case {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  const char* script;
  // Failed means that the script ran and the game did not do what a line asked, such as a
  // condition not met or a tap on an inactive button. Broken means that a line could not be
  // carried out: a parse error, an unknown name, a value of the wrong type, a frame already past,
  // or an exception from the game.
  Status status;
  // A parse error adds the column, as in t.scn:3:6; an error while running gives the line alone.
  const char* where = "";    // file:line of the failure
  const char* message = "";  // the failure's reason
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Failure reports then show the row's name instead of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Each row becomes a test of its own with a fresh fixture, so one that fails does not stop the
// others.
class Scripts : public Runner, public testing::WithParamInterface<Case> {};

TEST_P(Scripts, EndAsExpected) {
  const Case& c = GetParam();
  ScriptResult r = run(c.script);
  // The place, message and output go into the report, because a status alone does not tell which
  // line went wrong.
  EXPECT_EQ(r.status, c.status) << r.where << ": " << r.message << "\n" << out.str();
  // A passing row has no place or reason to compare, so these are checked for the other two
  // outcomes.
  if (c.status != Status::Passed) {
    EXPECT_EQ(r.where, c.where);
    EXPECT_EQ(r.message, c.message);
  }
}

// Unless fps says otherwise, a second of waiting is 60 frames.
// WaitRunsRealTimeWhileGameTimeFollowsTheScale shows the two clocks: at scale 0.1, 1s runs 60
// frames and 0.1s of game time; at scale 0, 2s brings the frames to 180 and adds no game time;
// frames 3 ends at 183. The log rows sit on a limit: one line and then 20000 more make 20001, so
// the first is dropped and the window is refused, while after a mark 19999 and one more fit
// exactly.
const Case kCases[] = {
    // ---- teardown
    // The quit's flush is the last word on stored values: a hook that pays as teardown disables its object
    // changes nothing the relaunch finds, and the relaunch invariant holds.
    {"TeardownPaysNothingAfterTheQuit",
     "watch invariants\nload MainMenu\npref set coins int 5\nset Probe.paysOnDisable true\nframes 1\n"
     "restart\nexpect pref coins == 5\nexpect pref quit_seen == 1\nload MainMenu\n"
     "set Probe.paysOnDisable true\ndeactivate ProbeObj\nexpect pref coins == 15\n",
     Status::Passed},
    // ---- taps
    {"TapRunsTheButtonsListeners",
     "load MainMenu\ntap ActiveBtn\nexpect Probe.count == 1\ntap ActiveBtn\nexpect Probe.count == 2\n",
     Status::Passed},
    {"TapOnAnInactiveButtonFails", "load MainMenu\ntap HiddenBtn\n", Status::Failed, "t.scn:2",
     "cannot tap Canvas/HiddenBtn: it is inactive"},
    {"TapOnANonInteractableButtonFails", "load MainMenu\ntap LockedBtn\n", Status::Failed, "t.scn:2",
     "cannot tap Canvas/LockedBtn: button not interactable"},
    {"TapUnderANonInteractableGroupFails", "load MainMenu\ntap GroupBtn\n", Status::Failed, "t.scn:2",
     "cannot tap Canvas/Group/GroupBtn: canvas group not interactable"},
    {"TapBangSkipsTheChecksAndTheButtonStillDecides",
     "load MainMenu\ntap! LockedBtn\ntap! HiddenBtn\ntap! GroupBtn\nexpect Probe.count == 0\n"
     "tap! ProbeObj\nexpect Probe.clicks == 1\n",
     Status::Passed},
    {"PressAndReleaseAreHalfTaps",
     "load MainMenu\npress ActiveBtn\nrelease ActiveBtn\nexpect Probe.count == 0\n", Status::Passed},

    // ---- frames of inputs
    {"AtRunsTheLineAfterItsFrameAndItsInputsReachTheNextFrameTogether",
     "load MainMenu\nat 10 tap ActiveBtn\nexpect Ticker.frames == 10\nexpect Probe.count == 0\n"
     "at 10 tap ActiveBtn\nat 10 expect Ticker.frames == 10\nframes 1\nexpect Probe.count == 2\n"
     "expect Ticker.frames == 11\n",
     Status::Passed},
    {"AtAFrameThatHasPassedCannotRun", "load MainMenu\nframes 5\nat 3 tap ActiveBtn\n", Status::Broken,
     "t.scn:3", "frame 3 has passed: 5 frames have run"},

    // ---- time
    {"WaitRunsRealTimeWhileGameTimeFollowsTheScale",
     "load MainMenu\ncall Probe.Scale 0.1\nwait 1s\nexpect Ticker.frames == 60\nexpect Ticker.game_time == "
     "0.1\n"
     "call Probe.Scale 0\nwait 2s\nexpect Ticker.frames == 180\nexpect Ticker.game_time == 0.1\n"
     "frames 3\nexpect Ticker.frames == 183\n",
     Status::Passed},
    {"InvocationsWaitForGameTime",
     "load MainMenu\ncall Probe.Scale 0\ncall Probe.HideLater\nwait 5s\nexpect active Target\n"
     "call Probe.Scale 0.1\nwait 9.5s\nexpect active Target\nwait-until inactive Target max 1s\n"
     "expect Ticker.game_time >= 0.999\n",
     Status::Passed},
    {"WaitUntilFailsAfterItsLimit", "load MainMenu\nwait-until Probe.count == 1 max 0.5s\n", Status::Failed,
     "t.scn:2", "not met within 0.5s: expected Probe.count == 1, saw 0"},
    {"WaitUntilWaitsSixtySecondsByDefault", "load MainMenu\nwait-until scene Gameplay\n", Status::Failed,
     "t.scn:2", "not met within 60s: expected scene Gameplay, saw scene MainMenu"},
    {"WaitUntilReportsANameThatNeverResolves", "boot\nwait-until active ProbeObj max 0.1s\n", Status::Failed,
     "t.scn:2", "not met within 0.1s: no object named \"ProbeObj\" in the loaded scenes"},

    // ---- setup
    {"SetupReachesTheServices",
     "load MainMenu\nexpect Environment.platform == \"android\"\nexpect Environment.memory == 4096\n"
     "expect Environment.online == true\nexpect Environment.clock == \"2026-01-01 12:00:00\"\n"
     "expect Environment.rewarded == \"fill\"\nexpect Environment.viewer_skips == false\n"
     "platform desktop\nmemory 2048\nversion \"2.0b\"\nnetwork offline\nclock set \"2027-05-06 07:08:09\"\n"
     "clock advance 1h30m\nads primary nofill rewarded\nads secondary nofill interstitial\nads viewer skip\n"
     "ads init-delay 2s\nads load-delay 500ms\n"
     "expect Environment.platform == \"desktop\"\nexpect Environment.memory == 2048\n"
     "expect Environment.version == \"2.0b\"\nexpect Environment.online == false\n"
     "expect Environment.clock == \"2027-05-06 08:38:09\"\nexpect Environment.rewarded == \"nofill\"\n"
     "expect Environment.banner == \"fill\"\nexpect Environment.secondary_interstitial == \"nofill\"\n"
     "expect Environment.secondary_rewarded == \"fill\"\nexpect Environment.viewer_skips == true\n"
     "expect Environment.init_delay == 2\nexpect Environment.load_delay == 0.5\n"
     "ads primary nofill\nexpect Environment.banner == \"nofill\"\nads secondary fill\n"
     "expect Environment.secondary_interstitial == \"fill\"\n",
     Status::Passed},
    {"TheDeviceAndTheWorldSurviveARestart",
     "load MainMenu\nmemory 1024\nplatform desktop\nads viewer skip\nclock set \"2027-01-01 00:00:00\"\nwait "
     "10s\n"
     "restart\nload MainMenu\nexpect Environment.memory == 1024\nexpect Environment.platform == \"desktop\"\n"
     "expect Environment.viewer_skips == true\nexpect Environment.clock == \"2027-01-01 00:00:10\"\n",
     Status::Passed},
    {"FpsSetsTheFrameTime", "load MainMenu\nfps 30\nframes 1\nexpect Environment.frame_time == 0.033333\n",
     Status::Passed},
    {"RemoteValuesAndFailingFetches",
     "load MainMenu\nremote set live 1.6\ncall Environment.FetchRemote\nwait 0.1s\nexpect Environment.live "
     "== 1.6\n"
     "remote fail\ncall Environment.FetchRemote\nwait 0.1s\nexpect Environment.fetch_failed == true\n"
     "remote ok\ncall Environment.FetchRemote\nwait 0.1s\nexpect Environment.fetch_failed == false\n",
     Status::Passed},
    {"RemoteUnsetLeavesTheKeyToItsDefaultAcrossARestart",
     "load MainMenu\nremote set live 1.6\nremote unset live\ncall Environment.FetchRemote\nwait 0.1s\n"
     "expect Environment.live == 0\nremote set live 2\nrestart\nremote unset live\nload MainMenu\n"
     "call Environment.FetchRemote\nwait 0.1s\nexpect Environment.live == 0\n",
     Status::Passed},
    {"PauseAndResumeReachTheComponents",
     "load MainMenu\npause\nexpect Environment.paused == true\nresume\nexpect Environment.paused == false\n",
     Status::Passed},

    // ---- restart
    {"RestartKeepsStoredKeysAndLosesMemory",
     "load MainMenu\npref set kept int 5\nset Probe.count 3\nset SaveData.CurrentLevel 7\nrestart\n"
     "expect scene Splash\nexpect pref kept == 5\nexpect pref quit_seen == 1\nexpect SaveData.CurrentLevel "
     "== 1\n"
     "load MainMenu\nexpect Probe.count == 0\n",
     Status::Passed},
    {"LoadBuildsTheLastingObjectsFirst", "load MainMenu\nexpect exists Keeper\nexpect scene MainMenu\n",
     Status::Passed},

    // ---- windows
    {"RecordsCountSinceTheLastMark",
     "load MainMenu\ncall Probe.Send \"A\"\ncall Probe.Write \"hello world\"\ncall Probe.Play \"ding\"\n"
     "call Probe.Advert \"rewarded\"\ncall Probe.Open \"https://example.com/x\"\ncall Probe.Wifi\n"
     "expect event A\nexpect log hello count 1\nexpect sound ding\nexpect ad shown rewarded count 1\n"
     "expect url https://example.com/x\nexpect intent android.settings.WIFI_SETTINGS\n"
     "mark\nexpect no-event A\nexpect no-log hello\nexpect sound ding count 0\nexpect ad shown rewarded "
     "count 0\n"
     "call Probe.Send \"B\"\ncall Probe.Send \"A\"\nexpect events B A\nexpect event A count 1\n",
     Status::Passed},
    {"AnEventBeforeTheMarkIsNotSeen",
     "load MainMenu\ncall Probe.Send \"A\"\nmark\ncall Probe.Send \"B\"\nexpect event A\n", Status::Failed,
     "t.scn:5", "expected event \"A\", saw it 0 times (\"B\")"},
    {"EventsOutOfOrderFail",
     "load MainMenu\ncall Probe.Send \"B\"\ncall Probe.Send \"A\"\nexpect events A B\n", Status::Failed,
     "t.scn:4", "expected events \"A\" \"B\" in this order, saw no \"B\" after \"A\" (\"B\", \"A\")"},
    {"ACountIsExact",
     "load MainMenu\ncall Probe.Play \"ding\"\ncall Probe.Play \"ding\"\nexpect sound ding count 1\n",
     Status::Failed, "t.scn:4", "expected sound \"ding\" 1 time, saw it 2 times"},
    {"LogErrorLooksAtErrorLinesOnly",
     "load MainMenu\nmark\ncall Probe.Write \"it broke\"\nexpect log broke\nexpect no-log error broke\n"
     "expect log error broke\n",
     Status::Failed, "t.scn:6",
     "expected error line containing \"broke\", saw it 0 times (no error lines since the mark)"},
    {"LogOrderWithinTheWindow",
     "load MainMenu\ncall Probe.Write \"one\"\nmark\ncall Probe.Write \"two\"\ncall Probe.Write \"three\"\n"
     "expect log-order two three\nexpect log-order three one\n",
     Status::Failed, "t.scn:7",
     "expected log lines containing \"three\" \"one\" in this order, saw no \"one\" after \"three\" "
     "(\"two\", "
     "\"three\")"},
    {"TimeHoldsAndTheGamesOwnScale",
     "load MainMenu\ncall Probe.Scale 0.5\nexpect timescale == 0.5\nexpect game-timescale == 0.5\n"
     "expect time-holds\nexpect time-holds connectivity\n",
     Status::Failed, "t.scn:6",
     "expected time-holds connectivity, saw timescale 0.5 (game scale 0.5, no hold)"},
    // The log keeps 20000 lines: a window reaching further back cannot be checked, one after a mark can.
    {"ALogWindowLongerThanTheLogKeepsIsRefused",
     "load MainMenu\ncall Probe.Write \"first\"\ncall Probe.Flood 20000\nexpect log-order first flood\n",
     Status::Broken, "t.scn:4",
     "the log keeps its last 20000 lines and has dropped 1 lines of this check's window; put a `mark` closer "
     "to the check"},
    {"ALogWindowAfterAMarkSeesEveryLine",
     "load MainMenu\ncall Probe.Flood 20000\nmark\ncall Probe.Flood 19999\ncall Probe.Write \"last\"\n"
     "expect log flood count 19999\nexpect log-order flood last\n",
     Status::Passed},
    {"NoLogFailsOnAMatchingLine", "load MainMenu\ncall Probe.Write \"it broke\"\nexpect no-log broke\n",
     Status::Failed, "t.scn:3", "expected no log line containing \"broke\", saw it 1 time"},

    // ---- conditions on widgets and values
    {"WidgetConditions",
     "load MainMenu\nexpect text Title == \"Hello world\"\nexpect text Title contains world\nexpect text "
     "Title != Bye\n"
     "expect fill Bar == 0.25\nexpect fill Bar < 0.3\nexpect alpha Group == 0.5\nexpect value Volume >= 0.5\n"
     "expect color Title == 1 0 0 1\nexpect interactable ActiveBtn\nexpect not-interactable LockedBtn\n"
     "expect inactive HiddenBtn\nexpect active Canvas/ActiveBtn\nexpect gone Nothing\nexpect exists A/Dup\n"
     "expect timescale == 1\nexpect pref never absent\nexpect Probe.label == \"\"\nexpect Probe.flag == "
     "false\n",
     Status::Passed},
    {"NearComparesWorldPositions",
     "load MainMenu\nteleport Title 0 0 0\nteleport Bar 3 4 0\nexpect near Title Bar within 5\n"
     "expect near Title Bar within 4.9\n",
     Status::Failed, "t.scn:5", "expected at most 4.9 apart, saw 5 apart"},
    {"TextMismatchSaysWhatWasSeen", "load MainMenu\nexpect text Title == \"Hello\"\n", Status::Failed,
     "t.scn:2", "expected text \"Hello\", saw \"Hello world\""},
    {"FillMismatch", "load MainMenu\nexpect fill Bar >= 0.5\n", Status::Failed, "t.scn:2",
     "expected fill >= 0.5, saw 0.25"},
    {"ColourMismatch", "load MainMenu\nexpect color Title == 1 1 1 1\n", Status::Failed, "t.scn:2",
     "expected colour 1 1 1 1, saw 1 0 0 1"},
    {"InactiveParentIsNamed", "load MainMenu\ndeactivate Canvas\nexpect active ActiveBtn\n", Status::Failed,
     "t.scn:3", "expected Canvas/ActiveBtn active, saw it inactive (its parent Canvas is inactive)"},
    {"PrefsCompareInTheirStoredType",
     "pref set coins int 500\npref set volume float 0.5\npref set name string Ann\nexpect pref coins >= 500\n"
     "expect pref volume == 0.5\nexpect pref name == \"Ann\"\npref delete coins\nexpect pref coins absent\n",
     Status::Passed},
    {"PrefTypes",
     "pref set coins int 2\npref set volume float 2\npref set name string 2\nexpect pref coins is int\n"
     "expect pref volume is float\nexpect pref name is string\nexpect pref volume == 2\nexpect pref volume "
     "is int\n",
     Status::Failed, "t.scn:8", "expected pref \"volume\" stored as int, saw it stored as float"},
    {"APrefOfAnotherTypeDoesNotMatch", "pref set coins float 5\nexpect pref coins == 5.5\n", Status::Failed,
     "t.scn:2", "expected pref \"coins\" == 5.5, saw 5"},
    {"AStringPrefIsNotANumber", "pref set coins string 5\nexpect pref coins == 5\n", Status::Failed,
     "t.scn:2", "expected pref \"coins\" == 5, saw the text \"5\""},
    {"AnAbsentPref", "expect pref coins == 0\n", Status::Failed, "t.scn:1",
     "expected pref \"coins\" == 0, saw it absent"},

    // ---- acting
    {"SetCallSlideAndActivate",
     "load MainMenu\nset Probe.ratio 2\nexpect Probe.ratio == 2.0\nset Probe.label \"two words\"\n"
     "call Probe.Add 4\nexpect Probe.count == 4\nslide Volume 0.75\nexpect value Volume == 0.75\nexpect "
     "Probe.count == 5\n"
     "deactivate Target\nexpect inactive Target\nactivate Target\nexpect active World/Target\n"
     "call ProbeObj:Probe.Bump\nexpect @Probe:Probe.count == 6\n",
     Status::Passed},
    {"KeysAxesAndTilt",
     "load MainMenu\nkey down back\nexpect Ticker.back == true\nkey up back\nexpect Ticker.back == false\n"
     "axis Horizontal 0.5\ntilt 0 0 -0.5\nframes 1\nexpect Ticker.horizontal == 0.5\nexpect Ticker.tilt_z == "
     "-0.5\n",
     Status::Passed},
    {"TeleportPlacesAnObject", "load MainMenu\nteleport ProbeObj 3 0 1 90\nframes 1\nexpect Ticker.x == 3\n",
     Status::Passed},
    {"TriggerAndCollisionEvents",
     "load MainMenu\nenter Zone Ball\nstay Zone Ball\nexit Zone Ball\ncollide Zone Ball 12.5 contacts 2\n"
     "expect Sensor.entered == 1\nexpect Sensor.stayed == 1\nexpect Sensor.exited == 1\nexpect Sensor.hits "
     "== 1\n"
     "expect Sensor.speed == 12.5\n",
     Status::Passed},
    {"DriveSetsThePlayerVehiclesInputsUntilChanged",
     "load MainMenu\nexpect gone @player\ncall Probe.TakeCar\nexpect exists @player\ndrive throttle 1 steer "
     "-0.5\n"
     "drive steer 0.25\nframes 1\nexpect Ticker.throttle == 1\nexpect Ticker.steer == 0.25\n",
     Status::Passed},
    {"DriveNeedsAPlayerVehicle", "load MainMenu\ndrive throttle 1\n", Status::Broken, "t.scn:2",
     "drive: there is no active player vehicle"},
    {"PlayerNeedsAPlayerVehicle", "load MainMenu\nteleport @player 0 0 0\n", Status::Broken, "t.scn:2",
     "@player: there is no active player vehicle"},
    {"ATriggerNeedsATriggerCollider", "load MainMenu\nenter Ball Zone\n", Status::Broken, "t.scn:2",
     "TRIGGER World/Ball has no trigger collider"},

    // ---- names and types: the line cannot run
    {"UnknownObjectListsSimilarNames", "load MainMenu\ntap ActiveBtm\n", Status::Broken, "t.scn:2",
     "no object named \"ActiveBtm\" in the loaded scenes (similar: Canvas/ActiveBtn)"},
    {"AmbiguousNameListsItsCandidates", "load MainMenu\nactivate Dup\n", Status::Broken, "t.scn:2",
     "2 objects match \"Dup\": A/Dup, B/Dup; give a path from the root"},
    {"PathSaysHowFarItGot", "load MainMenu\nactivate Canvas/Nope\n", Status::Broken, "t.scn:2",
     "no object at the path \"Canvas/Nope\": Canvas has no child \"Nope\" (its children: ActiveBtn, "
     "HiddenBtn, "
     "LockedBtn, Group, Title, Bar, Volume)"},
    {"UnknownType", "load MainMenu\ncall Prob.Bump\n", Status::Broken, "t.scn:2",
     "unknown type \"Prob\" (did you mean \"Probe\"?)"},
    {"UnknownField", "load MainMenu\nexpect Probe.cuont == 1\n", Status::Broken, "t.scn:2",
     "Probe has no field cuont (did you mean count?)"},
    {"AFieldKeepsItsType", "load MainMenu\nset Probe.count 1.5\n", Status::Broken, "t.scn:2",
     "Probe.count takes an integer, not the number 1.5"},
    {"AnOperationNeedsItsArgument", "load MainMenu\ncall Probe.Add\n", Status::Broken, "t.scn:2",
     "Probe.Add takes an integer"},
    {"ReadOnlyField", "load MainMenu\nset Probe.clicks 3\n", Status::Broken, "t.scn:2",
     "Probe.clicks is read-only"},
    {"NoLiveComponent", "expect Probe.count == 0\n", Status::Broken, "t.scn:1",
     "no live Probe in the loaded scenes"},
    {"ManyCarriersOfAType", "load MainMenu\ntap @Button\n", Status::Broken, "t.scn:2",
     "@Button: 3 objects carry a live Button (Canvas/ActiveBtn, Canvas/LockedBtn, Canvas/Group/GroupBtn); "
     "use "
     "@Button[N] or a name"},
    {"NoSuchIndex", "load MainMenu\ntap @Button[3]\n", Status::Broken, "t.scn:2",
     "@Button[3]: only 3 objects carry a live Button (Canvas/ActiveBtn, Canvas/LockedBtn, "
     "Canvas/Group/GroupBtn)"},
    {"AThrowingOperationIsAFailureNotACrash", "load MainMenu\ncall Probe.Throw\n", Status::Broken, "t.scn:2",
     "the game threw an exception: index 7 of 3"},
    {"AParseErrorStopsTheScriptBeforeItRuns", "load MainMenu\ntap ActiveBtn\nwait 3\n", Status::Broken,
     "t.scn:3:6",
     "wait: expected a duration such as 2s, 500ms or 1h30m for DURATION, got \"3\" (a duration needs a unit: "
     "ms, s, "
     "m, h or d)"},
};

// ValuesIn copies the rows, so the table has to be defined above this point. The lambda names a
// test after its row, as in Commands/Scripts.EndAsExpected/FillMismatch, which is the form a test
// filter takes.
INSTANTIATE_TEST_SUITE_P(Commands, Scripts, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST_F(Runner, SayAndPrintWriteToTheOutput) {
  // print takes a field or an object. Probe.count gives one line with its value; Title gives its
  // full path, state, tag, layer and position, and then the values of its Text.
  ScriptResult r =
      run("load MainMenu\nsay \"Hello there\"\nset Probe.count 3\nprint Probe.count\nprint Title\n");
  ASSERT_EQ(r.status, Status::Passed) << r.message;
  // The comparison is exact, so it also shows that load and set write nothing when no trace is
  // asked for. say drops the quotes around its text.
  EXPECT_EQ(
      out.str(),
      "Hello there\nProbe.count = 3\nCanvas/Title: active, tag \"Untagged\", layer 0, position (0, 0, 0)\n"
      "  Text: text=\"Hello world\", color=\"1 0 0 1\"\n");
}

// Rolls after seed 42, after 42 again and after 7, in one script. The second roll thus starts from
// a sequence already in use, and matching the first shows that seed rewinds it.
TEST_F(Runner, SeedRestartsTheSharedRandomSequence) {
  ScriptResult r =
      run("load MainMenu\nseed 42\ncall Environment.Roll\nprint Environment.roll\nseed 42\ncall "
          "Environment.Roll\n"
          "print Environment.roll\nseed 7\ncall Environment.Roll\nprint Environment.roll\n");
  ASSERT_EQ(r.status, Status::Passed) << r.message;
  std::istringstream lines(out.str());
  // A string that getline cannot fill stays empty, so a run without output fails at the last
  // check, where two empty strings would be equal.
  std::string first, second, third;
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, third);
  EXPECT_EQ(first, second);
  // Rules out a roll that ignores the seed and gives the same number each time.
  EXPECT_NE(first, third);
}

// No expected hash is written down here, so a change to what the hash covers does not by itself
// break the test. The value is learnt from one run, then tried on an equal run and on three that
// differ slightly.
TEST_F(Runner, StateHashHoldsForTheSameRunAndNotForAnother) {
  const std::string play = "load MainMenu\ntap ActiveBtn\npref set coins int 5\nframes 3\n";
  // This check is expected to fail, because the message of a failed check is where the test reads
  // the real hash.
  ScriptResult r = run(play + "expect state-hash 0000000000000000\n");
  // Without a failure there is no message to read the hash from, so the test stops here.
  ASSERT_EQ(r.status, Status::Failed);
  const std::string seen = "saw state-hash ";
  ASSERT_NE(r.message.find(seen), std::string::npos) << r.message;
  // Takes everything after the words "saw state-hash " to the end, which relies on the hash
  // closing the message.
  const std::string hash = r.message.substr(r.message.find(seen) + seen.size());
  // The whole play is run again, so a pass means that two separate runs reach the same state.
  EXPECT_EQ(run(play + "expect state-hash " + hash + "\n").status, Status::Passed) << hash;
  // Near misses with one difference each: a stored 6 for a 5, four frames for three, and an object
  // placed at a height of 0.001. Asking for Failed rather than Broken shows that these scripts did
  // run up to the check.
  for (const char* other : {"load MainMenu\ntap ActiveBtn\npref set coins int 6\nframes 3\n",
                            "load MainMenu\ntap ActiveBtn\npref set coins int 5\nframes 4\n",
                            "load MainMenu\ntap ActiveBtn\npref set coins int 5\nframes 3\n"
                            "teleport ProbeObj 0 0.001 0\n"})
    EXPECT_EQ(run(std::string(other) + "expect state-hash " + hash + "\n").status, Status::Failed) << other;
}

TEST_F(Runner, TracePrintsEachLineWithFrameAndTime) {
  // Options of its own, because run offers no way to turn on the trace.
  scenario::RunOptions options;
  options.scenes = register_test_scenes;
  options.trace = true;
  ScriptResult r =
      scenario::run_script_text("load MainMenu\nwait 0.5s  # half\nmark\n", "t.scn", content, options, out);
  ASSERT_EQ(r.status, Status::Passed) << r.message;
  // A line is printed before it runs, with the frame and time at that moment. So wait is shown at
  // frame 0 and mark at frame 30, which is 0.5 s at 60 frames a second. The comment after wait is
  // not repeated.
  EXPECT_EQ(out.str(),
            "[frame 0, 0.00s] load MainMenu\n[frame 0, 0.00s] wait 0.5s\n[frame 30, 0.50s] mark\n");
}

// The wall clock is the test's: every frame costs 0.1 s of it.
TEST_F(Runner, ATimeoutEndsAScriptThatRunsTooLongInWallTime) {
  scenario::RunOptions options;
  options.scenes = register_test_scenes;
  // Seconds on the fake clock. The lambda below holds a reference to it, so the test can turn it
  // back between runs.
  double wall = 0;
  // The limit, the clock, and a third member left empty. The clock moves on by 0.1 at each call
  // instead of reading real time, which keeps the stopping point independent of the machine's
  // speed.
  options.timeout = {2.0, [&wall] { return wall += 0.1; }, std::nullopt};
  ScriptResult r = scenario::run_script_text("load MainMenu\nframes 10\nwait 1m\nexpect scene MainMenu\n",
                                             "t.scn", content, options, out);
  // Failed, not Broken: the lines themselves can run, they just take too long.
  EXPECT_EQ(r.status, Status::Failed);
  EXPECT_EQ(r.where, "t.scn:3");
  // Frame 19 at 60 frames a second is 0.3167 s, printed as 0.32. Game time and wall time run apart
  // here.
  EXPECT_EQ(
      r.message,
      "the script ran longer than the timeout of 2s of wall time (stopped at frame 19, 0.32s of game time)");
  wall = 0;
  options.timeout.seconds = 0;  // no limit
  // A minute is 3600 frames, which would cost 360 s at the rate above. The run would end early if
  // a limit of 0 meant no time at all.
  r = scenario::run_script_text("load MainMenu\nwait 1m\n", "t.scn", content, options, out);
  EXPECT_EQ(r.status, Status::Passed) << r.message;
}

// Content lines change a copy of the shipped content; the loader's checks judge the result, at the line.
TEST_F(Runner, ContentLinesGoThroughTheLoadersChecks) {
  scenario::RunOptions options;
  options.scenes = register_test_scenes;
  // The real content folder, as the cases name entries that exist in it, such as those of the 19
  // jump levels.
  options.content_dir = std::filesystem::path(STV_SOURCE_DIR) / "content";
  // Loader messages begin with the path of the file. lexically_normal tidies the expected path by
  // its text alone, to give it the form that the messages use.
  const std::string levels = (options.content_dir / "levels.json").lexically_normal().string();
  const std::string ads = (options.content_dir / "ads.json").lexically_normal().string();
  // The passing row ends with load MainMenu to show that a game starts with the changed content.
  // The failing rows have one line and start no game, so their error comes from the content line
  // itself. An array of 19 entries takes the indices 0 to 18 and its end, and 99 is neither.
  // /jump/40/coinReward is refused for another reason: it would change a field of an entry that is
  // not there.
  const struct {
    const char* script;
    const char* message;  // empty: passes
  } cases[] = {
      {"content app.json /version = \"9.9\"\ncontent levels.json /jump/0/Seconds = 30\nload MainMenu\n", ""},
      {"content levels.json /jump/0/Seconds = \"45\"\n", "/jump/0/Seconds: expected an integer, got \"45\""},
      {"content levels.json /jump/40/coinReward = 1\n",
       "/jump/40/coinReward: there is no /jump/40 to change"},
      {"content levels.json /jump/99 = {}\n",
       "/jump/99: the array has 19 entries; \"99\" is not one of them or the end"},
      {"content app.json /version = 1.5.2\n", "/version: the new value is not JSON: "},
      {"content ads.json /release/_IAD_ID = \"bad id!\"\n", "/release/_IAD_ID: "},
  };
  for (const auto& c : cases) {
    ScriptResult r = scenario::run_script_text(c.script, "t.scn", content, options, out);
    if (!*c.message) {
      EXPECT_EQ(r.status, Status::Passed) << c.script << r.message;
      // The checks below are about failures, so a passing row skips them.
      continue;
    }
    EXPECT_EQ(r.status, Status::Broken) << c.script;
    // No column here, unlike a parse error: the line is well formed, and its effect on the content
    // is what was refused.
    EXPECT_EQ(r.where, "t.scn:1") << c.script;
    // The failing rows change levels.json or ads.json, apart from the one for app.json, whose
    // value is not JSON and which the prefix check leaves out.
    const std::string& file = std::string(c.script).find("ads.json") != std::string::npos ? ads : levels;
    if (std::string(c.script).find("app.json") == std::string::npos) {
      EXPECT_TRUE(r.message.starts_with(file + ": ")) << r.message;
    }
    // A part is enough, as some rows stop where a more detailed reason begins, such as after "the
    // new value is not JSON: ".
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
  }
  // With no folder there is nothing to copy and edit, so even a content line that passed above has
  // to be refused.
  options.content_dir.clear();
  ScriptResult r =
      scenario::run_script_text("content app.json /version = \"2\"\n", "t.scn", content, options, out);
  EXPECT_EQ(r.message, "content: no content folder to change in this run");
}

// A value echoed in a message is escaped and cut: nothing from a script or a content change reaches the
// terminal as a control, an embedded NUL does not end the message, and a huge name gives a short line.
TEST_F(Runner, ValuesInMessagesAreEscapedAndCut) {
  scenario::RunOptions options;
  options.scenes = register_test_scenes;
  options.content_dir = std::filesystem::path(STV_SOURCE_DIR) / "content";
  // Four MiB, or 4194304 bytes, the size that the shortened message must give in the second row.
  const std::string huge(4 * 1024 * 1024, 'n');
  // The members are std::string, since most rows are joined from the huge name at run time. In the
  // first row the script holds JSON escapes, which the JSON reader turns into a real NUL, escape
  // and bell; the message must spell them out again. In the second the first 40 characters of the
  // name are kept, followed by its size.
  const struct {
    std::string script;
    std::string message;  // a part of the message
  } cases[] = {
      {"content levels.json /jump/0 = {\"y\\u0000z\\u001b[31m\\u0007\": 2}\n",
       "/jump/0/y\\u0000z\\u001b[31m\\u0007: unknown field (known: Objectives"},
      {"content levels.json /jump/0 = {\"" + huge + "\": 2}\n",
       "/jump/0/" + std::string(40, 'n') + "... (4194304 bytes): unknown field"},
      {"content levels.json /jump/0/coinReward = \"" + huge + "\"\n", "expected an integer, got \"nnnnnnnn"},
      {"load MainMenu\ntap " + huge + "\n", "no object named \"nnnnnnnn"},
      {"lod" + huge + "\n", "unknown command \"lodnnnnn"},
  };
  for (const auto& c : cases) {
    ScriptResult r = scenario::run_script_text(c.script, "t.scn", content, options, out);
    // Reports here and in the next checks cut the message to 200 characters, as one that was not
    // shortened could run to megabytes.
    EXPECT_EQ(r.status, Status::Broken) << r.message.substr(0, 200);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message.substr(0, 200);
    // Leaves room for the message's own words, such as a list of known fields, but is far below
    // the 4 MiB put in.
    EXPECT_LT(r.message.size(), 1000u) << r.message.substr(0, 200);
    // The length 3 is needed: built from the pointer alone, the set would end at its leading NUL
    // and the search would look for nothing.
    EXPECT_EQ(r.message.find_first_of(std::string("\0\x07\x1b", 3)), std::string::npos) << r.message;
  }
}

// A path resolves in one walk: a hundred thousand parts report where they stop at once.
TEST_F(Runner, AVeryLongPathSaysWhereItStops) {
  // Canvas and Group exist, so the walk stops at the first x and the other 99999 parts play no
  // role in the answer. The whole path is 12 + 2 * 100000 = 200012 characters long.
  std::string path = "Canvas/Group";
  for (int i = 0; i < 100000; ++i) path += "/x";
  ScriptResult r = run("load MainMenu\nactivate " + path + "\n");
  EXPECT_EQ(r.status, Status::Broken);
  // The end alone is compared, since the message first repeats the path. It names the last object
  // that was found and that object's children, which tells a script's author where to look.
  EXPECT_TRUE(r.message.ends_with(": Canvas/Group has no child \"x\" (its children: GroupBtn)"))
      << r.message.substr(0, 80);
}

TEST_F(Runner, FilesAreReportedOneLineEachWithTheWorstExitCode) {
  // The scripts must stay on disk until the runs below have read them, so the folder lives for the
  // whole test.
  const test_support::TempFolder temp;
  const std::filesystem::path& dir = temp.path();
  // The stream is a temporary, destroyed at the end of its statement, so the file is closed and
  // complete before its path is returned.
  const auto write = [&](const char* name, const char* text) {
    std::ofstream((dir / name).string()) << text;
    return (dir / name).string();
  };
  const std::string pass = write("pass.scn", "load MainMenu\nexpect scene MainMenu\n");
  const std::string fail = write("fail.scn", "load MainMenu\n\nexpect scene Splash\n");
  // lod is a parse error, so its report carries a column, :1:1, where the one for fail.scn has
  // just :3.
  const std::string bad = write("bad.scn", "lod MainMenu\n");
  scenario::RunOptions options;
  options.scenes = register_test_scenes;

  // Hides the Case of the enclosing namespace inside this test.
  struct Case {
    std::vector<std::string> files;
    // 0 when the files pass, 1 when a condition fails, 2 when a file cannot be parsed or read.
    int code;
    std::string report;
  };
  // The worst code wins: in the third case bad.scn gives 2, fail.scn is still run, and its 1 does
  // not lower the result. The totals know two kinds, so a broken or unreadable script counts as
  // failed. The last case names a file that was not written, and its reason ends in the system's
  // wording for a missing file.
  const Case cases[] = {
      {{pass}, 0, "PASS " + pass + "\n1 passed, 0 failed\n"},
      {{pass, fail},
       1,
       "PASS " + pass + "\nFAIL " + fail +
           ":3: expected scene Splash, saw scene MainMenu\n1 passed, 1 failed\n"},
      {{bad, fail},
       2,
       "FAIL " + bad + ":1:1: unknown command \"lod\" (did you mean \"load\"?)\nFAIL " + fail +
           ":3: expected scene Splash, saw scene MainMenu\n0 passed, 2 failed\n"},
      {{(dir / "missing.scn").string()},
       2,
       "FAIL " + (dir / "missing.scn").string() +
           ": cannot read the file: No such file or directory\n0 passed, 1 failed\n"},
  };
  for (const Case& c : cases) {
    // A new stream for each case, so that a report is not appended to the one before.
    std::ostringstream report;
    EXPECT_EQ(scenario::run_scripts(c.files, content, options, report), c.code);
    EXPECT_EQ(report.str(), c.report);
  }
}

TEST_F(Runner, ASharedSaveFolderKeepsDataAcrossScripts) {
  const test_support::TempFolder temp;
  const std::filesystem::path dir = temp / "save";
  scenario::RunOptions options;
  options.scenes = register_test_scenes;
  // Both runs below get the same options and so the same folder, which is the one link between
  // them.
  options.save_dir = dir;
  // An ASSERT, since the second script proves nothing when the first has not stored its value.
  // Stored values need no scene, so neither script loads one.
  ASSERT_EQ(
      scenario::run_script_text("pref set kept int 9\nframes 1\n", "a.scn", content, options, out).status,
      Status::Passed);
  // The script sets nothing itself, so the 9 can come from the folder alone. A run that is given
  // no folder starts with nothing stored, as the row AnAbsentPref shows.
  ScriptResult r = scenario::run_script_text("expect pref kept == 9\n", "b.scn", content, options, out);
  EXPECT_EQ(r.status, Status::Passed) << r.message;
}

}  // namespace
