// Drift scoring and the drift finish: what counts as a drift, how a chain is banked and paid, and how the
// finish judges an arrival against the level's target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/gameplay_fixture.hpp"
#include "missions/drift_finish.hpp"
#include "missions/score_manager.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "trigger_bodies.hpp"
#include "vehicle/char_stats.hpp"
#include "vehicle/player_stats.hpp"

namespace {

constexpr float kKmhPerMs = 3.6f;

// A vehicle the character walked up to, gliding without gravity at a set speed and slip angle, and the
// scorer watching it.
struct Drifting : GameplayHubTest {
  Drifting() {
    engine.begin_build();
    stv::SceneObject& car = engine.create_object("car");
    car.set_tag("Player");
    body = &car.add_component<stv::RigidBody>();
    body->set_use_gravity(false);
    body->angular_drag = 0;
    car.add_component<stv::BoxCollider>();
    vehicle = &car.add_component<stv::VehicleController>();
    auto& stats = car.add_component<PlayerStats>();
    stats.Player = vehicle;
    stats.set_enabled(false);
    auto& character = engine.create_object("CharPlayer").add_component<CharStats>();
    character.OutPos = stats;
    character.set_enabled(false);
    stv::SceneObject& hud = engine.create_object("Hud");
    scorer = &engine.create_object("ScoreManager").add_component<ScoreManager>();
    scorer->ScoreBG = engine.create_object("ScoreBG", &hud);
    scorer->ScoreText = engine.create_object("ScoreText", &hud).add_component<stv::Text>();
    scorer->ScoreMultiplierText =
        engine.create_object("ScoreMultiplierText", &hud).add_component<stv::Text>();
    scorer->TotalScoreText = engine.create_object("TotalScoreText", &hud).add_component<stv::Text>();
    scorer->cash = engine.create_object("cash", &hud).add_component<stv::UiParticles>();
    engine.end_build();
    CharStats::instance() = character;
    engine.service<stv::VehicleManager>().register_player(*vehicle);
    frames(1);
  }

  // Moving at `kmh` with the motion `degrees` off the heading (+z).
  void glide(float kmh, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    body->set_velocity(stv::Vec3{std::sin(a), 0, std::cos(a)} * (kmh / kKmhPerMs));
  }
  // Frames at 60 per second, the motion kept up.
  void drive(float kmh, float degrees, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      glide(kmh, degrees);
      frames(1);
    }
  }
  int coins() { return SaveData::Instance().Coins(); }

  stv::RigidBody* body = nullptr;
  stv::VehicleController* vehicle = nullptr;
  ScoreManager* scorer = nullptr;
};

TEST(DriftAngle, IsTheUnsignedAngleOnTheGroundPlane) {
  EXPECT_NEAR(ScoreManager::drift_angle({0, 0, 1}, {1, 0, 1}), 45.0f, 1e-3);
  EXPECT_NEAR(ScoreManager::drift_angle({0, 0, 1}, {-1, 0, 1}), 45.0f, 1e-3);
  EXPECT_NEAR(ScoreManager::drift_angle({0, 0, 1}, {0, 0, -1}), 180.0f, 1e-3);
  EXPECT_NEAR(ScoreManager::drift_angle({0, 0.5f, 1}, {0, -9, 2}), 0.0f, 1e-3) << "heights are ignored";
  EXPECT_EQ(ScoreManager::drift_angle({0, 0, 1}, {0, 5, 0}), 0.0f) << "no motion on the ground";
}

TEST_F(Drifting, ASlideCountsOnlyPastTheAngleAtTheSpeedOnTheGround) {
  // A slide straight across the heading is 90 degrees on the nose.
  struct Case {
    const char* name;
    float offset;  // DriftAngleOffset against the 90-degree slide
    float kmh;
    bool airborne;
    bool drifting;
  };
  const Case cases[] = {
      {"at exactly the angle", 90, 80, false, false},
      {"just past the angle at the speed", 89.99f, 80, false, true},
      {"past the angle, too slow", 89.99f, 79.5f, false, false},
      {"past the angle in the air", 89.99f, 120, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scorer->ScoreCounter = 0;
    scorer->DriftAngleOffset = c.offset;
    gc->isInAir = c.airborne;
    drive(c.kmh, 90, 0.1);
    EXPECT_EQ(scorer->isDrifting, c.drifting);
    EXPECT_EQ(scorer->ScoreCounter > 0, c.drifting);
  }
}

TEST_F(Drifting, EveryDriftingFrameAddsATenthOfTheSpeed) {
  drive(100, 45, 0.5);
  EXPECT_EQ(scorer->ScoreCounter, 300);  // 30 frames of 10
  EXPECT_EQ(scorer->ScoreText->text, "300 M");
  EXPECT_TRUE(scorer->ScoreBG->active_self());
  EXPECT_EQ(scorer->ScoreMultiplierText->text, "");
  scorer->IncreaseMultiplier();
  drive(100, 45, 1.0 / 60);
  EXPECT_EQ(scorer->ScoreMultiplierText->text, "X2");
}

TEST_F(Drifting, ACoastingChainIsBankedAfterTheTimeoutAndAThirdIsPaid) {
  struct Case {
    int chain, multiplier;
    int banked, paid;
    bool cash;
  };
  for (const Case& c :
       {Case{300, 2, 600, 100, true}, Case{100, 1, 100, 33, false}, Case{101, 1, 101, 33, true}}) {
    SCOPED_TRACE(c.chain);
    const int total = scorer->TotalScoreCounter, before = coins(), plays = scorer->cash->play_count();
    drive(100, 45, 1.0 / 60);  // a drifting frame restarts the timeout
    scorer->ScoreCounter = c.chain;
    scorer->ScoreMultiplier = c.multiplier;
    drive(100, 0, 2.9);
    EXPECT_EQ(scorer->TotalScoreCounter, total) << "banked before the timeout";
    drive(100, 0, 0.2);
    EXPECT_EQ(scorer->TotalScoreCounter, total + c.banked);
    EXPECT_EQ(coins(), before + c.paid);
    EXPECT_EQ(scorer->cash->play_count() > plays, c.cash);
    EXPECT_EQ(scorer->ScoreCounter, 0);
    EXPECT_EQ(scorer->ScoreMultiplier, 1);
    EXPECT_EQ(scorer->TotalScoreText->text, std::to_string(scorer->TotalScoreCounter));
    EXPECT_FALSE(scorer->ScoreBG->active_self());
    drive(100, 0, 5);
    EXPECT_EQ(scorer->TotalScoreCounter, total + c.banked) << "banked twice";
  }
}

TEST_F(Drifting, TheFirstCoastingBanksAnEmptyChainAndAirTimeRunsTheTimeout) {
  scorer->ScoreText->text = "stale M";
  drive(50, 0, 3.1);
  EXPECT_EQ(scorer->TotalScoreText->text, "0");
  EXPECT_EQ(scorer->ScoreText->text, "");

  drive(100, 45, 0.1);
  const int chain = scorer->ScoreCounter;
  gc->isInAir = true;  // drifting in the air scores nothing, and the timeout runs meanwhile
  drive(100, 45, 3.1);
  EXPECT_EQ(scorer->TotalScoreCounter, chain);
}

// The finish of a level-3 drift (target 400) in a drift level of the hub.
struct DriftFinish : Drifting {
  DriftFinish() {
    level = gc->MegaRams_Levels[0].LevelObject.get();
    stv::SceneObject& o = engine.create_object("finish", level);
    o.transform().set_position({0, 0, -100});  // away from the car: only arrive() delivers an arrival
    o.add_component<stv::BoxCollider>().set_trigger(true);
    finish = &o.add_component<DriftLevelCom>();
    finish->lvl3 = true;
    level->set_active(true);
    gc->TargetDriftObj->set_active(true);
    gc->LevelCompleteEvent.add_listener([this](const stv::Value&) { ++completions; });
    frames(1);
  }
  void arrive() {
    mission_test::deliver(engine, *finish, *body->get_component<stv::Collider>(), stv::TriggerPhase::Enter);
  }
  void scores(int chain, int total) {
    scorer->ScoreCounter = chain;
    scorer->TotalScoreCounter = total;
  }

  stv::SceneObject* level = nullptr;
  DriftLevelCom* finish = nullptr;
  int completions = 0;
};

TEST_F(DriftFinish, EitherScoreAtTheTargetCompletesOnceThreeAndAHalfSecondsLater) {
  scorer->set_enabled(false);  // the scores stay as set
  scores(350, 420);
  arrive();
  EXPECT_EQ(engine.log().count("aya"), 1);
  EXPECT_TRUE(finish->CallOnce);
  EXPECT_FLOAT_EQ(body->drag, DriftLevelCom::kDrag);
  seconds(3.4);
  EXPECT_EQ(completions, 0);
  seconds(0.2);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(finish->OneTime);
  EXPECT_FALSE(gc->TargetDriftObj->active_self());
  arrive();
  seconds(4);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(engine.log().count("aya"), 1) << "an arrival after the success was judged";
}

TEST_F(DriftFinish, AMissFailsOnceAndALaterRunIsJudgedAgainstItsOwnScores) {
  scorer->set_enabled(false);
  scores(399, 100);
  arrive();
  EXPECT_EQ(engine.log().count("Fail"), 1);
  EXPECT_TRUE(gc->Game_Elements.levelFailedText->active_self());
  EXPECT_FALSE(gc->TargetDriftObj->active_self());
  EXPECT_FALSE(finish->CallOnce);
  arrive();  // bouncing in again while the failure runs starts no second one
  EXPECT_EQ(engine.log().count("Fail"), 1);

  gc->AcceptMissionMegaRamp();  // the level is drawn again for the next mission
  gc->ActiveLevelMegaRam(0);
  scores(0, 400);
  arrive();
  EXPECT_TRUE(finish->CallOnce) << "the new run's total reached the target";
  EXPECT_EQ(engine.log().count("Fail"), 1);
}

}  // namespace
