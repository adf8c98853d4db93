// The shipped world: for every ramp level, a vehicle driven flat out over the ramp from where the mission
// starts it lands in the level's finish. The scripts set the level up with
// direct calls (the mission itself draws its level at random); the finish is reached only by driving.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scenario/runner.hpp"
#include "scenes/content_loader.hpp"

namespace {

struct RampLevel {
  const char* mode;
  const char* activate;  // the controller's operation that shows the level
  std::vector<LevelContent> LevelsContent::*table;
  const char* start;  // where the mission puts the vehicle: teleport arguments, or "" for the spawn point
};

const RampLevel kModes[] = {
    {"jump", "ActiveLevel", &LevelsContent::levels, "0 0.5 200 0"},
    {"wooden ramp", "ActiveLevelWoodRam", &LevelsContent::WoodRamp_Levels, ""},
    {"mega ramp", "ActiveLevelMegaRam", &LevelsContent::MegaRams_Levels, ""},
};

// The finish that pays its own reward shows the parking panel; the drift finish judges the arrival (without a
// drift it fails); the others complete through the controller.
std::string script(const RampLevel& m, int level, const std::string& kind) {
  std::string s =
      "seed 1\nload Gameplay\nwait 1s\nteleport CharPlayer -6.5 0 6\nwait 0.2s\ntap EnterBtn\n"
      "wait-until GameController.inCar == true max 10s\nwait-until inactive AdsBrain/Loading max 1s\n";
  s += "call GameController." + std::string(m.activate) + " " + std::to_string(level) + "\n";
  if (*m.start) s += "teleport @player " + std::string(m.start) + "\n";
  s += "wait 0.5s\npress RaceBtn\n";
  s += kind == "RampComplete"    ? "wait-until active ParkComple max 25s\n"
       : kind == "DriftLevelCom" ? "wait-until log \"aya\" max 25s\n"
                                 : "wait-until active levelCompleteText max 25s\n";
  return s;
}

TEST(RampFinishWorld, DrivingOverEachRampReachesItsFinish) {
  const GameContent content = load_game_content(STV_SOURCE_DIR "/content");
  for (const RampLevel& m : kModes) {
    const std::vector<LevelContent>& rows = content.levels.*m.table;
    ASSERT_FALSE(rows.empty()) << m.mode;
    for (int level = 0; level < static_cast<int>(rows.size()); ++level) {
      std::ostringstream out;
      const std::string text = script(m, level, rows[static_cast<size_t>(level)].finish.kind);
      const scenario::ScriptResult r =
          scenario::run_script_text(text, "ramp.scn", content, scenario::RunOptions{}, out);
      EXPECT_EQ(r.status, scenario::ScriptResult::Status::Passed)
          << m.mode << " level " << level << ": " << r.where << ": " << r.message;
    }
  }
}

}  // namespace
