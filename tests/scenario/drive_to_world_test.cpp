// The closed-loop driver in the shipped world: from where a new player gets into a vehicle it drives to
// every mission start point the world has, and the offer of that start point opens; where it cannot get
// through, the line fails saying where the vehicle is.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scenario/executor.hpp"
#include "scenario/runner.hpp"
#include "scenario/script_parser.hpp"
#include "scenario/state_hash.hpp"
#include "scenario/temp_folder.hpp"
#include "scenes/content_loader.hpp"

namespace {

struct StartKind {
  const char* kind;
  std::vector<Volume> WorldContent::StartPoints::*points;
  const char* object;  // the start points' names, with the index after
  const char* offer;   // the panel the start point opens
};

const StartKind kStartKinds[] = {
    {"jump", &WorldContent::StartPoints::jump, "Level_Play", "objectivePanel"},
    {"mega ramp", &WorldContent::StartPoints::megaRamp, "Level_Play_MegaRamp", "objectivePanel_MegaRamp"},
    {"race", &WorldContent::StartPoints::race, "Level_Play_Race", "objectivePanelRace"},
    {"wooden ramp", &WorldContent::StartPoints::woodRamp, "Level_Play_WoodenRamp", "objectivePanel_Woodramp"},
};

const std::string kLoad = "seed 1\nload Gameplay\nwait 1s\n";
// Into the vehicle at the spawn (the character is placed at its door: the character package's walk is not
// ours).
const std::string kGetIn =
    "teleport CharPlayer -6.5 0 6\nwait 0.2s\ntap EnterBtn\nwait-until GameController.inCar == true max 10s\n"
    "wait-until inactive AdsBrain/Loading max 1s\n";

std::string in_the_vehicle_then(const std::string& line) {
  return kLoad + kGetIn + line + "\n";
}

scenario::ScriptResult run(const GameContent& content, const std::string& text, std::ostream& out) {
  scenario::RunOptions options;
  options.content_dir = STV_SOURCE_DIR "/content";  // for the lines that change it
  return scenario::run_script_text(text, "drive.scn", content, options, out);
}

scenario::ScriptResult run(const GameContent& content, const std::string& text) {
  std::ostringstream out;
  return run(content, text, out);
}

TEST(DriveToWorld, ReachesEveryStartPointFromTheSpawnAndItsOfferOpens) {
  const GameContent content = load_game_content(STV_SOURCE_DIR "/content");
  for (const StartKind& k : kStartKinds) {
    const std::vector<Volume>& points = content.world.startPoints.*k.points;
    ASSERT_FALSE(points.empty()) << k.kind;
    for (size_t i = 0; i < points.size(); ++i) {
      const std::string name = k.object + std::to_string(i);
      const scenario::ScriptResult r =
          run(content, in_the_vehicle_then("drive-to " + name + " max 60s\nexpect active " + k.offer +
                                           "\nexpect near @player " + name + " within 3"));
      EXPECT_EQ(r.status, scenario::ScriptResult::Status::Passed)
          << name << ": " << r.where << ": " << r.message;
    }
  }
}

TEST(DriveToWorld, ADriveThatCannotComeOffFailsItsLineSayingWhy) {
  const GameContent content = load_game_content(STV_SOURCE_DIR "/content");
  struct Case {
    const char* name;
    std::string script;
    const char* message;  // how the failure line begins
    const char* then;     // and what it says after
  };
  const Case cases[] = {
      {"a target inside a wall", in_the_vehicle_then("drive-to Wall0 max 60s"),
       "drive-to Env/Wall0: unreachable: the target at (-14.0, 2.0, -70.0) lies inside Env/Wall0, which is "
       "solid",
       ""},
      // A wall put right across the way to the race's start point holds the vehicle up.
      {"a wall across the way",
       "content world.json /walls/- = {\"position\": [-200, 2, 30], \"size\": [2, 4, 400]}\n" +
           in_the_vehicle_then("drive-to Level_Play_Race0 max 60s"),
       "drive-to StarterTriggers/Level_Play_Race0: stuck at (-19", " on road piece \"avenue_west_3\", "},
  };
  for (const Case& c : cases) {
    const scenario::ScriptResult r = run(content, c.script);
    EXPECT_EQ(r.status, scenario::ScriptResult::Status::Failed) << c.name;
    EXPECT_TRUE(r.message.starts_with(c.message)) << c.name << ": " << r.message;
    EXPECT_NE(r.message.find(c.then), std::string::npos) << c.name << ": " << r.message;
  }
}

// drive-to? is the monkey's: a drive that does not come off ends its line without failing, and with no
// vehicle to drive a frame passes.
TEST(DriveToWorld, TheMonkeysDriveGoesOnWhereItCannotComeOff) {
  const GameContent content = load_game_content(STV_SOURCE_DIR "/content");
  std::ostringstream out;
  const scenario::ScriptResult r =
      run(content,
          kLoad + "drive-to? Level_Play_Race0\nexpect GameController.inCar == false\n" + kGetIn +
              "drive-to? Wall0 max 60s\nexpect GameController.inCar == true\n",
          out);
  EXPECT_EQ(r.status, scenario::ScriptResult::Status::Passed) << r.where << ": " << r.message;
  EXPECT_NE(out.str().find("drive-to Env/Wall0: unreachable"), std::string::npos) << out.str();
}

// A drive is one line of a script, so a script that holds it (a monkey's run, a bug report) replays it:
// the same lines in a fresh game end in the same state, to the bit.
TEST(DriveToWorld, AScriptWithADriveReplaysToTheSameState) {
  const GameContent content = load_game_content(STV_SOURCE_DIR "/content");
  const scenario::ParseResult parsed =
      scenario::parse_script(in_the_vehicle_then("drive-to Level_Play_WoodenRamp0\nwait 1s"), "drive.scn");
  ASSERT_FALSE(parsed.error);
  auto play = [&] {
    scenario::TempFolder folder;
    session::GameSession session(content, folder.path(), session::DeviceSettings{});
    std::ostringstream out;
    scenario::Executor executor(session, out, false);
    for (const scenario::Line& line : parsed.script.lines) executor.run(line);
    return scenario::state_hash(session.engine(), session.store());
  };
  EXPECT_EQ(play(), play());
}

}  // namespace
