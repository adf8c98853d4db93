// Air time as the axle hook reports it, the jump boost and the HUD counts.
#include <gtest/gtest.h>

#include "core/game_controller.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "game_state.hpp"
#include "platform/physics/rigid_body.hpp"
#include "shipped_gameplay.hpp"

namespace {

// A controller with the air-time display, at an engine time that quarter-second frames keep exact.
class AirTime : public GameStateTest {
 protected:
  // Wires the controller to its display before end_build, then runs one frame so that start-up is
  // over before a test takes off. The text is a child of the panel, which is why tests look at the
  // panel to tell whether anything is displayed.
  AirTime() {
    engine.begin_build();
    gc = &engine.create_object("GameController").add_component<GameController>();
    stv::SceneObject& shown = engine.create_object("AirTimeTxtOBj");
    shown.set_active(false);
    gc->AirTimeTxtOBj = shown;
    gc->AirTimeTxt = engine.create_object("AirTimeTxt", &shown).add_component<stv::Text>();
    gc->minAirTimeThreshold = 0.5f;
    engine.end_build();
    frames(1, 0.25f);
  }

  // Take-off now, airborne for `length` in frames of `step` (the last one shorter), then the landing.
  // Returns what the display showed after each frame ("" while hidden).
  std::vector<std::string> fly(double length, float step = 0.25f) {
    std::vector<std::string> shown;
    gc->StartAirTimeCalculation();
    // The small margin keeps rounding in the running sum from adding an extra, nearly empty frame.
    for (double flown = 0; flown < length - 1e-9;) {
      const float dt = static_cast<float>(std::min<double>(step, length - flown));
      frames(1, dt);
      // Adds the full step even after a shortened frame. For 2.7 s in quarters, ten frames reach
      // 2.5, the eleventh lasts 0.2, and flown becomes 2.75, which ends the loop.
      flown += step;
      // Called by hand after the frame, so the text read next includes the time that frame added.
      gc->UpdateAirTime();
      shown.push_back(gc->AirTimeTxtOBj->active_self() ? gc->AirTimeTxt->text : "");
    }
    gc->StopAirTimeCalculation();
    return shown;
  }
  int coins() const { return SaveData::Instance().Coins(); }

  GameController* gc = nullptr;
};

TEST_F(AirTime, LandingPaysTwoCoinsPerWholeSecondOfAFlightLongerThanOne) {
  // A flight must last longer than one second to pay, so exactly 1.0 gives nothing while 1.01
  // gives 2. Fractions are dropped: 2.7 s counts as two whole seconds and pays 4.
  struct Case {
    double length;
    int paid;
  } cases[] = {{1.0, 0}, {0.75, 0}, {3.0, 6}, {2.7, 4}, {1.01, 2}, {0.4, 0}};  // exact times first
  for (const Case& c : cases) {
    // The balance carries over from row to row, so only the difference is compared.
    const int before = coins();
    fly(c.length);
    EXPECT_EQ(coins() - before, c.paid) << c.length;
    EXPECT_FALSE(gc->AirTimeTxtOBj->active_self()) << c.length;
    EXPECT_FALSE(gc->isCalculatingAirTime) << c.length;
  }
}

TEST_F(AirTime, AFlightOnAFullBalanceKeepsTheMaximum) {
  // Three seconds would pay 6, but there is room for only one more coin.
  SaveData::Instance().Coins(kMaxBalance - 1);
  fly(3.0);
  EXPECT_EQ(coins(), kMaxBalance);
}

TEST_F(AirTime, TheDisplayRunsFromTheThresholdOnWithTwoDecimals) {
  // Halves go to the even neighbour.
  EXPECT_EQ(fly(1.5, 0.125f), (std::vector<std::string>{"", "", "", "0.5", "0.62", "0.75", "0.88", "1",
                                                        "1.12", "1.25", "1.38", "1.5"}));
  // The first quarter second is below the 0.5 threshold and stays hidden. The last entry comes
  // from the shortened 0.2 s frame, and trailing zeros are dropped, so one second reads "1".
  EXPECT_EQ(fly(2.7), (std::vector<std::string>{"", "0.5", "0.75", "1", "1.25", "1.5", "1.75", "2", "2.25",
                                                "2.5", "2.7"}));
}

TEST_F(AirTime, AShortHopAfterALongFlightPaysNothing) {
  fly(2.7);
  ASSERT_EQ(coins(), 4);
  EXPECT_EQ(fly(0.25), std::vector<std::string>{""});
  // Nothing of the 2.7 s may remain, or a later landing would be paid for it again.
  EXPECT_EQ(gc->airTimeDuration, 0);
  EXPECT_EQ(coins(), 4);
}

TEST_F(AirTime, AFlightPaysOnceEvenIfTheLandingIsReportedTwice) {
  fly(2.7);
  // No take-off precedes this second landing, so it must not add another 4 coins.
  gc->StopAirTimeCalculation();
  EXPECT_EQ(coins(), 4);
}

TEST_F(AirTime, CountsShowAdWhenRunOutAndTheSpeedCameraDisplaysTheirValues) {
  gc->JUMPValue = engine.create_object("JUMPValue").add_component<stv::Text>();
  gc->NOSValue = engine.create_object("NOSValue").add_component<stv::Text>();
  gc->JumpPurBtn = engine.create_object("JumpPurBtn");
  // Both counts are stored with the same value, so one table checks both displays. Zero and
  // negative counts alike turn into the advert offer.
  struct Case {
    int stored;
    const char* shown;
    bool offer;
  } cases[] = {{3, "3", false}, {1, "1", false}, {0, "AD", true}, {-2, "AD", true}};
  for (const Case& c : cases) {
    SaveKeys::JumpCar.set(c.stored);
    SaveKeys::NOS.set(c.stored);
    gc->CarJumpValue();
    gc->ChangeNosValue();
    EXPECT_EQ(gc->JUMPValue->text, c.shown) << c.stored;
    EXPECT_EQ(gc->NOSValue->text, c.shown) << c.stored;
    EXPECT_EQ(gc->JumpPurBtn->active_self(), c.offer) << c.stored;
  }

  gc->CaptureSpeedPanel = engine.create_object("CaptureSpeedPanel");
  // Hidden first, so that seeing it active afterwards proves the call showed it.
  gc->CaptureSpeedPanel->set_active(false);
  gc->CapturedSpeed = engine.create_object("CapturedSpeed").add_component<stv::Text>();
  gc->RequireSpeed = engine.create_object("RequireSpeed").add_component<stv::Text>();
  gc->CaptureSpeedShow(84, 60);
  EXPECT_TRUE(gc->CaptureSpeedPanel->active_self());
  EXPECT_EQ(gc->CapturedSpeed->text, "84");
  EXPECT_EQ(gc->RequireSpeed->text, "/60");
  gc->SlowSpeedBar = engine.create_object("SlowSpeedBar");
  gc->SlowSpeedBar->set_active(false);
  gc->CapSlowSpeed = engine.create_object("CapSlowSpeed").add_component<stv::Text>();
  gc->Req = engine.create_object("Req").add_component<stv::Text>();
  gc->CaptureSlowSpeedShow(30, 45);
  EXPECT_TRUE(gc->SlowSpeedBar->active_self());
  EXPECT_EQ(gc->CapSlowSpeed->text, "30");
  EXPECT_EQ(gc->Req->text, "/45");
}

class JumpBoost : public ::testing::Test, public ShippedGameplay {
 protected:
  // The count is stored before CarJumpValue runs, so the display starts out agreeing with the
  // single jump left.
  explicit JumpBoost(bool with_ads = true) : ShippedGameplay(with_ads) {
    SaveKeys::JumpCar.set(1);
    get_in();
    gc->CarJumpValue();
  }
  float rise() const { return vehicle().rigid_body()->velocity().y; }
};

TEST_F(JumpBoost, TheLastJumpLeavesTheAdvertOfferAndTheAdvertGrantsTwo) {
  ASSERT_TRUE(gc->inCar);
  const float before = rise();
  const size_t mark = event_mark();
  gc->CarJump();
  // Read before any frame runs, so gravity has no part in it: an impulse of 12000 changes the
  // speed by 12000 divided by the mass.
  EXPECT_NEAR(rise() - before, 12000 / vehicle().rigid_body()->mass(), 1e-3);
  EXPECT_EQ(SaveKeys::JumpCar.get(), 0);
  EXPECT_EQ(gc->JUMPValue->text, "AD");
  EXPECT_TRUE(gc->JumpPurBtn->active_self());
  EXPECT_FALSE(gc->JumpBtn->interactable);
  EXPECT_EQ(events(mark), std::vector<std::string>{"GP_Car_Jump_Click"});
  // 1.98 s and then 0.04 s more straddle the two seconds for which the button stays locked.
  seconds(1.98);
  EXPECT_FALSE(gc->JumpBtn->interactable);
  seconds(0.04);
  EXPECT_TRUE(gc->JumpBtn->interactable);

  // With none left the press offers the interstitial; its end grants two, and no jump happens.
  seconds(3);
  gc->CarJump();
  EXPECT_TRUE(ads->Loading->active_self());
  // The three seconds before the press let the car come to rest, so a vertical speed near zero
  // shows that no impulse was given.
  EXPECT_NEAR(rise(), 0, 0.5f);
  seconds(1.9);
  EXPECT_EQ(SaveKeys::JumpCar.get(), 2);
  EXPECT_EQ(gc->JUMPValue->text, "2");
  EXPECT_FALSE(gc->JumpPurBtn->active_self());
  // The mark is still the one from before the first jump. The event is logged for each press,
  // including the one that only offered the advert.
  EXPECT_EQ(events(mark), (std::vector<std::string>{"GP_Car_Jump_Click", "GP_Car_Jump_Click"}));
}

class JumpBoostWithoutAds : public JumpBoost {
 protected:
  JumpBoostWithoutAds() : JumpBoost(false) {}
};

TEST_F(JumpBoostWithoutAds, WithNoneLeftNothingIsGrantedButTheButtonComesBack) {
  gc->EnterAfterAd();  // no facade: straight in
  // Replaces the one jump the base fixture stored, so the press takes the path with none left.
  SaveKeys::JumpCar.set(0);
  const size_t mark = event_mark();
  gc->CarJump();
  seconds(3);
  EXPECT_EQ(SaveKeys::JumpCar.get(), 0);
  EXPECT_TRUE(gc->JumpBtn->interactable);
  EXPECT_EQ(events(mark), std::vector<std::string>{"GP_Car_Jump_Click"});
}

}  // namespace
