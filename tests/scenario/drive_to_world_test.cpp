// The closed-loop driver in the shipped world: from where a new player gets into a vehicle it drives to
// every mission start point the world has, and the offer of that start point opens; where it cannot get
// through, the line fails saying where the vehicle is.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scenario/runner.hpp"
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

// Into the vehicle at the spawn (the character is placed at its door: the character package's walk is not
// ours), then the line under test.
std::string in_the_vehicle_then(const std::string& line) {
  return "seed 1\nload Gameplay\nwait 1s\nteleport CharPlayer -6.5 0 6\nwait 0.2s\ntap EnterBtn\n"
         "wait-until GameController.inCar == true max 10s\nwait-until inactive AdsBrain/Loading max 1s\n" +
         line + "\n";
}

scenario::ScriptResult run(const GameContent& content, const std::string& text) {
  std::ostringstream out;
  return scenario::run_script_text(text, "drive.scn", content, scenario::RunOptions{}, out);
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

TEST(DriveToWorld, HeldUpItFailsItsLineSayingWhereTheVehicleIs) {
  const GameContent content = load_game_content(STV_SOURCE_DIR "/content");
  // The middle of a wall cannot be reached: the vehicle ends against it.
  const scenario::ScriptResult r = run(content, in_the_vehicle_then("drive-to Wall0 within 1 max 60s"));
  EXPECT_EQ(r.status, scenario::ScriptResult::Status::Failed);
  EXPECT_EQ(r.where, "drive.scn:9");
  EXPECT_TRUE(r.message.starts_with("drive-to Env/Wall0: stuck at (")) << r.message;
  EXPECT_NE(r.message.find(" m left"), std::string::npos) << r.message;
}

}  // namespace
