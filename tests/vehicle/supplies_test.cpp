// The health bar and the supplies in the shipped Gameplay scene: counted hits with their grace period,
// the repair and refill prices, the pickups' reward buttons and the dry tank's panel.
#include <gtest/gtest.h>

#include "core/save_data.hpp"
#include "core/shipped_gameplay.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/fuel_tank.hpp"
#include "vehicle/coll_controller.hpp"
#include "vehicle/health_manager.hpp"
#include "wheel/auto_ad_with_spin.hpp"

namespace {

// Each test starts in the shipped scene with the player already in a vehicle. The base class is
// constructed before this constructor's body runs, so both singletons can be fetched there.
struct Supplies : ::testing::Test, ShippedGameplay {
  Supplies() {
    get_in();
    health = HealthManager::Instance();
    supplies = Coll_Controller::Instance();
  }
  float bar() const { return health->health(); }
  stv::FuelTank& tank() { return *stats->Fuel; }
  // Hands the trigger event straight to the physics world, so no vehicle has to drive to the
  // pickup. It returns void because a fatal ASSERT cannot be used in a function that returns a
  // value.
  void touch(const std::string& pickup, stv::SceneObject& who) {
    stv::SceneObject* p = engine.find(pickup);
    ASSERT_NE(p, nullptr) << pickup;
    engine.service<stv::PhysicsWorld>().deliver_trigger(
        *p->get_component<stv::Collider>(), *who.get_component<stv::Collider>(), stv::TriggerPhase::Enter);
  }
  static bool shown(const stv::Ref<stv::SceneObject>& o) { return o && o->active_self(); }
  // Sets the balance to n rather than adding to it; the overload without an argument reads it.
  void coins(int n) { SaveData::Instance().Coins(n); }
  static bool spin_countdown_running() { return AutoAdWithSpin::instance()->SpinTimerIsRuning; }
  int coins() const { return SaveData::Instance().Coins(); }

  HealthManager* health = nullptr;
  Coll_Controller* supplies = nullptr;
};

// Each counted hit costs 1/50 of the bar. Two hits 1.0 s apart count once and cost 0.02; 2.1 s
// apart both count and cost 0.04.
TEST_F(Supplies, HitsCountOnlyAfterTheGracePeriod) {
  struct Case {
    double apart;
    float lost;
  };
  for (const Case& c : {Case{1.0, 1.0f / 50}, {2.1, 2.0f / 50}}) {
    health->RepairAfterAdd();
    // Lets the grace period of the previous case's hit run out, or the first hit of this one would
    // be ignored.
    seconds(2.1);
    health->GotHit();
    seconds(c.apart);
    health->GotHit();
    EXPECT_NEAR(1 - bar(), c.lost, 1e-5) << c.apart;
  }
}

// The hit comes with no wait after the scene is built, so a grace period counted from time zero
// would swallow it.
TEST(SuppliesAtStart, AHitInTheFirstFramesCounts) {
  ShippedGameplay game;
  HealthManager::Instance()->GotHit();
  EXPECT_NEAR(HealthManager::Instance()->health(), 1 - 1.0f / 50, 1e-5);
}

// 48 hits of 1/50 leave 0.04 of the bar, and that is already full damage. The second round shows
// that a repair resets the flag, the panel, the drag and the countdown, so the whole sequence can
// run again.
TEST_F(Supplies, FullDamageTakes48HitsAndOpensTheRepairPanel) {
  for (int round = 0; round < 2; ++round) {
    int hits = 0;
    // The limit of 60 ends the loop with a wrong count if the flag is never raised.
    while (!health->OnTimeRepair && hits < 60) {
      health->GotHit();
      ++hits;
      // Steps past the grace period, and after the last hit also gives the panel time to open.
      seconds(2.1);
    }
    EXPECT_EQ(hits, 48) << round;
    EXPECT_FLOAT_EQ(vehicle().rigid_body()->drag, 5.5f);
    EXPECT_TRUE(shown(health->RepairPanel));
    EXPECT_FALSE(spin_countdown_running()) << "the panel pauses the spin countdown";
    // Fully damaged, hits still lower the bar but start nothing again.
    health->GotHit();
    // Exactly the repair price, so the payment leaves 0.
    coins(500);
    health->RepairOnCash();
    EXPECT_EQ(coins(), 0);
    EXPECT_FLOAT_EQ(bar(), 1);
    EXPECT_FALSE(shown(health->RepairPanel));
    EXPECT_FLOAT_EQ(vehicle().rigid_body()->drag, 0.05f);
    EXPECT_FALSE(health->OnTimeRepair);
    EXPECT_TRUE(spin_countdown_running());
    // Keeps the next round's first hit clear of any grace period left over from this round.
    seconds(2.1);
  }
}

TEST_F(Supplies, TooFewCoinsShowTheNoticeForASecondAndRepairNothing) {
  for (int i = 0; i < 48; ++i) {
    health->GotHit();
    seconds(2.1);
  }
  // One coin short of the price: the balance, the damage and the open panel must all stay as they
  // are.
  coins(499);
  health->RepairOnCash();
  EXPECT_EQ(coins(), 499);
  EXPECT_TRUE(shown(health->NotEnough));
  EXPECT_TRUE(shown(health->RepairPanel));
  EXPECT_LT(bar(), 0.05f);
  seconds(1.1);
  EXPECT_FALSE(shown(health->NotEnough));
}

TEST_F(Supplies, ThePanelWaitsForTheVehicleItWasFor) {
  for (int i = 0; i < 47; ++i) {
    health->GotHit();
    seconds(2.1);
  }
  // The last hit has no wait after it, so the player leaves the vehicle between the full damage
  // and the opening of the panel.
  health->GotHit();
  gc->ExitCar();
  seconds(2.1);
  EXPECT_FALSE(shown(health->RepairPanel));
  EXPECT_FALSE(health->OnTimeRepair);
}

TEST_F(Supplies, APickupPaysOnlyForAPlayerVehicleAndOneRewardPerPickup) {
  stv::SceneObject& ball = engine.create_object("ball");
  // An object that is not a player vehicle must leave the pickup in place and open no button.
  ball.set_tag("Pet");
  ball.add_component<stv::SphereCollider>();
  touch("Pickup0", ball);  // a fuel can
  frames(1);
  EXPECT_TRUE(engine.find("Pickup0") != nullptr);
  EXPECT_FALSE(shown(supplies->fuelBtn));

  tank().fuel = 10;
  touch("Pickup0", vehicle().object());
  frames(1);
  EXPECT_EQ(engine.find("Pickup0"), nullptr);
  EXPECT_TRUE(shown(supplies->fuelBtn));
  seconds(1);
  // A coin while the fuel button shows: the fuel button closes with its small reward.
  const int before = coins();
  touch("Pickup2", vehicle().object());
  frames(1);
  EXPECT_FALSE(shown(supplies->fuelBtn));
  EXPECT_TRUE(shown(supplies->CoinBtn));
  // The 10 in the tank plus the small fuel reward of 20.
  EXPECT_NEAR(tank().fuel, 30, 0.1);
  // A second coin neither restarts the countdown nor pays.
  seconds(3);
  touch("Pickup3", vehicle().object());
  // The first coin is now a little over 5.1 s old and its button has closed. Had the second coin
  // restarted the countdown, only 2.1 s would have passed and the button would still show.
  seconds(2.1);
  EXPECT_FALSE(shown(supplies->CoinBtn));
  EXPECT_EQ(coins(), before + 10);
}

// Pickups once added without a bound: a full balance wrapped round to a debt.
TEST_F(Supplies, PickupsOnAFullBalanceKeepTheMaximum) {
  coins(kMaxBalance);
  touch("Pickup2", vehicle().object());
  // Nobody presses the button, so it closes by itself with the small reward; the next pickup takes
  // the large one through the advert.
  seconds(6);
  EXPECT_EQ(coins(), kMaxBalance);
  touch("Pickup3", vehicle().object());
  frames(1);
  supplies->CoinAddition();
  ads->watch();
  seconds(6);
  EXPECT_EQ(coins(), kMaxBalance);
  SaveKeys::NOS.set(kMaxBalance);
  touch("Pickup5", vehicle().object());
  frames(1);
  supplies->NosAddition();
  ads->watch();
  EXPECT_EQ(SaveKeys::NOS.get(), kMaxBalance);
}

TEST_F(Supplies, AnAdvertTakenFromTheButtonPaysTheLargeRewardOnly) {
  const int before = coins();
  touch("Pickup2", vehicle().object());
  frames(1);
  supplies->CoinAddition();
  ads->watch();
  EXPECT_FALSE(shown(supplies->CoinBtn));
  // Waits beyond the button's own countdown. A small reward paid as well would make the gain 110
  // instead of 100.
  seconds(6);
  EXPECT_EQ(coins(), before + 100);
  SaveKeys::NOS.set(0);
  touch("Pickup5", vehicle().object());
  frames(1);
  supplies->NosAddition();
  ads->watch();
  EXPECT_EQ(SaveKeys::NOS.get(), 2);
  EXPECT_EQ(gc->NOSValue->text, "2");
}

TEST_F(Supplies, ADryTankOpensTheRefillPanelOnceUntilARefill) {
  tank().fuel = 0;
  frames(2);
  EXPECT_TRUE(shown(supplies->FuelReFillPanel));
  EXPECT_TRUE(supplies->OnetimeFill);
  EXPECT_FLOAT_EQ(vehicle().rigid_body()->drag, 10);
  EXPECT_FALSE(spin_countdown_running());
  supplies->Off();
  coins(499);
  supplies->FuelRefillOnCash();
  EXPECT_TRUE(shown(supplies->NotEnough));
  EXPECT_EQ(coins(), 499);
  coins(500);
  // Lets the one-second notice pass before the second attempt, now with exactly the price.
  seconds(1.1);
  supplies->FuelRefillOnCash();
  EXPECT_EQ(coins(), 0);
  EXPECT_FALSE(shown(supplies->FuelReFillPanel));
  // The hatchback's tank holds 50: the refill stops there, and the gauge shows full.
  EXPECT_FLOAT_EQ(tank().fuel, tank().capacity);
  frames(1);
  EXPECT_NEAR(supplies->FuelFillImage->fill_amount(), 1, 1e-3);
  EXPECT_TRUE(vehicle().engine_running());
  EXPECT_TRUE(spin_countdown_running());
  // Running dry again must reopen the panel, which shows that the paid refill cleared the
  // once-only flag.
  tank().fuel = 0;
  frames(2);
  EXPECT_TRUE(shown(supplies->FuelReFillPanel));
  supplies->FuelAddition();
  ads->watch();
  EXPECT_FALSE(shown(supplies->FuelReFillPanel));
  EXPECT_FALSE(supplies->OnetimeFill);
  EXPECT_FLOAT_EQ(tank().fuel, tank().capacity);
}

// Giving up closes the refill panel at once, while the failure panel is looked for only after a
// further wait.
TEST_F(Supplies, GivingUpAtTheDryTankFailsTheLevel) {
  tank().fuel = 0;
  frames(2);
  supplies->fuelPanelOffLevelFail();
  EXPECT_FALSE(shown(supplies->FuelReFillPanel));
  frames(2);
  EXPECT_FALSE(shown(supplies->FuelReFillPanel));  // stays closed while the tank stays empty
  seconds(2);
  EXPECT_TRUE(shown(gc->Game_Elements.LevelFailed));
}

// Built without adverts, the scene has to show the failure panel inside the call itself: no frame
// runs before the check.
TEST(SuppliesWithoutAds, GivingUpWithoutAFacadeShowsTheFailurePanelAtOnce) {
  ShippedGameplay game(false);
  game.get_in();
  game.stats->Fuel->fuel = 0;
  game.frames(2);
  Coll_Controller::Instance()->fuelPanelOffLevelFail();
  EXPECT_TRUE(game.gc->Game_Elements.LevelFailed->active_self());
}

}  // namespace
