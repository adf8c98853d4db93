// Results of a mission: rewards, progress counters, the dialogs and the ways out of them.
#include <gtest/gtest.h>

#include <set>

#include "fake_ads.hpp"
#include "gameplay_fixture.hpp"
#include "platform/audio/audio_plays.hpp"
#include "platform/engine/scenes.hpp"
#include "scenes/sound_manager_object.hpp"

namespace {

// Checks what finishing or failing a mission does: the coins paid, the stored progress, the banner
// and dialog that follow, and the buttons that lead on from them. A test sets a level row and save
// values, calls the controller directly, then runs simulated seconds to bring up the dialog. This
// fixture gives the controller a rewarded-advert facade after the hub's first frame, so start-up
// has run without it, and the doubled payments wait for watch(). Tests on the plain
// GameplayHubTest have no facade.
struct Results : GameplayHubTest {
  Results() {
    stv::SceneObject& o = engine.create_object("Ads");
    ads = &o.add_component<RewardedAds>();
    gc->HANDLER = ads;
  }
  RewardedAds* ads = nullptr;
};

// Level settings with what the player then sees and gets. isRewardBase gates the payment, and a
// coinReward of 0 or below pays nothing even with the gate open. The double button follows
// isRewardBase alone, while the coin line needs a real payment.
struct RewardCase {
  bool isRewardBase;
  int coinReward;
  int paid;
  const char* text;
  bool coin_line;
  bool double_button;
  friend std::ostream& operator<<(std::ostream& os, const RewardCase& c) {
    return os << (c.isRewardBase ? "reward " : "no reward ") << c.coinReward;
  }
};

class RewardRow : public ::testing::TestWithParam<RewardCase>, protected GameplayHub {};

TEST_P(RewardRow, CompletionPaysTheRowOfTheCurrentLevel) {
  const RewardCase& c = GetParam();
  SaveData::Instance().CurrentLevel = 4;
  SaveData::Instance().Coins(10);
  gc->levels[4].isRewardBase = c.isRewardBase;
  gc->levels[4].coinReward = c.coinReward;
  gc->levels[1].coinReward = 999;  // the default index: never the row of another level
  gc->levels[1].isRewardBase = true;
  gc->levelCompleted();
  EXPECT_EQ(SaveData::Instance().Coins(), 10 + c.paid);
  EXPECT_EQ(hud().levelCompleteReward->text, c.text);
  EXPECT_EQ(shown(hud().gameCompleteRewardCoinsObj), c.coin_line);
  EXPECT_EQ(shown(hud().doubleRewardBtn), c.double_button);
  EXPECT_TRUE(shown(hud().levelCompleteText));
}

INSTANTIATE_TEST_SUITE_P(Rows, RewardRow,
                         ::testing::Values(RewardCase{false, 100, 0, "", false, false},
                                           RewardCase{true, 0, 0, "", false, true},
                                           RewardCase{true, -5, 0, "", false, true},
                                           RewardCase{true, 100, 100, "100", true, true}));

// A counter moves up by one when it equals the finished level's index + 1 and the playable count
// allows it. Race index 0 with 1 stored gives 2; with 2 stored the same finish is a replay and
// changes nothing.
TEST_F(GameplayHubTest, ProgressCounterMovesOnlyFromTheCurrentLevelWithinThePlayableCount) {
  struct Case {
    int mode;
    const IntKey* key;
    int stored_before;
    int stored_after;
  };
  SaveData::Instance().CurrentLevelRace = 0;
  SaveData::Instance().CurrentLevelDrift = 0;
  SaveData::Instance().CurrentLevelWood = 3;
  gc->playableWOODRAMPLevels = 3;
  // The hub builds three wooden-ramp rows. Index 3 needs a fourth, so that the playable count and
  // not the table size is what holds the counter.
  gc->WoodRamp_Levels.resize(4);
  for (const Case& c : {Case{1, &SaveKeys::LevelRace, 1, 2}, Case{1, &SaveKeys::LevelRace, 2, 2},
                        Case{2, &SaveKeys::LevelDrift, 1, 2}, Case{2, &SaveKeys::LevelDrift, 3, 3},
                        // 4 is the index + 1, but above the 3 playable wooden-ramp levels.
                        Case{3, &SaveKeys::LevelWood, 4, 4}, Case{0, &SaveKeys::Level, 1, 1}}) {
    accept(c.mode);
    c.key->set(c.stored_before);
    gc->levelCompleted();
    EXPECT_EQ(c.key->get(), c.stored_after) << "mode " << c.mode << " from " << c.stored_before;
  }
}

TEST_F(Results, RaceCompletionStoresTwoThenNoChange) {
  accept(1);
  gc->levelCompleted();
  EXPECT_EQ(SaveKeys::LevelRace.get(), 2);
  accept(1);
  // This replays the same level, as completion does not advance the current race index; had it
  // moved on, the counter would go to 3.
  gc->levelCompleted();
  EXPECT_EQ(SaveKeys::LevelRace.get(), 2);
}

// What the level grid stored, or a race quit half-way left, is only the grid's choice of table: the
// mission being played pays and counts.
TEST_F(Results, TheMissionBeingPlayedPaysWhateverModeIsStored) {
  SaveData::Instance().CurrentLevel = 1;
  gc->levels[1].isRewardBase = true;
  gc->levels[1].coinReward = 100;
  gc->Race_Levels[0].isRewardBase = true;
  // Differs from the jump reward on purpose: a payment looked up by the stored mode 1 would add
  // 400 instead of 100.
  gc->Race_Levels[0].coinReward = 400;
  SaveKeys::LevelRace.set(1);
  SaveKeys::Mode.set(1);
  accept(0);
  const int before = SaveData::Instance().Coins();
  gc->levelCompleted();
  EXPECT_EQ(SaveData::Instance().Coins(), before + 100);
  EXPECT_EQ(SaveKeys::LevelRace.get(), 1);
  seconds(3.1);
  EXPECT_TRUE(shown_levels(gc->levels).empty()) << "the jump level was left standing";
  EXPECT_EQ(SaveKeys::Mode.get(), 0);

  // Free roam again: the next finish outside a mission goes by the jump table too.
  SaveKeys::Mode.set(2);
  gc->levelCompleted();
  EXPECT_EQ(SaveData::Instance().Coins(), before + 200);
}

// The event comes at once, the dialog and the reset about three seconds later. Steps of 2.9 s and
// 0.2 s bracket that moment: Mode is still 3 before it and 0 after it. Time keeps running behind
// this dialog, unlike the failure dialog.
TEST_F(Results, CompletionDialogFollowsAfterThreeSecondsAndResetsTheMission) {
  int completions = 0;
  gc->LevelCompleteEvent.add_listener([&](const stv::Value&) { ++completions; });
  accept(3);
  gc->levelCompleted();
  EXPECT_EQ(completions, 1);
  seconds(2.9);
  EXPECT_FALSE(shown(hud().LevelComplete));
  EXPECT_EQ(SaveKeys::Mode.get(), 3);
  seconds(0.2);
  EXPECT_TRUE(shown(hud().LevelComplete));
  EXPECT_FALSE(shown(hud().levelCompleteText));
  EXPECT_EQ(SaveKeys::Mode.get(), 0);
  EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
}

// The label goes to three times the row while the payment is half of that label: a row of 100
// shows 300 and pays 150, on top of the 100 already paid, so the balance is 250.
TEST_F(Results, DoubledRewardShowsThreeTimesPaysHalfOfThatAndLeavesTheRowAlone) {
  SaveData::Instance().CurrentLevel = 1;
  gc->levels[1].isRewardBase = true;
  gc->levels[1].coinReward = 100;
  gc->levelCompleted();
  seconds(3.1);
  ASSERT_EQ(SaveData::Instance().Coins(), 100);

  gc->doubleRewardBtn();
  EXPECT_EQ(SaveData::Instance().Coins(), 100);  // nothing before the advert is watched
  ads->watch();
  EXPECT_EQ(hud().levelCompleteReward->text, "300");
  EXPECT_EQ(SaveData::Instance().Coins(), 250);
  EXPECT_FALSE(shown(hud().doubleRewardBtn));
  EXPECT_FALSE(shown(hud().LevelComplete));
  EXPECT_EQ(gc->levels[1].coinReward, 100);

  // The second round starts from the untouched row: 250 + 100 = 350, then 150 for the advert makes
  // 500. Had the row kept the tripled value, this finish would pay 300.
  gc->levelCompleted();
  EXPECT_EQ(SaveData::Instance().Coins(), 350);
  EXPECT_EQ(hud().levelCompleteReward->text, "100");
  gc->doubleRewardBtn();
  ads->watch();
  EXPECT_EQ(hud().levelCompleteReward->text, "300");
  EXPECT_EQ(SaveData::Instance().Coins(), 500);
}

// With no facade there is no advert to finish, so neither call pays. The button staying up is a
// second sign, since a paid mission double hides it.
TEST_F(GameplayHubTest, DoubleRewardWithoutFacadeDoesNothing) {
  gc->levels[1].coinReward = 100;
  show(hud().LevelComplete);
  gc->doubleRewardBtn();
  gc->doubleRewardPark();
  EXPECT_EQ(SaveData::Instance().Coins(), 0);
  EXPECT_TRUE(shown(hud().doubleRewardBtn));
}

TEST_F(Results, ParkingDoubleRewardPaysItsSetReward) {
  gc->ParkComple = engine.create_object("ParkComple");
  EXPECT_EQ(gc->parking_double_reward, 800) << "the value where the scene sets none";
  gc->parking_double_reward = 650;
  // Hidden first, so that finding it shown at the end proves the paid path put it back.
  hide(hud().doubleRewardBtn);
  gc->doubleRewardPark();
  ads->watch();
  EXPECT_EQ(SaveData::Instance().Coins(), 650);
  EXPECT_FALSE(shown(gc->ParkComple));
  EXPECT_TRUE(shown(hud().doubleRewardBtn));
}

TEST_F(GameplayHubTest, FailureShowsBannerThenFreezesBehindTheDialog) {
  int failures = 0;
  gc->LevelFailedEvent.add_listener([&](const stv::Value&) { ++failures; });
  gc->waterfail();
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(shown(hud().levelFailedText));
  seconds(2.9);
  EXPECT_FALSE(shown(hud().LevelFailed));
  seconds(0.2);
  EXPECT_TRUE(shown(hud().LevelFailed));
  EXPECT_FALSE(shown(hud().levelFailedText));
  EXPECT_FLOAT_EQ(engine.time().time_scale, 0.0f);

  // Restart lifts the freeze itself, then reloads by giving LoadScene the name of the scene
  // already active.
  gc->restart();
  EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
  EXPECT_TRUE(shown(hud().LoadingScreen));
  EXPECT_EQ(LoadScene::SceneName(), engine.scenes().active_scene_name());
}

TEST_F(GameplayHubTest, NextLevelFollowsOnUntilTheLastPlayableThenDrawsOneBelowIt) {
  struct Case {
    int current, stored_level, next;
  };
  // playableLevels is 6 in the hub, so 5 is the last index: 4 still goes on to 5, and a stored
  // level of 5 is not yet the full count.
  for (const Case& c : {Case{3, 1, 4}, Case{0, 5, 1}, Case{4, 1, 5}}) {
    SaveData::Instance().CurrentLevel = c.current;
    SaveKeys::Level.set(c.stored_level);
    gc->NextBtn();
    EXPECT_EQ(SaveData::Instance().CurrentLevel, c.next) << "from " << c.current;
  }
  EXPECT_TRUE(shown(hud().LoadingScreen));
  EXPECT_EQ(LoadScene::SceneName(), engine.scenes().active_scene_name());

  // From the last playable level, or with every level unlocked: a random level 0 to 4.
  std::set<int> drawn;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    engine.random().seed(seed);
    // Odd seeds take the last playable index with little unlocked, even seeds a middle level with
    // the stored level at 6, the playable count. The draw stops below the last index: a 5 in the
    // set would fail the comparison, as would a missing value.
    SaveData::Instance().CurrentLevel = seed % 2 ? 5 : 2;
    SaveKeys::Level.set(seed % 2 ? 1 : 6);
    gc->NextBtn();
    drawn.insert(SaveData::Instance().CurrentLevel);
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(GameplayHubTest, MainMenuButtonLoadsTheControllersMainMenuScene) {
  gc->MainMenu = Scenes::LevelSelection;
  gc->mainMenu();
  EXPECT_TRUE(shown(hud().LoadingScreen));
  EXPECT_EQ(LoadScene::SceneName(), "LevelSelection");
}

TEST_F(GameplayHubTest, WaysOutClickThroughTheMusicSingletonWhenThereIsOne) {
  gc->restart();
  EXPECT_EQ(engine.service<stv::AudioPlays>().count("ButtonClick"), 0);
  // The sound manager is built late, in a batch of its own, so the first restart has no singleton
  // to click through and counts nothing. The three calls after it count one each.
  engine.begin_build();
  build_sound_manager(engine);
  engine.end_build();
  gc->NextBtn();
  gc->restart();
  gc->mainMenu();
  EXPECT_EQ(engine.service<stv::AudioPlays>().count("ButtonClick"), 3);
}

}  // namespace
