// The ramp and jump finishes: only the player's vehicle completes, once per mission, after its delay;
// RampComplete pays its own reward once and holds the vehicle until the advert is over.
#include "missions/ramp_finish.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/loading_ads.hpp"
#include "core/fake_ads.hpp"
#include "core/gameplay_fixture.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "trigger_bodies.hpp"

namespace {

// Runs jump missions on the first level with a finish component of the type under test. The
// listener counts each raise of LevelCompleteEvent in completions, which the looping tests set
// back to zero for each kind of finish.
struct RampFinishes : GameplayHubTest {
  RampFinishes() {
    gc->LevelCompleteEvent.add_listener([this](const stv::Value&) { ++completions; });
    gc->ParkComple = engine.create_object("ParkComple");
    gc->ParkComple->set_active(false);
    car = &body("car", "Player");
    walker = &body("walker", "Character");
  }

  // A finish volume in the first jump level, which is then the current mission.
  template <class T>
  T& finish() {
    // Kept so that a test can put the level away itself. The looping tests add one more volume
    // here for each kind, which is harmless because deliver addresses the collider of one given
    // volume.
    level = gc->levels[0].LevelObject.get();
    stv::SceneObject& o = engine.create_object("finish", level);
    o.add_component<stv::BoxCollider>().set_trigger(true);
    T& f = o.add_component<T>();
    // The mission starts only once the component is in place, so the finish is there when its
    // level is activated.
    next_mission();
    return f;
  }
  // A jump mission on the first level; the row of the level grid's level pays.
  void next_mission() {
    gc->AcceptMissionJump();
    gc->ActiveLevel(0);
    frames(1);
  }
  stv::Collider& body(const std::string& name, const std::string& tag) {
    return mission_test::tagged_body(engine, name, tag);
  }
  void deliver(stv::Component& finish, stv::Collider& who, stv::TriggerPhase phase) {
    mission_test::deliver(engine, finish, who, phase);
  }
  // Enter followed at once by Exit, as when a vehicle touches the volume and leaves it.
  void bounce(stv::Component& finish, stv::Collider& who) {
    deliver(finish, who, stv::TriggerPhase::Enter);
    deliver(finish, who, stv::TriggerPhase::Exit);
  }
  stv::RigidBody& car_body() { return *car->get_component<stv::RigidBody>(); }
  int coins() { return SaveData::Instance().Coins(); }
  // Indexed by the saved CurrentLevel, not by the 0 given to ActiveLevel. It returns a reference
  // so that a test can set the reward in the row itself.
  Level_Data& paying_row() { return gc->levels[static_cast<size_t>(SaveData::Instance().CurrentLevel)]; }

  int completions = 0;
  stv::SceneObject* level = nullptr;
  stv::Collider* car = nullptr;
  stv::Collider* walker = nullptr;
};

// The finishes differ in type, so each row carries a function that builds its own and returns it
// as the common base. The delay is the expected wait in seconds from the player's entry to the
// completion.
struct Delayed {
  const char* name;
  std::function<DelayedLevelFinish&(RampFinishes&)> make;
  double delay;
};

const Delayed kDelayed[] = {
    {"MegaRamp", [](RampFinishes& t) -> DelayedLevelFinish& { return t.finish<MegaRampLevelComp>(); }, 1.0},
    {"WoodRamp", [](RampFinishes& t) -> DelayedLevelFinish& { return t.finish<WoodRampLevelComp>(); }, 3.0},
    {"RampCheck",
     [](RampFinishes& t) -> DelayedLevelFinish& {
       // This finish takes its delay from a field, set here before any arrival; it must match the
       // 2.0 in the row.
       RampCheck& f = t.finish<RampCheck>();
       f.TimeToComplete = 2.0f;
       return f;
     },
     2.0},
};

TEST_F(RampFinishes, OnlyThePlayerCompletesAndOnlyOnceAfterTheDelay) {
  for (const Delayed& k : kDelayed) {
    SCOPED_TRACE(k.name);
    completions = 0;
    DelayedLevelFinish& f = k.make(*this);
    bounce(f, *walker);
    seconds(k.delay + 0.5);
    EXPECT_EQ(completions, 0) << "a body without the Player tag completed";

    bounce(f, *car);  // leaving again does not cancel the completion
    // For a delay of 1.0 the car enters at 0 and again at 0.9, and the one completion must be
    // there at 1.1. Had the second entry restarted the wait, it would come only at 1.9.
    seconds(k.delay - 0.1);
    EXPECT_EQ(completions, 0) << "completed before its delay";
    bounce(f, *car);  // a bounce during the delay schedules nothing more
    seconds(0.2);
    EXPECT_EQ(completions, 1);
    bounce(f, *car);
    // Long enough to catch both a completion left over from the bounce during the delay and one
    // started by this last entry.
    seconds(k.delay + 1);
    EXPECT_EQ(completions, 1) << "a re-entry completed the level again";
    gc->ResetLevel();
  }
}

TEST_F(RampFinishes, PuttingTheLevelAwayCancelsAPendingCompletion) {
  for (const Delayed& k : kDelayed) {
    SCOPED_TRACE(k.name);
    completions = 0;
    DelayedLevelFinish& f = k.make(*this);
    deliver(f, *car, stv::TriggerPhase::Enter);
    // Half the delay, so the completion is still pending when the level goes.
    seconds(k.delay / 2);
    level->set_active(false);  // as ResetLevel does
    seconds(k.delay + 1);
    EXPECT_EQ(completions, 0);

    next_mission();  // the next mission on this level completes afresh
    deliver(f, *car, stv::TriggerPhase::Enter);
    // The cancelled arrival must not use up the mission's single completion: the same volume has
    // to complete once more, after a full delay.
    seconds(k.delay + 0.1);
    EXPECT_EQ(completions, 1);
    gc->ResetLevel();
  }
}

TEST_F(RampFinishes, RampCompletePaysItsRowOnceAndHoldsTheVehicleUntilTheAdvertCloses) {
  engine.create_object("Ads").add_component<FakeAds>();
  // The row is filled in before finish starts the mission.
  paying_row().isRewardBase = true;
  paying_row().coinReward = 225;
  RampComplete& f = finish<RampComplete>();
  // Switched on by hand, so that finding it hidden later shows that RampComplete hid it.
  gc->Game_Elements.levelCompleteText->set_active(true);
  const int before = coins();

  deliver(f, *walker, stv::TriggerPhase::Enter);
  EXPECT_FALSE(walker->get_component<stv::RigidBody>()->is_kinematic());
  bounce(f, *car);
  EXPECT_EQ(engine.log().count("Com"), 1);
  EXPECT_TRUE(car_body().is_kinematic());
  seconds(0.6);
  EXPECT_EQ(coins(), before + 225);
  EXPECT_FALSE(shown(gc->Game_Elements.levelCompleteText));
  // These entries come after the payment but before the advert closes, while the vehicle is still
  // held.
  for (int i = 0; i < 3; ++i) bounce(f, *car);
  seconds(1.0);
  EXPECT_EQ(coins(), before + 225) << "paid again on a re-entry";
  EXPECT_TRUE(car_body().is_kinematic()) << "released before the advert closed";
  EXPECT_FALSE(shown(gc->ParkComple));

  // An assertion that stops the test, because calling back() on an empty list is undefined.
  ASSERT_EQ(LoadingAds::statics().Notify.size(), 1u) << "no interstitial was asked for";
  // A second hold under another name: closing the advert must drop only kHold, and the body stays
  // kinematic while any hold remains.
  car_body().hold_freeze("another freezer");
  LoadingAds::statics().Notify.back()();
  EXPECT_TRUE(shown(gc->ParkComple));
  EXPECT_FALSE(car_body().has_freeze_hold(RampComplete::kHold));
  EXPECT_TRUE(car_body().is_kinematic()) << "another freezer's hold was let go";
  EXPECT_EQ(completions, 0) << "RampComplete shows its own panel, not the completion dialog";
  EXPECT_TRUE(gc->StarterTriggers->active_self()) << "the mission did not end";
}

TEST_F(RampFinishes, RampCompleteWithoutAFacadeGoesOnAtOnce) {
  RampComplete& f = finish<RampComplete>();
  deliver(f, *car, stv::TriggerPhase::Enter);
  // The same 1.6 seconds in all as the advert test waits before it finds the interstitial
  // requested. Here no callback is run, so the panel and the release must come without one.
  seconds(1.6);
  EXPECT_TRUE(shown(gc->ParkComple));
  EXPECT_FALSE(car_body().is_kinematic());
}

}  // namespace
