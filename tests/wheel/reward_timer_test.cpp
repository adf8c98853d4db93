// The seven-day calendar across days and restarts, with time from the clock service.
#include "wheel/reward_timer.hpp"

#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "platform/sim/analytics_client.hpp"
#include "rewards_game.hpp"
#include "scenes/menu_scene_parts.hpp"
#include "scenes/reward_panels.hpp"

namespace {

// Takes the seven-slot daily calendar through claims, waits and restarts, and checks what it
// offers, marks, pays and stores. RewardsGame launches an engine at noon on 1 January 2026 and
// open() builds a calendar in it; the tests then move the clock with pass() and claim through
// ClaimReward. Saved keys sit in the store, which outlives the engine, so relaunch_and_open()
// shows what a new calendar makes of them at the same clock time.
constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;

struct RewardTimerTest : ::testing::Test, RewardsGame {
  RewardTimerTest() { open(); }

  void open() {
    canvas = engine->create_object("Canvas");
    GameContent content;
    // One day in seconds, equal to kDay, so that pass(kDay) spans the wait exactly.
    content.scenes.main_menu.dailyRewardTime = 86400;
    MenuBuild b{*engine, content};
    calendar = build_reward_calendar(b, *canvas);
    frames(1);
  }
  void relaunch_and_open() {
    relaunch();
    open();
  }
  void pass(double seconds) {
    // The clock jumps without running frames, so two frames follow to let the calendar act on the
    // new time before anything is checked.
    clock().advance(seconds);
    frames(2);
  }
  // The slots whose claim button is shown, by index.
  std::vector<int> offered() {
    std::vector<int> out;
    for (int i = 0; i < RewardTimer::kSlots; ++i)
      if (calendar->ClaimBtns[i]->active_in_hierarchy()) out.push_back(i);
    return out;
  }
  // Reads each mark's own flag, so a mark counts even under a hidden parent, while offered() needs
  // the whole chain of parents active.
  std::vector<int> marked() {
    std::vector<int> out;
    for (int i = 0; i < RewardTimer::kSlots; ++i)
      if (calendar->Claimed[i]->active_self()) out.push_back(i);
    return out;
  }
  // Claims each slot in turn, a day apart, starting now.
  void claim_days(int from, int to) {
    for (int i = from; i <= to; ++i) {
      // No wait comes before the first claim: claim_days(0, 2) claims now, after one day and after
      // two, and ends at the moment of the last claim.
      if (i > from) pass(kDay);
      ASSERT_EQ(offered(), std::vector<int>{i}) << "day " << i + 1;
      calendar->ClaimReward(i);
    }
  }
  std::string caption() { return calendar->timeText->text; }

  // Both come from the current engine, which relaunch() destroys; open() has to run before they
  // are used again.
  stv::Ref<stv::SceneObject> canvas;
  stv::Ref<RewardTimer> calendar;
};

TEST_F(RewardTimerTest, TheFirstRunOffersDayOne) {
  EXPECT_EQ(offered(), std::vector<int>{0});
  EXPECT_TRUE(calendar->Panel->active_self());
  EXPECT_TRUE(calendar->aCTIVATEDrEWARDiMG[0]->active_self());
  calendar->ClaimReward(0);
  EXPECT_EQ(offered(), std::vector<int>{});
  EXPECT_EQ(marked(), std::vector<int>{0});
  EXPECT_EQ(SaveData::Instance().Coins(), 500);
  EXPECT_EQ(engine->service<stv::SimulatedAnalytics>().count("DR_Day_1_Claim"), 1);
}

// The day-1 claim on a full balance once stored -2147483149.
TEST_F(RewardTimerTest, AClaimOnAFullBalanceKeepsTheMaximum) {
  // Day one pays 500, so the sum would pass the limit; the stored balance has to stop at
  // kMaxBalance.
  SaveData::Instance().Coins(kMaxBalance);
  calendar->ClaimReward(0);
  EXPECT_EQ(SaveKeys::coins.get(), kMaxBalance);
}

TEST_F(RewardTimerTest, EachSlotWaitsAWholeDayAfterTheLastClaimAndMissedDaysGrantNoMore) {
  claim_days(0, 2);
  pass(23 * kHour);
  EXPECT_EQ(offered(), std::vector<int>{});
  EXPECT_EQ(caption(), "01:00:00");
  pass(kHour);
  EXPECT_EQ(offered(), std::vector<int>{3});
  EXPECT_FLOAT_EQ(calendar->timeRemaining, 0);
  // Six days have now gone by since the third claim, yet only slot 3 is open: a slot unlocks after
  // a claim, not after each day.
  pass(5 * kDay);
  EXPECT_EQ(offered(), std::vector<int>{3});
  calendar->ClaimReward(3);
  EXPECT_EQ(SaveKeys::NOS.get(), 2 + 5);
  EXPECT_EQ(SaveData::Instance().Coins(), 500 + 1000);
}

TEST_F(RewardTimerTest, TheSeventhClaimStartsANewWeek) {
  claim_days(0, 6);
  // Compared with the four claims of the test above, the last three slots add 10 to NOS and 5500
  // coins.
  EXPECT_EQ(SaveKeys::NOS.get(), 2 + 5 + 10);
  EXPECT_EQ(SaveData::Instance().Coins(), 500 + 1000 + 2500 + 3000);
  EXPECT_EQ(marked().size(), 7u) << "the marks stay until the next start";
  pass(23 * kHour);
  EXPECT_EQ(offered(), std::vector<int>{});
  pass(kHour);
  EXPECT_EQ(offered(), std::vector<int>{0});
  relaunch_and_open();
  EXPECT_EQ(marked(), std::vector<int>{});
  EXPECT_EQ(offered(), std::vector<int>{0});
}

TEST_F(RewardTimerTest, AnUnlockedSlotIsOfferedAgainAfterARestartUpToTheSeventh) {
  // Runs with 2 and then 6: a slot in mid-week and the last one, where the claim also wraps round
  // to slot 0.
  for (int last = 2; last <= 6; last += 4) {
    SCOPED_TRACE(last);
    claim_days(0, last - 1);
    pass(kDay);
    ASSERT_EQ(offered(), std::vector<int>{last});
    relaunch_and_open();
    EXPECT_EQ(offered(), std::vector<int>{last});
    calendar->ClaimReward(last);
    if (last == 6) {
      pass(kDay);
      EXPECT_EQ(offered(), std::vector<int>{0}) << "the week starts again";
    } else {
      // Clears the saved week by hand so that the second round begins at slot 0; the relaunch then
      // builds a calendar from the cleared keys.
      for (int i = 0; i < RewardTimer::kSlots; ++i) SaveKeys::Day(i).set(0);
      SaveKeys::lastClaimedDay.set(0);
      SaveKeys::clicked.set(0);
      SaveKeys::LastClaimed.set("");
      relaunch_and_open();
    }
  }
}

TEST_F(RewardTimerTest, TheCountdownAfterARestartIsWhatRemainsOfTheDay) {
  calendar->ClaimReward(0);
  pass(kHour + 30);
  // 86400 - 3630 = 82770 seconds, which is 22 h 59 min 30 s. The same caption after the relaunch
  // shows that the countdown starts from the stored claim time, not from a full day.
  EXPECT_EQ(caption(), "22:59:30");
  relaunch_and_open();
  EXPECT_EQ(caption(), "22:59:30");
  EXPECT_NEAR(calendar->timeRemaining, 22 * kHour + 59 * 60 + 30, 1);
}

TEST_F(RewardTimerTest, AClaimTimeThatCannotBeReadIsAbsentAndOneInTheFutureIsNow) {
  calendar->ClaimReward(0);
  SaveKeys::LastClaimed.set("yesterday");
  relaunch_and_open();
  // The relaunch made a new engine with its own log, so this one message must be all the errors of
  // this start.
  EXPECT_EQ(error_text(), "Stored \"LastClaimed\" is not a date-time: \"yesterday\"; it counts as absent.\n");
  EXPECT_EQ(offered(), std::vector<int>{1}) << "only the next slot, not a week of them";

  // Years ahead of the test's clock. Taken as now, it leaves one full day to wait instead of a
  // countdown of years.
  SaveKeys::LastClaimed.set("2030-01-01 00:00:00");
  SaveKeys::clicked.set(0);
  SaveKeys::lastClaimedDay.set(0);
  relaunch_and_open();
  EXPECT_EQ(offered(), std::vector<int>{});
  EXPECT_EQ(caption(), "24:00:00");
}

TEST_F(RewardTimerTest, CaptionsShowHoursMinutesAndWholeSeconds) {
  // Fractions are cut off, so 59.5 shows 59 and 0.9 shows 0, and a full day shows 24 hours rather
  // than wrapping to 00.
  const std::pair<float, const char*> cases[] = {
      {3661, "01:01:01"}, {59.5f, "00:00:59"}, {0, "00:00:00"}, {86400, "24:00:00"}, {0.9f, "00:00:00"}};
  for (auto [seconds, text] : cases) {
    calendar->DisplayTime(seconds);
    EXPECT_EQ(calendar->timeText->text, text) << seconds;
    EXPECT_EQ(calendar->timeText2->text, text) << seconds;
  }
}

TEST_F(RewardTimerTest, AClaimOfNoSlotIsRefused) {
  // Slots run from 0 to 6, so these are the first index past the end and the one before the start;
  // neither may pay, and each logs its own error.
  calendar->ClaimReward(7);
  calendar->ClaimReward(-1);
  EXPECT_EQ(SaveData::Instance().Coins(), 0);
  EXPECT_EQ(error_text(),
            "RewardTimer: ClaimReward(7): there is no such day slot.\n"
            "RewardTimer: ClaimReward(-1): there is no such day slot.\n");
}

}  // namespace
