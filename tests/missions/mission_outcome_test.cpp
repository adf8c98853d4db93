// One outcome per mission: whichever finish or failure comes first decides, whatever else follows while
// its result is still pending. One table over every finish kind and every failure source.
#include <gtest/gtest.h>

#include <string>

#include "core/gameplay_fixture.hpp"
#include "missions/drift_finish.hpp"
#include "missions/race_finish.hpp"
#include "missions/ramp_finish.hpp"
#include "missions/score_manager.hpp"
#include "missions/water_fail.hpp"
#include "trigger_bodies.hpp"

namespace {

enum class Source {
  // Finishes.
  RampCheck,
  MegaRamp,
  WoodRamp,
  RampComplete,
  Drift,
  RaceWin,
  // Failures.
  Timer,
  Water,
  RaceLoss,
  DriftMiss,
  GiveUp,
};

bool is_finish(Source s) {
  return s <= Source::RaceWin;
}

// The rows each kind's win pays: the jump row is the grid's level (1), the others their index 0.
constexpr int kJumpRow = 100, kMegaRow = 200, kWoodRow = 300, kRaceRow = 400;

struct Outcomes : GameplayHubTest {
  Outcomes() {
    gc->ParkComple = engine.create_object("ParkComple");
    gc->ParkComple->set_active(false);
    gc->LevelCompleteEvent.add_listener([this](const stv::Value&) { ++completions; });
    gc->LevelFailedEvent.add_listener([this](const stv::Value&) { ++failures; });
    row(gc->levels[1], kJumpRow);
    row(gc->MegaRams_Levels[0], kMegaRow);
    row(gc->WoodRamp_Levels[0], kWoodRow);
    row(gc->Race_Levels[0], kRaceRow);
    engine.begin_build();
    ramp_check = &volume<RampCheck>(gc->levels[0]);
    ramp_check->TimeToComplete = 1;
    ramp_complete = &volume<RampComplete>(gc->levels[0]);
    mega_ramp = &volume<MegaRampLevelComp>(gc->MegaRams_Levels[0]);
    drift = &volume<DriftLevelCom>(gc->MegaRams_Levels[0]);
    drift->lvl1 = true;
    wood_ramp = &volume<WoodRampLevelComp>(gc->WoodRamp_Levels[0]);
    race = &volume<RaceLevelComp>(gc->Race_Levels[0]);
    stv::SceneObject& pond = engine.create_object("water");
    pond.add_component<stv::BoxCollider>().set_trigger(true);
    water = &pond.add_component<waterFail>();
    scores = &engine.create_object("ScoreManager").add_component<ScoreManager>();
    scores->set_enabled(false);
    engine.end_build();
    car = &mission_test::tagged_body(engine, "car", "Player");
    rival = &mission_test::tagged_body(engine, "rival", "AI");
    walker = &mission_test::tagged_body(engine, "walker", "Character");
    frames(1);
  }

  static void row(Level_Data& level, int reward) {
    level.isRewardBase = true;
    level.coinReward = reward;
    level.isTimeBased = true;
    level.Minutes = 1;  // the timer runs, but runs out only when a row makes it
  }
  template <class T>
  T& volume(Level_Data& level) {
    stv::SceneObject& o = engine.create_object("finish", level.LevelObject.get());
    o.add_component<stv::BoxCollider>().set_trigger(true);
    return o.add_component<T>();
  }
  void arrive(stv::Component& at, stv::Collider& who) {
    mission_test::deliver(engine, at, who, stv::TriggerPhase::Enter);
  }

  // The mission on level 0 of its table, released after the start countdown.
  void play(int mode) {
    accept(mode);
    switch (mode) {
      case 1:
        gc->ActiveLevelRace(0);
        break;
      case 2:
        gc->ActiveLevelMegaRam(0);
        break;
      case 3:
        gc->ActiveLevelWoodRam(0);
        break;
      default:
        gc->ActiveLevel(0);
    }
    seconds(5.1);
  }

  // What the source does; a failure runs until it has claimed the outcome.
  void happen(Source s) {
    switch (s) {
      case Source::RampCheck:
        return arrive(*ramp_check, *car);
      case Source::MegaRamp:
        return arrive(*mega_ramp, *car);
      case Source::WoodRamp:
        return arrive(*wood_ramp, *car);
      case Source::RampComplete:
        return arrive(*ramp_complete, *car);
      case Source::Drift:
        scores->TotalScoreCounter = 1000;
        return arrive(*drift, *car);
      case Source::RaceWin:
        return arrive(*race, *car);
      case Source::Timer:
        gc->LevelTime = 1;  // the last second on the clock
        return seconds(1.1);
      case Source::Water:
        arrive(*water, *walker);
        return seconds(3.1);  // the revive offer finds no advert: a decline
      case Source::RaceLoss:
        arrive(*race, *rival);
        return arrive(*race, *car);
      case Source::DriftMiss:
        scores->TotalScoreCounter = 0;
        return arrive(*drift, *car);
      case Source::GiveUp:
        return gc->restart();
    }
  }

  int coins() { return SaveData::Instance().Coins(); }

  RampCheck* ramp_check = nullptr;
  RampComplete* ramp_complete = nullptr;
  MegaRampLevelComp* mega_ramp = nullptr;
  DriftLevelCom* drift = nullptr;
  WoodRampLevelComp* wood_ramp = nullptr;
  RaceLevelComp* race = nullptr;
  waterFail* water = nullptr;
  ScoreManager* scores = nullptr;
  stv::Collider* car = nullptr;
  stv::Collider* rival = nullptr;
  stv::Collider* walker = nullptr;
  int completions = 0;
  int failures = 0;
};

struct Row {
  const char* name;
  int mode;  // the kind of mission, as "Mode" numbers it
  Source first, then;
  int paid;  // coins the outcome pays
};

const Row kRows[] = {
    // Every finish kind first, with a failure arriving while its result is pending.
    {"RampCheckThenTimer", 0, Source::RampCheck, Source::Timer, kJumpRow},
    {"RampCheckThenWater", 0, Source::RampCheck, Source::Water, kJumpRow},
    {"RampCompleteThenTimer", 0, Source::RampComplete, Source::Timer, kJumpRow},
    {"RampCompleteThenAnotherFinish", 0, Source::RampComplete, Source::RampCheck, kJumpRow},
    {"MegaRampThenTimer", 2, Source::MegaRamp, Source::Timer, kMegaRow},
    {"DriftThenTimer", 2, Source::Drift, Source::Timer, kMegaRow},
    {"DriftThenWater", 2, Source::Drift, Source::Water, kMegaRow},
    {"WoodRampThenTimer", 3, Source::WoodRamp, Source::Timer, kWoodRow},
    {"RaceWinThenTimer", 1, Source::RaceWin, Source::Timer, kRaceRow},
    {"RaceWinThenRaceLoss", 1, Source::RaceWin, Source::RaceLoss, kRaceRow},
    // Every failure source first, with a finish reached after it.
    {"TimerThenRampCheck", 0, Source::Timer, Source::RampCheck, 0},
    {"TimerThenRampComplete", 0, Source::Timer, Source::RampComplete, 0},
    {"TimerThenRaceWin", 1, Source::Timer, Source::RaceWin, 0},
    {"WaterThenWoodRamp", 3, Source::Water, Source::WoodRamp, 0},
    {"WaterThenTimer", 0, Source::Water, Source::Timer, 0},
    {"RaceLossThenTimer", 1, Source::RaceLoss, Source::Timer, 0},
    {"DriftMissThenDrift", 2, Source::DriftMiss, Source::Drift, 0},
    {"DriftMissThenMegaRamp", 2, Source::DriftMiss, Source::MegaRamp, 0},
    // Giving up drops what was pending, and decides against anything after it.
    {"RampCheckThenGiveUp", 0, Source::RampCheck, Source::GiveUp, 0},
    {"RaceWinThenGiveUp", 1, Source::RaceWin, Source::GiveUp, 0},
    {"GiveUpThenRampComplete", 0, Source::GiveUp, Source::RampComplete, 0},
    {"GiveUpThenTimer", 0, Source::GiveUp, Source::Timer, 0},
};

class OneOutcome : public Outcomes, public testing::WithParamInterface<Row> {};

TEST_P(OneOutcome, TheFirstDecidesAndWhatFollowsChangesNothing) {
  const Row& r = GetParam();
  play(r.mode);
  const int before = coins();
  happen(r.first);
  happen(r.then);
  seconds(10);

  const bool gave_up = r.first == Source::GiveUp || r.then == Source::GiveUp;
  const bool won = is_finish(r.first) && !gave_up;
  const bool lost = !is_finish(r.first) && !gave_up;
  EXPECT_EQ(coins(), before + r.paid);
  EXPECT_EQ(failures, lost ? 1 : 0);
  EXPECT_EQ(shown(gc->Game_Elements.levelFailedText) || shown(gc->Game_Elements.LevelFailed), lost);
  // The delayed finishes report through the completion dialog; RampComplete and the race show their panel.
  const bool panel_finish = r.first == Source::RampComplete || r.first == Source::RaceWin;
  EXPECT_EQ(completions, won && !panel_finish ? 1 : 0);
  EXPECT_EQ(shown(gc->ParkComple), won && panel_finish);
  EXPECT_FALSE(car->get_component<stv::RigidBody>()->is_kinematic()) << "a hold outlived the mission";
}

INSTANTIATE_TEST_SUITE_P(Missions, OneOutcome, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& i) { return i.param.name; });

}  // namespace
