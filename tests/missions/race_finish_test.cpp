// The race finish: the first of the player and the rivals to arrive decides, once; a win pays and shows the
// completion panel, a loss the failure dialogue, each after an interstitial; a race run again starts afresh.
#include "missions/race_finish.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "ads/loading_ads.hpp"
#include "core/fake_ads.hpp"
#include "core/gameplay_fixture.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_builder.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "trigger_bodies.hpp"

namespace {

// The fixture writes this to the coinReward of race row 0, and the tests look for exactly this
// rise in the balance.
constexpr int kRowReward = 400;

// Runs a real race mission on level 0 with a finish volume and one rival. Arrivals are trigger
// events handed straight to the finish, so no test depends on driving anything there. A test calls
// arrive for each racer and then settle, or seconds, to let the outcome play out.
struct RaceFinish : GameplayHubTest {
  RaceFinish() {
    gc->ParkComple = engine.create_object("ParkComple");
    gc->ParkComple->set_active(false);
    engine.begin_build();
    level = gc->Race_Levels[0].LevelObject.get();
    stv::SceneObject& o = engine.create_object("finish", level);
    o.add_component<stv::BoxCollider>().set_trigger(true);
    finish = &o.add_component<RaceLevelComp>();
    finish->RacingTrack = gc->Racing_Track;
    stv::VehicleBlueprint blueprint;
    blueprint.name = "RaceAi0";
    blueprint.tag = "AI";
    // The grid place that the run-again test expects the rival to return to; change both together.
    blueprint.position = {10, 0, 300};
    rival = stv::build_vehicle(engine, blueprint, level).get_component<stv::VehicleController>();
    finish->rivals.push_back(rival);
    engine.end_build();
    // The race is the mission being played, on level 0, whose row pays 400.
    gc->Race_Levels[0].isRewardBase = true;
    gc->Race_Levels[0].coinReward = kRowReward;
    // The mission is accepted before its level is activated, and a frame runs before anything
    // arrives. The run-again test repeats this same sequence.
    gc->AcceptMissionRace();
    gc->ActiveLevelRace(0);
    frames(1);
    player = &body("car", "Player");
    ai = rival->get_component<stv::Collider>();
    walker = &body("walker", "Character");
  }

  stv::Collider& body(const std::string& name, const std::string& tag) {
    return mission_test::tagged_body(engine, name, tag);
  }
  void arrive(stv::Collider& who) { mission_test::deliver(engine, *finish, who, stv::TriggerPhase::Enter); }
  // Past every delay of either outcome, the interstitial closing when one was asked for.
  void settle() {
    seconds(5);
    // The exchange empties Notify before any callback runs, so one that queues another cannot
    // disturb the loop, and a second settle does not repeat old ones. With nothing queued the loop
    // does nothing.
    for (auto& notify : std::exchange(LoadingAds::statics().Notify, {})) notify();
    frames(1);
  }
  int coins() { return SaveData::Instance().Coins(); }

  stv::SceneObject* level = nullptr;
  RaceLevelComp* finish = nullptr;
  stv::VehicleController* rival = nullptr;
  stv::Collider* player = nullptr;
  stv::Collider* ai = nullptr;
  stv::Collider* walker = nullptr;
};

// One order of arrivals and its outcome. Both won and lost false means the race is still undecided
// after the wait.
struct Arrivals {
  const char* name;
  const char* order;  // P player, A rival, W a body of another tag
  bool won, lost;
  const char* line;  // logged once
};

const Arrivals kArrivals[] = {
    {"PlayerFirstThenAi", "PA", true, false, "Player entered first. Level won."},
    {"AiFirstThenPlayer", "AP", false, true, "Player entered after AI. Level failed."},
    {"SeveralAiFirst", "AAP", false, true, "Player entered after AI. Level failed."},
    {"AiAloneWaits", "A", false, false, "AI entered first. Waiting for player."},
    {"AiLappingWaitsWithOneLine", "AAA", false, false, "AI entered first. Waiting for player."},
    {"OtherTagsNeverDecide", "WW", false, false, ""},
    {"PlayerTwiceWinsOnce", "PP", true, false, "Level won!"},
};

class RaceArrivals : public RaceFinish, public testing::WithParamInterface<Arrivals> {};

TEST_P(RaceArrivals, TheFirstArrivalDecidesOnce) {
  const Arrivals& c = GetParam();
  engine.create_object("Ads").add_component<FakeAds>();
  const int before = coins();
  // Walks the string to its terminator; any letter other than P or A sends the walker.
  for (const char* who = c.order; *who; ++who) arrive(*who == 'P' ? *player : *who == 'A' ? *ai : *walker);
  settle();
  // Measured against the balance before the arrivals, so "PP" must add 400 and not 800.
  EXPECT_EQ(coins(), before + (c.won ? kRowReward : 0));
  EXPECT_EQ(shown(gc->ParkComple), c.won);
  EXPECT_EQ(shown(gc->Game_Elements.levelFailedText), c.lost);
  EXPECT_EQ(finish->levelEnded, c.won || c.lost);
  // Rival arrivals are counted whether or not they decide: "AAP" gives 2, and "PA" still gives 1
  // although the player has already won.
  EXPECT_EQ(finish->aiArrivals, std::count(c.order, c.order + std::strlen(c.order), 'A'));
  EXPECT_EQ(shown(gc->Racing_Track), !c.won) << "the track is put away after a win only";
  // An empty line means the row expects no particular message, so there is nothing to count.
  if (*c.line) {
    EXPECT_EQ(engine.log().count(c.line), 1) << c.line;
  }
  // The two verdicts are added together, so a decided race must log exactly one of them and an
  // undecided one, such as "AAA", neither.
  EXPECT_EQ(engine.log().count("Level won!") + engine.log().count("Level failed!"), c.won || c.lost ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Race, RaceArrivals, testing::ValuesIn(kArrivals),
                         [](const testing::TestParamInfo<Arrivals>& i) { return i.param.name; });

// No FakeAds is created and Notify is never run here, so the reward and the panel have to come
// from the passing of time alone.
TEST_F(RaceFinish, WithoutAFacadeTheResultFollowsAtOnceAndTheWorldIsReset) {
  const int before = coins();
  arrive(*player);
  seconds(4.6);
  EXPECT_EQ(coins(), before + kRowReward);
  EXPECT_TRUE(shown(gc->ParkComple));
  EXPECT_EQ(SaveKeys::Mode.get(), 0) << "free roaming was not restored";
  EXPECT_FALSE(level->active_self());
}

TEST_F(RaceFinish, AWonTimedRaceCannotFailOnTime) {
  gc->isTimerEnabled = true;
  // The limit is set before PlayNow starts the timer. The six seconds run after the win go well
  // past these three, so a timer still running would show the failure text.
  gc->LevelTime = 3;
  gc->PlayNow();  // the countdown's release starts the level timer
  arrive(*player);
  seconds(6);
  EXPECT_FALSE(shown(gc->Game_Elements.levelFailedText));
  EXPECT_EQ(engine.log().count("Level won!"), 1);
}

TEST_F(RaceFinish, ARaceRunAgainIsJudgedAfreshWithTheRivalsBackOnTheGrid) {
  engine.create_object("Ads").add_component<FakeAds>();
  // Rival first, then player: a lost race, which leaves both entry flags, the arrival count and
  // levelEnded set for the next start to clear.
  arrive(*ai);
  arrive(*player);
  settle();
  ASSERT_TRUE(finish->levelEnded);
  // Spoils what the restart must put back: control is switched on and the rival is moved some 222
  // units from its grid place.
  rival->can_control = true;
  engine.service<stv::PhysicsWorld>().teleport(rival->object(), {40, 0, 80}, stv::Quat::identity());
  frames(1);

  gc->AcceptMissionRace();  // the next race, on the same level
  gc->ActiveLevelRace(0);
  frames(1);
  EXPECT_FALSE(finish->playerEntered || finish->aiEntered || finish->levelEnded);
  EXPECT_EQ(finish->aiArrivals, 0);
  EXPECT_FALSE(rival->can_control);
  // Half a unit of tolerance, since a frame has run since the rival was put back.
  EXPECT_LT(stv::distance(rival->transform().position(), {10, 0, 300}), 0.5f);

  // Read after the lost race, so the difference is the second race's pay alone.
  const int before = coins();
  arrive(*player);
  settle();
  EXPECT_EQ(coins(), before + kRowReward) << "the second race was not judged afresh";
}

}  // namespace
