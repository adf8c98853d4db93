// Parking: the ring fills a twentieth per frame while the player's vehicle stays on the spot; a full ring
// stops the vehicle, pays once and shows the panel after the advert; anything leaving empties the ring.
#include "missions/parking_complete.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ads/loading_ads.hpp"
#include "core/fake_ads.hpp"
#include "core/gameplay_fixture.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "trigger_bodies.hpp"

namespace {

// The ring and the spot are separate objects, tied together only by Fill_parking. The frame after
// the build lets the spot start before the two bodies exist.
struct Parking : GameplayHubTest {
  Parking() {
    gc->ParkComple = engine.create_object("ParkComple");
    gc->ParkComple->set_active(false);
    engine.begin_build();
    stv::SceneObject& hud = engine.create_object("Hud");
    ring = &engine.create_object("Fill_parking", &hud).add_component<stv::Image>();
    ring->object().set_active(false);
    // A value other than 0, so that the first test can tell whether the spot's start emptied the
    // ring.
    ring->set_fill_amount(0.7f);
    stv::SceneObject& o = engine.create_object("ParkingSpot");
    o.add_component<stv::BoxCollider>().set_trigger(true);
    spot = &o.add_component<ParkingComplete>();
    spot->Fill_parking = ring;
    spot->ParkingPoint = engine.create_object("ParkingMarker", &o);
    spot->winFx = engine.create_object("winFx", &o);
    spot->winFx->set_active(false);
    engine.end_build();
    frames(1);
    car = &body("car", "Player");
    traffic = &body("traffic", "Traffic");
  }

  stv::Collider& body(const std::string& name, const std::string& tag) {
    return mission_test::tagged_body(engine, name, tag);
  }
  void deliver(stv::Collider& who, stv::TriggerPhase phase) {
    mission_test::deliver(engine, *spot, who, phase);
  }
  // Frames with the vehicle on the spot: a stay step, then the frame's fill.
  void stay(int n) {
    for (int i = 0; i < n; ++i) {
      deliver(*car, stv::TriggerPhase::Stay);
      frames(1);
    }
  }
  bool frozen() { return car->get_component<stv::RigidBody>()->is_kinematic(); }
  int coins() { return SaveData::Instance().Coins(); }

  stv::Image* ring = nullptr;
  ParkingComplete* spot = nullptr;
  stv::Collider* car = nullptr;
  stv::Collider* traffic = nullptr;
};

TEST_F(Parking, TheRingStartsEmptyAndFillsATwentiethPerFrameWhileShown) {
  EXPECT_FLOAT_EQ(ring->fill_amount(), 0) << "start empties the ring";
  deliver(*traffic, stv::TriggerPhase::Enter);
  EXPECT_FALSE(ring->object().active_self()) << "only the player's vehicle shows the ring";
  deliver(*car, stv::TriggerPhase::Enter);
  EXPECT_TRUE(ring->object().active_self());
  stay(10);
  // Ten passes of 0.05 make 0.5, so the Enter before them added nothing. Twentieths are not exact
  // in float, hence the tolerance.
  EXPECT_NEAR(ring->fill_amount(), 0.5f, 1e-4);
  EXPECT_EQ(engine.log().count("here"), 10);
  EXPECT_FALSE(frozen());
}

TEST_F(Parking, AFullRingStopsTheVehiclePaysOnceAndShowsThePanelAfterTheAdvert) {
  // With a facade in the scene the panel waits for the advert's callback; the last test leaves it
  // out and gets the panel without one.
  engine.create_object("Ads").add_component<FakeAds>();
  const int before = coins();
  deliver(*car, stv::TriggerPhase::Enter);
  // Twenty passes of 0.05 add up to a full ring. The 21st is one more, and "Com" must still be
  // logged once.
  stay(21);
  EXPECT_EQ(engine.log().count("Com"), 1);
  EXPECT_TRUE(frozen());
  EXPECT_TRUE(spot->winFx->active_self());
  seconds(1.1);
  EXPECT_EQ(coins(), before + ParkingComplete::kReward);
  EXPECT_FALSE(ring->object().active_self());
  stay(30);
  seconds(1.5);
  EXPECT_EQ(coins(), before + ParkingComplete::kReward) << "paid twice";
  EXPECT_TRUE(frozen()) << "released before the advert closed";
  ASSERT_EQ(LoadingAds::statics().Notify.size(), 1u) << "no interstitial was asked for";
  // The test plays the closing advert by calling the stored callback. The size check above has to
  // be an ASSERT, because back() on an empty container is undefined.
  LoadingAds::statics().Notify.back()();
  EXPECT_TRUE(shown(gc->ParkComple));
  EXPECT_FALSE(frozen());
  EXPECT_FALSE(spot->winFx->active_self());
  EXPECT_FALSE(spot->ParkingPoint->active_self());

  // Completed for the rest of the scene: the ring shows and fills again but nothing is paid.
  deliver(*car, stv::TriggerPhase::Exit);
  deliver(*car, stv::TriggerPhase::Enter);
  // 25 passes exceed the 20 a ring needs, and 3 s exceed the 1.1 s within which the first win
  // paid, so a second payment would have shown by now.
  stay(25);
  seconds(3);
  EXPECT_EQ(coins(), before + ParkingComplete::kReward);
  EXPECT_FALSE(frozen());
}

TEST_F(Parking, AnyBodyLeavingEmptiesTheRingUntilThePlayerDrivesBackIn) {
  struct Case {
    const char* name;
    stv::Collider* leaving;
  };
  for (const Case& c : {Case{"the player", car}, Case{"passing traffic", traffic}}) {
    SCOPED_TRACE(c.name);
    deliver(*car, stv::TriggerPhase::Enter);
    stay(19);
    EXPECT_NEAR(ring->fill_amount(), 0.95f, 1e-4);
    deliver(*c.leaving, stv::TriggerPhase::Exit);
    EXPECT_FLOAT_EQ(ring->fill_amount(), 0);
    EXPECT_FALSE(ring->object().active_self());
    // Thirty passes would be worth 1.5 rings, but only an Enter shows the ring again, and a hidden
    // ring does not fill.
    stay(30);  // still inside, but the ring stays hidden and empty
    EXPECT_FLOAT_EQ(ring->fill_amount(), 0);
    EXPECT_FALSE(frozen());
    // In the traffic case the car has not left yet. In the player's case this is a second Exit,
    // which finds the ring already empty.
    deliver(*car, stv::TriggerPhase::Exit);
  }
  deliver(*car, stv::TriggerPhase::Enter);
  stay(21);
  EXPECT_TRUE(frozen()) << "driving back in starts from 0 and completes";
}

TEST_F(Parking, WithoutAFacadeThePanelFollowsAtOnce) {
  deliver(*car, stv::TriggerPhase::Enter);
  stay(21);
  // The same 1.1 + 1.5 s as in the advert test; with no facade, the panel and the release both
  // come within that time.
  seconds(2.6);
  EXPECT_TRUE(shown(gc->ParkComple));
  EXPECT_FALSE(frozen());
}

}  // namespace
