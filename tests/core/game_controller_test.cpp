// Level setup, timer, pause and settings of the Gameplay controller.
#include <gtest/gtest.h>

#include "core/shown.hpp"
#include "fake_ads.hpp"
#include "gameplay_fixture.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/sim/analytics_client.hpp"

namespace {

// Drives the controller's level set-up, timer, pause and settings and checks the labels, stored
// keys and shown objects that result. GameTimer does one tick per call, so its arithmetic is
// tested without running time; the timed-mission test then lets the engine's clock do the ticking.
// The hub tests begin after start-up, whereas StartUp leaves its build batch open so that a test
// can store settings before the controller is created and started. The rows here give the time
// left before one tick and the label, time and colour after it.
struct TimerTick {
  float before;
  const char* shows;
  float after;
  bool red;
  friend std::ostream& operator<<(std::ostream& os, const TimerTick& t) { return os << t.before << " s"; }
};

class TimerTickTest : public ::testing::TestWithParam<TimerTick>, protected GameplayHub {};

// The tick takes a second off first and shows the result: 65 becomes 64, shown as 01:04. Red
// begins at 15 left, so 16 before the tick turns red and 17 does not.
TEST_P(TimerTickTest, OneTickCountsDownAndShowsMinutesAndSeconds) {
  const TimerTick& c = GetParam();
  gc->LevelTime = c.before;
  gc->GameTimer();
  EXPECT_EQ(hud().Timer_txt->text, c.shows);
  EXPECT_FLOAT_EQ(gc->LevelTime, c.after);
  EXPECT_EQ(gc->time, c.shows);
  EXPECT_EQ(hud().Timer_txt->color == stv::Color::red(), c.red);
}

// Minutes are not capped at two digits: 6001 becomes 6000, shown as 100:00. A time of -1 is where
// the timer rests after a failure: the tick leaves it unchanged and the label is not red.
INSTANTIATE_TEST_SUITE_P(
    Ticks, TimerTickTest,
    ::testing::Values(TimerTick{65, "01:04", 64, false}, TimerTick{17, "00:16", 16, false},
                      TimerTick{16, "00:15", 15, true}, TimerTick{2, "00:01", 1, true},
                      TimerTick{600, "09:59", 599, false}, TimerTick{6001, "100:00", 6000, false},
                      // Part of a second left over is cut off, not rounded.
                      TimerTick{10.7f, "00:09", 9.7f, true}, TimerTick{-1, "00:-01", -1, false}));

TEST_F(GameplayHubTest, TimerFailsTheLevelExactlyOnceAtZero) {
  int failures = 0;
  gc->LevelFailedEvent.add_listener([&](const stv::Value&) { ++failures; });
  gc->LevelTime = 1;
  gc->GameTimer();
  EXPECT_EQ(hud().Timer_txt->text, "00:00");
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(shown(hud().levelFailedText));

  // Ticks after the failure must not fail the level again: the time comes to rest at -1, where a
  // tick no longer counts down.
  gc->GameTimer();
  gc->GameTimer();
  EXPECT_FLOAT_EQ(gc->LevelTime, -1);
  EXPECT_EQ(failures, 1);

  seconds(2.9);
  EXPECT_FALSE(shown(hud().LevelFailed));
  EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
  seconds(0.2);
  EXPECT_TRUE(shown(hud().LevelFailed));
  EXPECT_FALSE(shown(hud().levelFailedText));
  EXPECT_FLOAT_EQ(engine.time().time_scale, 0.0f);
}

TEST_F(GameplayHubTest, PausedTimerDoesNotTick) {
  gc->TimerPaused = true;
  gc->LevelTime = 30;
  hud().Timer_txt->text = "00:30";
  gc->GameTimer();
  EXPECT_FLOAT_EQ(gc->LevelTime, 30);
  EXPECT_EQ(hud().Timer_txt->text, "00:30");
}

TEST_F(GameplayHubTest, TimedMissionTicksOncePerSecondFromReleaseUntilItEnds) {
  SaveData::Instance().CurrentLevel = 2;
  gc->levels[2].isTimeBased = true;
  // One minute becomes a LevelTime of 60. The first tick comes a second after the release, so 8.1
  // s in total leave 60 - 3 = 57.
  gc->levels[2].Minutes = 1;
  gc->AcceptMissionJump();
  EXPECT_TRUE(gc->isTimerEnabled);
  EXPECT_TRUE(shown(hud().Timer));
  seconds(4.9);
  EXPECT_FLOAT_EQ(gc->LevelTime, 60);  // frozen behind the countdown
  seconds(3.2);                        // released at 5 s; ticks at 6, 7 and 8 s
  EXPECT_FLOAT_EQ(gc->LevelTime, 57);

  // Completion ends the ticking at once, not when the dialog opens: the 3.1 s up to it would
  // otherwise take about three more seconds off.
  gc->levelCompleted();
  seconds(3.1);
  EXPECT_TRUE(shown(hud().LevelComplete));
  EXPECT_EQ(SaveKeys::Mode.get(), 0);
  seconds(70);  // free roam: long past the old time limit, and no failure
  EXPECT_FLOAT_EQ(gc->LevelTime, 57);
  EXPECT_FALSE(shown(hud().levelFailedText));
}

TEST_F(GameplayHubTest, UntimedMissionNeverTicks) {
  gc->AcceptMissionJump();
  EXPECT_FALSE(gc->isTimerEnabled);
  EXPECT_FALSE(shown(hud().Timer));
  // Long enough for the five-second countdown and several ticks, had a timer been running.
  seconds(10);
  EXPECT_FLOAT_EQ(gc->LevelTime, 0);
  EXPECT_FALSE(shown(hud().levelFailedText));
}

TEST_F(GameplayHubTest, ControlChangeShowsOneLayoutAndStoresItsId) {
  struct Case {
    int id;
    int shown;  // -1: as before
    int stored;
  };
  // Brings the stored id and the shown layout both to 1 first, as the hub creates all three
  // layouts shown.
  SaveKeys::cotrolset.set(1);
  gc->control_Change(1);
  // The rows run in order on the same state: 3 and -1 lie outside the three layouts and leave
  // layout 2 shown and stored, then 1 proves that valid ids still work.
  for (const Case& c : {Case{0, 0, 0}, Case{2, 2, 2}, Case{3, 2, 2}, Case{-1, 2, 2}, Case{1, 1, 1}}) {
    gc->control_Change(c.id);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(shown(gc->controls[static_cast<size_t>(i)]), i == c.shown)
          << "id " << c.id << " layout " << i;
    EXPECT_EQ(SaveKeys::cotrolset.get(), c.stored) << "id " << c.id;
  }
}

// With no advert facade there is nothing to wait for: the pause takes effect within the call.
TEST_F(GameplayHubTest, PauseWithoutFacadePausesAtOnceAndResumeUnfreezes) {
  gc->gamePause();
  EXPECT_FLOAT_EQ(engine.time().time_scale, 0.0f);
  EXPECT_TRUE(shown(hud().PauseMenu));
  gc->resume();
  EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
  EXPECT_FALSE(shown(hud().PauseMenu));
}

TEST_F(GameplayHubTest, ResetLevelHidesEveryLevelOfTheModeAndReturnsToFreeRoam) {
  gc->AcceptMissionMegaRamp();
  // Shows the whole table, since the reset has to clear each row of the mode and not just the
  // current level.
  for (Level_Data& l : gc->MegaRams_Levels) show(l.LevelObject);
  show(gc->levels[0].LevelObject);
  // These lines put each object in the state opposite to the one the reset must give, so that no
  // check passes by having been right already.
  hide(gc->StarterTriggers);
  hide(hud().doubleRewardBtn);
  show(gc->StartPoint);
  gc->Hud->set_alpha(0);

  gc->ResetLevel();
  EXPECT_TRUE(shown_levels(gc->MegaRams_Levels).empty());
  EXPECT_EQ(shown_levels(gc->levels), std::vector<int>{0});  // another mode's table is left alone
  EXPECT_EQ(SaveKeys::Mode.get(), 0);
  EXPECT_TRUE(shown(gc->StarterTriggers));
  EXPECT_TRUE(shown(hud().doubleRewardBtn));
  EXPECT_FALSE(shown(gc->StartPoint));
  EXPECT_FLOAT_EQ(gc->Hud->alpha(), 1.0f);
}

TEST_F(GameplayHubTest, ObjectiveOfTheCurrentLevelIsShownOnlyWhenItHasOne) {
  SaveData::Instance().CurrentLevel = 3;
  gc->activeLevelObjective();
  EXPECT_FALSE(shown(hud().objectivePanel));

  gc->levels[3].Objectives = "Land the jump";
  gc->activeLevelObjective();
  EXPECT_TRUE(shown(hud().objectivePanel));
  EXPECT_EQ(hud().objectiveText->text, "Land the jump");
}

// A bad index is logged and the lookup skipped, with no fallback to another row: the text on row 0
// would open the panel if there were one. Messages are counted per lookup: two on levels from the
// objective and reward calls, and from the mega ramp call two on its level table and one on the
// scores.
TEST_F(GameplayHubTest, LevelIndexOutsideItsTableIsReportedAndSkipped) {
  SaveData::Instance().CurrentLevel = 40;
  gc->levels[0].Objectives = "unused";
  gc->activeLevelObjective();
  gc->checkLevelReward();
  gc->ActiveLevelMegaRam(7);
  EXPECT_FALSE(shown(hud().objectivePanel));
  EXPECT_EQ(SaveData::Instance().Coins(), 0);
  EXPECT_EQ(engine.log().count("index 40 is outside levels (19 entries)"), 2);
  EXPECT_EQ(engine.log().count("index 7 is outside MegaRams_Levels (4 entries)"), 2);
  EXPECT_EQ(engine.log().count("index 7 is outside DriftTargetScore (4 entries)"), 1);
}

TEST_F(GameplayHubTest, ActivePlayerKeepsOnlyTheStoredVehicleAtTheCurrentLevelsSpawnPoint) {
  struct Case {
    int stored;
    int kept;  // -1: none
    int errors;
  };
  for (const Case& c : {Case{1, 1, 0}, Case{0, 0, 0}, Case{7, -1, 1}}) {
    // Each row needs fresh vehicles, because ActivePlayer removes the ones not chosen and the refs
    // to them turn empty. The frame run after the call lets that removal take effect before the
    // refs are read.
    engine.begin_build();
    gc->players.clear();
    for (int i = 0; i < 3; ++i) {
      stv::SceneObject& v = engine.create_object("players" + std::to_string(i));
      v.set_active(false);
      gc->players.push_back(v);
    }
    engine.end_build();
    SaveKeys::selectedPlayer.set(c.stored);
    SaveData::Instance().CurrentLevel = 4;
    const int errors_before = error_lines();
    gc->ActivePlayer();
    frames(1);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(static_cast<bool>(gc->players[static_cast<size_t>(i)]), i == c.kept);
    EXPECT_EQ(error_lines() - errors_before, c.errors) << "stored " << c.stored;
    if (c.kept < 0) continue;
    const stv::SceneObject& kept = *gc->players[static_cast<size_t>(c.kept)];
    EXPECT_TRUE(kept.active_self());
    EXPECT_EQ(kept.transform().position(), gc->levels[4].SpawnPoint->transform().position());
  }
}

// Start-up with a facade and stored settings.
struct StartUp : GameState {
  // Settings that start-up reads are stored before the controller exists. HANDLER is not set here,
  // so the banner calls recorded later show that the controller finds the facade itself. The batch
  // is left open: a test must call end_build() before it looks at the controller's state.
  StartUp() {
    register_gameplay_types();
    SaveKeys::cotrolset.set(2);
    SaveKeys::JumpCar.set(0);
    SaveKeys::NOS.set(3);
    engine.begin_build();
    ads = &engine.create_object("Ads").add_component<FakeAds>();
    stv::SceneObject& o = engine.create_object("GameController");
    gc = &o.add_component<GameController>();
    gc->Env = engine.create_object("Env");
    gc->Env->set_active(false);
    gc->volumeSlider = engine.create_object("volumeSlider").add_component<stv::Slider>();
    gc->volumeSlider->on_value_changed.add_persistent(gc, "ChangeVolume");
    gc->JUMPValue = engine.create_object("JUMPValue").add_component<stv::Text>();
    gc->NOSValue = engine.create_object("NOSValue").add_component<stv::Text>();
    gc->JumpPurBtn = engine.create_object("JumpPurBtn");
    gc->JumpPurBtn->set_active(false);
    for (int i = 0; i < 3; ++i)
      gc->controls[static_cast<size_t>(i)] = engine.create_object("controls" + std::to_string(i));
    engine.create_object("TrafficHolder");
  }
  FakeAds* ads = nullptr;
  GameController* gc = nullptr;
};

TEST(GameControllerStartUp, CreationThenStartSetsUpBannersSettingsCountersAndTraffic) {
  StartUp s;
  // Freezes the clock as a pause would leave it; creation has to set it back to 1.
  s.engine.set_time_scale(0.0f);
  s.engine.end_build();
  EXPECT_EQ(GameController::instance.get(), s.gc);
  EXPECT_TRUE(s.gc->Env->active_self());
  EXPECT_FLOAT_EQ(s.engine.time().time_scale, 1.0f);

  // The checks above needed creation alone. This first frame runs the start step, which reads the
  // settings, asks for the banners and sends the analytics event.
  s.frames(1);
  EXPECT_EQ(s.ads->calls, (std::vector<FakeAds::Call>{{1, "Show_SB_LeftAd"}, {1, "Show_SB_RightAd"}}));
  EXPECT_TRUE(SaveKeys::musicVolume.exists());
  EXPECT_FLOAT_EQ(s.gc->volumeSlider->value(), 1.0f);
  EXPECT_EQ(s.gc->JUMPValue->text, "AD");
  EXPECT_TRUE(s.gc->JumpPurBtn->active_self());
  EXPECT_EQ(s.gc->NOSValue->text, "3");
  EXPECT_FALSE(s.gc->controls[0]->active_self());
  EXPECT_TRUE(s.gc->controls[2]->active_self());
  EXPECT_EQ(s.engine.service<stv::SimulatedAnalytics>().count("Gameplay_Started"), 1);

  s.frames(80);  // 1.35 s
  EXPECT_FALSE(s.gc->Traffic_Holder);
  // Makes 91 frames, about 1.52 s, just past the 1.5 s at which the holder is looked up by name.
  s.frames(10);
  ASSERT_TRUE(s.gc->Traffic_Holder);
  EXPECT_EQ(s.gc->Traffic_Holder->name(), "TrafficHolder");
}

TEST(GameControllerStartUp, StoredVolumeReachesSliderAndListener) {
  StartUp s;
  // Has to come before end_build(), as the start step reads the key; with nothing stored the
  // slider begins at 1.
  SaveKeys::musicVolume.set(0.25f);
  s.engine.end_build();
  s.frames(1);
  EXPECT_FLOAT_EQ(s.gc->volumeSlider->value(), 0.25f);
  EXPECT_FLOAT_EQ(s.engine.service<stv::AudioListener>().volume(), 0.25f);

  // Moving the slider calls ChangeVolume through the persistent listener, which stores the value
  // and passes it to the audio listener.
  s.gc->volumeSlider->set_value(0.5f);
  EXPECT_FLOAT_EQ(SaveKeys::musicVolume.get(), 0.5f);
  EXPECT_FLOAT_EQ(s.engine.service<stv::AudioListener>().volume(), 0.5f);
  SaveKeys::musicVolume.set(0.75f);
  s.gc->Load();
  EXPECT_FLOAT_EQ(s.gc->volumeSlider->value(), 0.75f);
}

}  // namespace
