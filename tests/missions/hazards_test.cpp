// The world's hazards in the shipped Gameplay scene: checkpoint markers, water, the two regions and the
// speed cameras, fed the trigger events the physics step delivers.
#include <gtest/gtest.h>

#include <string>

#include "core/save_data.hpp"
#include "core/shipped_gameplay.hpp"
#include "core/shown.hpp"
#include "missions/check_speed.hpp"
#include "missions/checkpoint_scaler.hpp"
#include "missions/water_fail.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"

namespace {

// Drives the hazards of the shipped scene without simulating a collision: a test picks a trigger
// by object name, hands the physics world an Enter or Exit for a chosen body, then lets frames or
// seconds pass. Results are read from the panels, the body's kinematic flag, the saved coins, the
// recorded events and the calls kept by the fake ads. Waits sit just short of or just past a
// delay, such as 2.9 s and then 0.2 s around a 3 s one. Event checks take a mark first and compare
// what was recorded after it.
struct Hazards : ::testing::Test, ShippedGameplay {
  explicit Hazards(bool with_ads = true) : ShippedGameplay(with_ads) {}

  // ASSERT_NE needs a void function and returns from this helper only, so after an unknown trigger
  // name the calling test is marked failed but goes on. The body must carry a collider, because
  // the result of get_component is dereferenced unchecked.
  void deliver(const std::string& trigger, stv::SceneObject& body, stv::TriggerPhase phase) {
    stv::SceneObject* t = engine.find(trigger);
    ASSERT_NE(t, nullptr) << trigger;
    engine.service<stv::PhysicsWorld>().deliver_trigger(*t->get_component<stv::Collider>(),
                                                        *body.get_component<stv::Collider>(), phase);
  }
  void enter(const std::string& trigger, stv::SceneObject& body) {
    deliver(trigger, body, stv::TriggerPhase::Enter);
  }
  stv::SceneObject& car() { return vehicle().object(); }
  stv::RigidBody& car_body() { return *car().get_component<stv::RigidBody>(); }
  // Adds one for each recorded call whose op is Show_RAD, so interstitials and other ad calls
  // don't disturb the count.
  int rewarded_requests() const {
    int n = 0;
    for (const FakeAds::Call& c : ads->calls) n += c.op == "Show_RAD";
    return n;
  }
  // An unassigned reference counts as not shown. The object's own active flag is read, so a hidden
  // parent makes no difference.
  bool shown(const stv::Ref<stv::SceneObject>& o) const { return o && o->active_self(); }
  stv::Vec3 spawn() { return engine.find("spawnPoint0")->transform().position(); }
};

// TEST_F builds its fixture without arguments, so the flag that leaves adverts out has to be
// passed by a derived type.
struct HazardsWithoutAds : Hazards {
  HazardsWithoutAds() : Hazards(false) {}
};

// The expected values come from the range 1 to 10, mapped to a scale of 0.5 to 2 and a height of 0
// to 5. At 5.5 the fraction is (5.5 - 1) / 9 = 0.5, which gives 0.5 + 0.5 * 1.5 = 1.25 and 0.5 * 5
// = 2.5. The distances 0.5 and 40 lie outside and take the values of the nearer end.
TEST_F(Hazards, CheckpointGrowsAndRisesWithTheDistanceAndClampsOutsideTheRange) {
  stv::SceneObject& marker = engine.create_object("marker");
  auto& scaler = marker.add_component<CheckpointScaler>();
  // A camera that stays where it is (the walking camera follows the character).
  stv::SceneObject& camera = engine.create_object("still camera");
  camera.transform().set_position({100, 3, 100});
  gc->TpsCam = camera;
  struct Case {
    float away, scale, height;
  };
  // The walking camera is the target while nobody drives.
  for (const Case& c : {Case{5.5f, 1.25f, 2.5f}, {0.5f, 0.5f, 0}, {1, 0.5f, 0}, {10, 2, 5}, {40, 2, 5}}) {
    // The scaler rewrites the marker's height on every frame, so each case puts it back level with
    // the camera, where the distance is exactly c.away.
    marker.transform().set_position(camera.transform().position() + stv::Vec3{0, 0, c.away});
    frames(1);
    EXPECT_NEAR(marker.transform().local_scale().x, c.scale, 1e-4) << c.away;
    EXPECT_NEAR(marker.transform().position().y, c.height, 1e-4) << c.away;
    EXPECT_EQ(scaler.target.get(), &camera);
  }
  // Equal distances: a step at that distance, never a division by zero.
  scaler.minDistance = scaler.maxDistance = 4;
  // With both limits at 4, a distance of 3.9 gives the low end and 4 itself already the high end.
  for (const Case& c : {Case{3.9f, 0.5f, 0}, {4, 2, 5}}) {
    marker.transform().set_position(camera.transform().position() + stv::Vec3{c.away, 0, 0});
    frames(1);
    EXPECT_NEAR(marker.transform().local_scale().x, c.scale, 1e-4) << c.away;
    EXPECT_NEAR(marker.transform().position().y, c.height, 1e-4) << c.away;
  }
  get_in();
  frames(1);
  EXPECT_EQ(scaler.target.get(), &car());
}

// The first fall starts a 3 s wait and the second comes 1 s into it. At 3.1 s one request must
// exist, while a restarted wait would have made none before 4 s. The further 3 s would reveal a
// second request started by the second fall.
TEST_F(Hazards, ASecondColliderOfTheFallingVehicleMovesItBackButStartsNothingAgain) {
  get_in();
  enter("Water0", car());
  EXPECT_TRUE(car_body().is_kinematic());
  EXPECT_NEAR((car().transform().position() - spawn()).magnitude(), 0, 0.01);
  EXPECT_TRUE(shown(gc->Game_Elements.levelFailedText));
  seconds(1);
  // Moved off the spawn point first, so that finding the vehicle back there can only be the work
  // of the second Enter.
  engine.service<stv::PhysicsWorld>().teleport(car(), spawn() + stv::Vec3{5, 0, 5}, stv::Quat::identity());
  enter("Water0", car());
  EXPECT_NEAR((car().transform().position() - spawn()).magnitude(), 0, 0.01);
  seconds(2.1);
  EXPECT_EQ(rewarded_requests(), 1);  // 3 s after the first fall, not restarted by the second
  seconds(3);
  EXPECT_EQ(rewarded_requests(), 1);
  const size_t mark = event_mark();
  // Watching the advert to its end is what revives: the body is released from its kinematic hold
  // and the failure text goes.
  ads->watch();
  EXPECT_FALSE(car_body().is_kinematic());
  EXPECT_FALSE(shown(gc->Game_Elements.levelFailedText));
  EXPECT_EQ(events(mark), std::vector<std::string>{"WaterFail_Revive"});
}

TEST_F(Hazards, AWalkingCharacterFallingInIsOfferedTheReviveAndComesOutOfTheWater) {
  // Walking again after a drive: the parked vehicle is still the package's player vehicle.
  get_in();
  gc->ExitCar();
  // Leaving the vehicle takes time, so the test waits and then asserts that the character is on
  // foot before going on.
  seconds(2);
  ASSERT_FALSE(gc->inCar);
  enter("Water0", character_object());
  enter("Water0", character_object());  // the same guard as a vehicle's fall
  EXPECT_TRUE(shown(gc->Game_Elements.levelFailedText));
  seconds(2.9);
  EXPECT_EQ(rewarded_requests(), 0);
  seconds(0.2);
  EXPECT_EQ(rewarded_requests(), 1);
  ads->watch();
  EXPECT_NEAR((character_object().transform().position() - spawn()).magnitude(), 0, 0.01);
  EXPECT_FALSE(shown(gc->Game_Elements.levelFailedText));
  // A body of another kind is not caught.
  enter("Water0", car());
  // Longer than the 3 s wait, so a request started by the parked vehicle would have shown up by
  // now.
  seconds(4);
  EXPECT_EQ(rewarded_requests(), 1);
}

TEST_F(Hazards, DecliningTheReviveFailsTheLevelBehindAnInterstitial) {
  get_in();
  enter("Water0", car());
  seconds(3.1);
  const size_t mark = event_mark();
  stv::SceneObject& panel = *engine.find("Water0")->get_component<waterFail>()->Revive_Panel;
  ASSERT_TRUE(panel.active_self());
  // The decline goes through the button's own click listeners, so the test covers the wiring of
  // the scene's panel as well as the component.
  panel.find_child("waterfailBtn")->get_component<stv::Button>()->on_click.invoke();
  seconds(1.8 + 0.5 + 3.1);
  EXPECT_FALSE(panel.active_self());
  EXPECT_TRUE(shown(gc->Game_Elements.LevelFailed));
  EXPECT_EQ(events(mark), std::vector<std::string>{"WaterFail"});
  // The revive that never came does not free the vehicle afterwards.
  EXPECT_TRUE(car_body().is_kinematic());
}

// The fall is followed by the same 3 s wait as with adverts, but it then runs on into the failure
// panel with no button pressed.
TEST_F(HazardsWithoutAds, WithNoAdvertToBeHadTheFallEndsInTheFailurePanel) {
  enter("Water0", character_object());
  seconds(3 + 0.5 + 3.1);
  EXPECT_TRUE(shown(gc->Game_Elements.LevelFailed));
  EXPECT_FALSE(engine.find("Water0")->get_component<waterFail>()->Onetime);
}

// Nobody gets into the vehicle in this test, so it is reported for what it is and not for having a
// driver. The ball has a collider too, and differs by its tag.
TEST_F(Hazards, RegionsReportThePlayerOnFootOrDrivingAndNobodyElse) {
  stv::SceneObject& ball = engine.create_object("ball");
  ball.set_tag("Pet");
  ball.add_component<stv::SphereCollider>();
  struct Case {
    stv::SceneObject* who;
    bool reported;
  };
  // Both start in the city: out of it and back in.
  for (const Case& c : {Case{&character_object(), true}, {&car(), true}, {&ball, false}}) {
    // A fresh mark per case keeps the events of the previous body out of the comparison.
    const size_t mark = event_mark();
    deliver("Area0", *c.who, stv::TriggerPhase::Exit);
    enter("Area0", *c.who);
    std::vector<std::string> expected;
    if (c.reported) expected = {"User_Exit_From_City_Area", "User_Enter_in_City_Area"};
    EXPECT_EQ(events(mark), expected) << c.who->name();
  }
  const size_t mark = event_mark();
  enter("Area1", car());
  deliver("Area1", car(), stv::TriggerPhase::Exit);
  EXPECT_EQ(events(mark),
            (std::vector<std::string>{"User_Enter_in_offroad_Area", "User_Exit_From_offroad_Area"}));
}

TEST_F(Hazards, ARegionLetsAHiddenBodyGoWithoutAnEvent) {
  // The character, in the city since the start, is hidden as the player gets into a vehicle: its
  // contacts end, but the player has not left the city.
  const size_t mark = event_mark();
  character_object().set_active(false);
  deliver("Area0", character_object(), stv::TriggerPhase::Exit);
  EXPECT_EQ(events(mark), std::vector<std::string>{});
  // Shown again where it stood, it is still inside: no second entry, and walking out is reported.
  character_object().set_active(true);
  enter("Area0", character_object());
  deliver("Area0", character_object(), stv::TriggerPhase::Exit);
  EXPECT_EQ(events(mark), std::vector<std::string>{"User_Exit_From_City_Area"});
}

TEST_F(Hazards, SpeedCamerasCaptureAtTheRequiredSpeedAndRestAfterwards) {
  get_in();
  CheckSpeed& camera = *engine.find("SpeedCamera0")->get_component<CheckSpeed>();
  camera.ReqSpeed = 36;  // 10 m/s: a speed the body holds exactly
  const int reward = camera.Reward;
  // The speed is set right before the Enter with no frame between, so the camera measures exactly
  // what the test asked for.
  auto pass = [&](float kmh) {
    car_body().set_velocity({0, 0, kmh / 3.6f});
    enter("SpeedCamera0", car());
  };
  const int coins = SaveData::Instance().Coins();
  // 35.99 km/h is shown as 36 but still counts as too slow: the comparison uses the unrounded
  // speed, and only the text is rounded.
  pass(36 - 0.01f);
  EXPECT_TRUE(shown(gc->SlowSpeedBar));
  EXPECT_EQ(gc->CapSlowSpeed->text, "36");
  EXPECT_EQ(gc->Req->text, "/36");
  EXPECT_FALSE(camera.Onetime);
  // Exactly 10 m/s, set directly and not through the division by 3.6f. Reaching the required speed
  // is enough; it need not be exceeded.
  car_body().set_velocity({0, 0, 10});
  enter("SpeedCamera0", car());
  EXPECT_TRUE(camera.Onetime);
  EXPECT_TRUE(shown(gc->ScreenShotFlash));
  EXPECT_EQ(gc->CapturedSpeed->text, "36");
  EXPECT_EQ(gc->RequireSpeed->text, "/36");
  // Within the rest, fast or slow, nothing is measured.
  hide(gc->SlowSpeedBar);
  // The bar was hidden by hand just before, so this slow pass would bring it back if it were
  // measured. The pass at 90 would likewise change the captured speed from 36.
  pass(20);
  pass(90);
  EXPECT_FALSE(shown(gc->SlowSpeedBar));
  EXPECT_EQ(gc->CapturedSpeed->text, "36");
  seconds(1.1);
  EXPECT_EQ(SaveData::Instance().Coins(), coins + reward);
  EXPECT_EQ(gc->CoinAnimatnTxt->get_component<stv::Text>()->text, std::to_string(reward));
  // About 3.1 s after the capture the camera is ready again, and the unchanged coins show that the
  // reward was paid once.
  seconds(2);
  EXPECT_FALSE(camera.Onetime);
  EXPECT_EQ(SaveData::Instance().Coins(), coins + reward);
}

// Each body lacks one of the two things needed: the stranger has the tag but no vehicle
// controller, the car has the controller but the wrong tag. Both the capture panel and the slow
// bar are checked, so a measurement would be noticed whatever speed the camera requires.
TEST_F(Hazards, SpeedCamerasMeasureOnlyPlayerVehicles) {
  get_in();
  stv::SceneObject& stranger = engine.create_object("stranger");  // tagged, but no vehicle controller
  stranger.set_tag("Player");
  stranger.add_component<stv::RigidBody>().set_velocity({0, 0, 50});
  stranger.add_component<stv::BoxCollider>();
  car().set_tag("AI");
  car_body().set_velocity({0, 0, 50});
  for (stv::SceneObject* who : {&stranger, &car()}) enter("SpeedCamera0", *who);
  EXPECT_FALSE(shown(gc->CaptureSpeedPanel));
  EXPECT_FALSE(shown(gc->SlowSpeedBar));
}

// 80.5 and 81.5 are exact in binary, so they are true halves: one goes down to 80, the other up to
// 82. The other two values go to the nearest whole number.
TEST(ShownSpeed, RoundsHalvesToTheEvenNeighbour) {
  for (auto [speed, shown] : {std::pair{80.5f, 80}, {81.5f, 82}, {80.49f, 80}, {59.99f, 60}})
    EXPECT_EQ(CheckSpeed::shown_speed(speed), shown) << speed;
}

}  // namespace
