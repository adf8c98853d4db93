// The 24-hour free spin: counted from a stored stamp across runs, from the clock service.
#include "wheel/timer_for_spin.hpp"

#include "core/save_keys.hpp"
#include "rewards_game.hpp"
#include "scenes/menu_scene_parts.hpp"
#include "scenes/reward_panels.hpp"
#include "wheel/fortune_wheel.hpp"

namespace {

// Checks the daily free spin by moving the clock service forward and running a frame, after which
// the timer's caption and state are read. The stamp under TIMER_KEY survives a relaunch while the
// activated flag does not, and the tests use that difference. Each test gets its timer from
// open_wheel(), and calls it again after a relaunch.
WheelContent table() {
  WheelContent w;
  w.prizes = {0, 500, 0, 300, 0, 0, 200, 0, 0, 500};
  w.AllReward.assign(10, "prize");
  return w;
}

struct TimerForSpinTest : ::testing::Test, RewardsGame {
  TimerForSpin& open_wheel() {
    GameContent content;
    content.wheel = table();
    MenuBuild b{*engine, content};
    FortuneWheel& wheel = build_fortune_wheel(b, nullptr);
    // The wheel is switched on before the frame, so the timer has already run once when the caller
    // gets it.
    wheel.object().set_active(true);
    frames(1);
    return *wheel.timer4Spin;
  }
  std::string caption(TimerForSpin& t) { return t.timerText->text; }
};

TEST_F(TimerForSpinTest, TheFirstFreeSpinComesADayAfterTheTimerFirstRan) {
  TimerForSpin& timer = open_wheel();
  EXPECT_EQ(caption(timer), "Next Free Spin: 0:00:00") << "a whole day: the day is not shown";
  EXPECT_FALSE(timer.timerText->object().active_in_hierarchy()) << "hidden until the first spin";
  clock().advance(1);
  frames(1);
  EXPECT_EQ(caption(timer), "Next Free Spin: 23:59:59");
  // This is 86398 seconds; with the one before it 86399, a single second short of the day.
  clock().advance(23 * 3600 + 59 * 60 + 58);
  frames(1);
  EXPECT_EQ(caption(timer), "Next Free Spin: 0:00:01");
  EXPECT_FALSE(TimerForSpin::isSpinActivated());
  clock().advance(1);
  frames(1);
  EXPECT_EQ(caption(timer), "One Free Spin Available");
  EXPECT_TRUE(TimerForSpin::isSpinActivated());
  EXPECT_FALSE(timer.object().active_self()) << "the timer rests while the spin waits";
  EXPECT_TRUE(timer.SpinButton->interactable);
  EXPECT_EQ(SaveKeys::TIMER_KEY.get(), "2026-01-02 12:00:00") << "the next period starts now";
}

TEST_F(TimerForSpinTest, TheFreeSpinIsNotStoredButItsStampIs) {
  open_wheel();
  clock().advance(24 * 3600);
  frames(1);
  ASSERT_TRUE(TimerForSpin::isSpinActivated());
  relaunch();
  EXPECT_FALSE(TimerForSpin::isSpinActivated());
  TimerForSpin& timer = open_wheel();
  clock().advance(1);
  frames(1);
  // Counted from the stamp left when the spin came, one second ago. From the first stamp the day
  // would already be over and the spin granted again.
  EXPECT_EQ(caption(timer), "Next Free Spin: 23:59:59");
}

TEST_F(TimerForSpinTest, UsingTheFreeSpinStartsTheCountdownAgainFromWhenItCame) {
  TimerForSpin& timer = open_wheel();
  clock().advance(24 * 3600);
  frames(1);
  // The spin waits unused for an hour, which the new period has already lost: 24 - 1 leaves
  // 23:00:00.
  clock().advance(3600);
  SaveKeys::SpinAvail.set(1);
  timer.SpinButton->on_click.invoke();
  frames(1);
  EXPECT_FALSE(TimerForSpin::isSpinActivated());
  EXPECT_TRUE(timer.object().active_self());
  EXPECT_TRUE(timer.timerText->object().active_in_hierarchy());
  EXPECT_EQ(caption(timer), "Next Free Spin: 23:00:00");
}

TEST_F(TimerForSpinTest, AStampThatCannotBeReadOrLiesAheadCountsFromNow) {
  // Text that is no date and a day that does not exist are both reported. A stamp in the future
  // reads well, so it gives no error, yet it must not stretch the wait beyond a day.
  const struct {
    const char* stored;
    const char* error;
  } cases[] = {
      {"garbage", "Stored \"TIMER_KEY\" is not a date-time: \"garbage\"; it counts as absent.\n"},
      {"2026-02-30 10:00:00",
       "Stored \"TIMER_KEY\" is not a date-time: \"2026-02-30 10:00:00\"; it counts as absent.\n"},
      {"2027-01-01 12:00:00", ""},
  };
  for (const auto& c : cases) {
    relaunch();  // the quitting timer stores its own stamp; the damaged one is written after it
    SaveKeys::TIMER_KEY.set(c.stored);
    TimerForSpin& timer = open_wheel();
    clock().advance(1);
    frames(1);
    EXPECT_EQ(caption(timer), "Next Free Spin: 23:59:59") << c.stored;
    EXPECT_FALSE(TimerForSpin::isSpinActivated()) << c.stored;
    EXPECT_EQ(error_text(), c.error) << c.stored;
  }
}

}  // namespace
