// Accepting a mission: the level it draws, the timer row, where the vehicle goes, the 5-second hold
// and the release (with the race opponents), and what is hidden meanwhile.
#include <gtest/gtest.h>

#include "gameplay_fixture.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_builder.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "platform/vehicles/vehicle_package_types.hpp"

namespace {

// Accepts, holds, releases and resets missions through GameController, with a drivable vehicle
// standing on solid ground. The constructor builds the player's vehicle and a rival for each race
// level, registers the player and lets start-up finish; the tests then read which level is shown,
// where the vehicle is, whether it is frozen, and the stored mode. Levels are drawn from the
// engine's shared random generator, so a test predicts one by copying the generator's state just
// before accepting. Accepting freezes the vehicle and the release follows five seconds of game
// time later, so the seconds run before a check decide which side of the release it sees.
struct Missions : GameplayHubTest {
  Missions() {
    stv::register_vehicle_package_types();
    engine.begin_build();
    engine.create_object("Ground").add_component<stv::BoxCollider>().set_size({1000, 1, 1000});
    // The slab is one unit thick and centred, so lowering it by half puts its top at y = 0, just
    // under the vehicles.
    engine.find("Ground")->transform().set_position({0, -0.5f, 0});
    stv::VehicleBlueprint player;
    player.name = "players0";
    player.position = {0, 0.5f, 0};
    stv::SceneObject& car = stv::build_vehicle(engine, player);
    vehicle = car.get_component<stv::VehicleController>();
    // Each rival belongs to the level object of its own race, and its index in MyAi matches the
    // level. They stand 20 units apart along x so that they don't overlap.
    for (size_t level = 0; level < gc->MyAi.size(); ++level) {
      stv::VehicleBlueprint ai;
      ai.name = "RaceAi0";
      ai.tag = "AI";
      ai.position = {20.0f * static_cast<float>(level), 0.5f, -50};
      stv::SceneObject& rival = stv::build_vehicle(engine, ai, gc->Race_Levels[level].LevelObject.get());
      gc->MyAi[level].RaceAi.push_back(rival.get_component<stv::VehicleController>());
    }
    engine.end_build();
    // Control is taken away after the build, so a rival that can drive later must have been
    // started by the release.
    for (RaceLevel& race : gc->MyAi) race.RaceAi[0]->can_control = false;
    manager().register_player(*vehicle);
    seconds(2);  // the traffic root is found 1.5 s after start
  }

  stv::VehicleManager& manager() { return engine.service<stv::VehicleManager>(); }
  bool frozen() const { return vehicle->rigid_body()->is_kinematic(); }
  // The level the next draw of the shared generator gives, without drawing it.
  int next_draw(int bound) {
    // Drawing from the copy leaves the shared generator where it was, so the next real draw with
    // the same bound gives the same number. Anything drawn in between would spoil the prediction,
    // so call this right before accepting.
    stv::Random copy;
    copy.set_state(engine.random().state());
    return copy.range(0, bound);
  }
  std::vector<bool> rivals_driving() const {
    std::vector<bool> out;
    for (const RaceLevel& race : gc->MyAi) out.push_back(race.RaceAi[0]->can_control);
    return out;
  }
  static void expect_at(const stv::SceneObject& o, const stv::Ref<stv::SceneObject>& place) {
    EXPECT_LT(stv::distance(o.transform().position(), place->transform().position()), 1e-3f) << o.name();
  }

  stv::VehicleController* vehicle = nullptr;
};

TEST_F(Missions, JumpShowsTheDrawnLevelWithTheTimerOfTheCurrentLevelAndKeepsTheMode) {
  engine.random().seed(7);
  const int drawn = next_draw(19);
  // Picks a current level that differs from the drawn one: 2, or 3 when 2 was drawn. The timer and
  // the shown level can then be told apart.
  SaveData::Instance().CurrentLevel = drawn == 2 ? 3 : 2;
  Level_Data& current = gc->levels[static_cast<size_t>(SaveData::Instance().CurrentLevel)];
  current.isTimeBased = true;
  current.Minutes = 1;
  current.Seconds = 30;
  // Slowed down beforehand, so the check for 1.0 proves that accepting restores normal speed.
  engine.set_time_scale(0.1f);
  show(hud().objectivePanel);

  gc->AcceptMissionJump();
  EXPECT_EQ(shown_levels(gc->levels), std::vector<int>{drawn});
  // One minute and 30 seconds from the current level make 90, even though another level is on
  // show.
  EXPECT_FLOAT_EQ(gc->LevelTime, 90);
  EXPECT_TRUE(gc->isTimerEnabled);
  EXPECT_TRUE(shown(hud().Timer));
  EXPECT_EQ(SaveKeys::Mode.get(), 0);
  EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
  EXPECT_FALSE(shown(hud().objectivePanel));
  expect_at(vehicle->object(), gc->TelePortToJum);
  EXPECT_TRUE(frozen());
  EXPECT_TRUE(shown(gc->StartTimer));
  for (auto* hidden : {&gc->StarterTriggers, &gc->Collectable, &gc->SpeedCheck, &gc->Traffic_Holder})
    EXPECT_FALSE(shown(*hidden)) << (*hidden)->name();
  EXPECT_FLOAT_EQ(gc->Hud->alpha(), 0.0f);
  EXPECT_EQ(events("Accept_Jump_Mission"), 1);
}

TEST_F(Missions, CountdownHoldsTheVehicleForFiveSecondsOfGameTime) {
  gc->AcceptMissionJump();
  // 4.9 s and then 0.2 s more straddle the release at five seconds.
  seconds(4.9);
  EXPECT_TRUE(frozen());
  EXPECT_TRUE(shown(gc->StartTimer));
  expect_at(vehicle->object(), gc->TelePortToJum);
  seconds(0.2);
  EXPECT_FALSE(frozen());
  EXPECT_FALSE(shown(gc->StartTimer));

  // Paused, the countdown waits.
  gc->AcceptMissionWoodRamp();
  engine.set_time_scale(0);
  // At the default 60 frames a second this is ten seconds of real time, twice the hold, but none
  // of it counts while the time scale is zero.
  frames(600);
  EXPECT_TRUE(frozen());
  engine.set_time_scale(1);
  seconds(5.1);
  EXPECT_FALSE(frozen());
}

TEST_F(Missions, CountdownReleaseLetsGoOfItsOwnHoldOnly) {
  stv::RigidBody& body = *vehicle->rigid_body();
  gc->AcceptMissionJump();
  // Holds are kept by name, and the body stays frozen while one remains. The countdown may remove
  // only its own, which leaves "offer" in the list until it is released here.
  body.hold_freeze("offer");  // another freezer holds the vehicle during the countdown
  seconds(5.1);
  EXPECT_TRUE(frozen());
  EXPECT_EQ(body.freeze_holds(), std::vector<std::string>{"offer"});
  body.release_freeze("offer");
  EXPECT_FALSE(frozen());

  // The release reaches the vehicle that was frozen even if the player changed vehicles meanwhile.
  gc->AcceptMissionWoodRamp();
  // With no player registered, a release that looked up the current vehicle would find nothing and
  // leave this one frozen.
  manager().deregister_player();
  seconds(5.1);
  EXPECT_FALSE(frozen());
}

TEST_F(Missions, RaceHidesTrafficAndHudPlacesTheVehicleAndStartsItsRivalsAtTheRelease) {
  int activations = 0;
  gc->race_level_activated.subscribe([&] { ++activations; });
  engine.random().seed(3);
  // The bound must equal the number of race levels the controller draws from, or the copied
  // generator would give a different number.
  const int drawn = next_draw(4);

  gc->AcceptMissionRace();
  EXPECT_EQ(gc->x, drawn);
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(shown_levels(gc->Race_Levels), std::vector<int>{drawn});
  EXPECT_TRUE(shown(gc->Racing_Track));
  EXPECT_FALSE(shown(gc->Traffic_Holder));
  EXPECT_FLOAT_EQ(gc->Hud->alpha(), 0.0f);
  EXPECT_EQ(SaveKeys::Mode.get(), 1);
  expect_at(vehicle->object(), gc->Race_Levels[static_cast<size_t>(drawn)].SpawnPoint);
  EXPECT_EQ(events("Accept_Race_Mission"), 1);

  seconds(4.9);
  EXPECT_EQ(rivals_driving(), std::vector<bool>(4, false));
  EXPECT_TRUE(frozen());
  seconds(0.2);
  // Only the rival of the drawn level may start; the other three stay without control.
  std::vector<bool> expected(4, false);
  expected[static_cast<size_t>(drawn)] = true;
  EXPECT_EQ(rivals_driving(), expected);
  EXPECT_FALSE(frozen());
}

TEST_F(Missions, RampMissionsPlaceTheVehicleAndShowTheDriftTarget) {
  struct Case {
    const char* name;
    std::function<void()> accept;
    std::vector<Level_Data>* table;
    int bound;
    int mode;
    bool start_point;
    const char* event;
  };
  const std::vector<Case> cases{{"mega ramp", [this] { gc->AcceptMissionMegaRamp(); }, &gc->MegaRams_Levels,
                                 4, 2, true, "Accept_MegaRamp_Mission"},
                                {"wooden ramp", [this] { gc->AcceptMissionWoodRamp(); }, &gc->WoodRamp_Levels,
                                 3, 3, false, "Accept_WoodenJump_Mission"}};
  for (const Case& c : cases) {
    // Clears the previous mission, then waits out any countdown still running so that it cannot
    // release the vehicle in the middle of this case.
    gc->ResetLevel();
    seconds(6);
    // Hidden again because the previous case left it showing; otherwise the check below would
    // prove nothing.
    hide(gc->TargetDriftObj);
    // Predicted only after the six seconds have run, since those frames may draw from the shared
    // generator themselves.
    const int drawn = next_draw(c.bound);
    c.accept();
    EXPECT_EQ(shown_levels(*c.table), std::vector<int>{drawn}) << c.name;
    expect_at(vehicle->object(), (*c.table)[static_cast<size_t>(drawn)].SpawnPoint);
    // The drift target is looked up with the same index as the drawn level.
    EXPECT_EQ(gc->DriftTargettext->text, std::to_string(gc->DriftTargetScore[static_cast<size_t>(drawn)]))
        << c.name;
    EXPECT_TRUE(shown(gc->TargetDriftObj)) << c.name;
    EXPECT_EQ(SaveKeys::Mode.get(), c.mode) << c.name;
    EXPECT_EQ(shown(gc->StartPoint), c.start_point) << c.name;
    EXPECT_TRUE(frozen()) << c.name;
    EXPECT_FALSE(shown(gc->Traffic_Holder)) << c.name;
    // The free-roam world and the HUD stay as they were.
    EXPECT_TRUE(shown(gc->StarterTriggers)) << c.name;
    EXPECT_FLOAT_EQ(gc->Hud->alpha(), 1.0f) << c.name;
    EXPECT_EQ(events(c.event), 1) << c.name;
  }
}

TEST_F(Missions, EachMissionDrawsOnlyFromItsOwnTable) {
  struct Case {
    const char* name;
    void (GameController::*accept)();
    std::vector<Level_Data>* table;
  };
  const Case cases[] = {{"jump", &GameController::AcceptMissionJump, &gc->levels},
                        {"race", &GameController::AcceptMissionRace, &gc->Race_Levels},
                        {"mega ramp", &GameController::AcceptMissionMegaRamp, &gc->MegaRams_Levels},
                        {"wooden ramp", &GameController::AcceptMissionWoodRamp, &gc->WoodRamp_Levels}};
  for (const Case& c : cases) {
    // With only two entries, a draw bounded by a fixed count or by another mission's table would
    // sooner or later pick a level that isn't there.
    c.table->resize(2);  // fewer levels than the shipped tables hold
    // Eight seeds make it unlikely that a wrong bound passes by landing on 0 or 1 each time.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
      engine.random().seed(seed);
      (gc->*c.accept)();
      const std::vector<int> shown = shown_levels(*c.table);
      // Stops the test at the first bad draw, because the next line reads the first element.
      ASSERT_EQ(shown.size(), 1u) << c.name << ", seed " << seed << ":\n" << error_text();
      EXPECT_LT(shown[0], 2) << c.name;
      // Lets the countdown finish before the reset, so no release is pending when the next seed
      // starts.
      seconds(6);
      gc->ResetLevel();
    }
    EXPECT_EQ(error_text(), "") << c.name;
  }
}

TEST_F(Missions, ResetReturnsTheVehicleToTheJumpStart) {
  gc->AcceptMissionRace();
  // Runs past the release, so the vehicle is free and the reset has to move it back from the race.
  seconds(6);
  gc->ResetLevel();
  expect_at(vehicle->object(), gc->TelePortToJum);
  EXPECT_TRUE(shown(gc->Traffic_Holder));
  EXPECT_TRUE(shown_levels(gc->Race_Levels).empty());
  EXPECT_EQ(SaveKeys::Mode.get(), 0);
}

TEST_F(Missions, AcceptWithoutAVehicleChangesTheWorldAndNothingElse) {
  manager().deregister_player();
  const stv::Vec3 parked = vehicle->transform().position();
  // The order matters for the last check: the wooden ramp comes last, so its mode 3 is the one
  // left stored.
  for (auto accept : {&GameController::AcceptMissionJump, &GameController::AcceptMissionRace,
                      &GameController::AcceptMissionMegaRamp, &GameController::AcceptMissionWoodRamp})
    (gc->*accept)();
  seconds(6);
  EXPECT_FALSE(frozen());
  // The vehicle is never frozen here and may settle on its suspension, so half a unit of movement
  // is allowed; being placed at a mission start would be much further.
  EXPECT_LT(stv::distance(vehicle->transform().position(), parked), 0.5f);
  EXPECT_EQ(SaveKeys::Mode.get(), 3);
}

TEST_F(Missions, SettingsReachTheVehiclePackage) {
  gc->control_Change(1);
  EXPECT_EQ(manager().mobile_controller(), stv::MobileController::SteeringWheel);
  gc->control_Change(2);
  // Follows the call with 2 directly, so the check sees only the outcome of the last setting.
  gc->control_Change(3);
  EXPECT_EQ(manager().mobile_controller(), stv::MobileController::Gyro);

  gc->BehaviourScrollbar = engine.create_object("BehaviourScrollbar").add_component<stv::Scrollbar>();
  // The starting behaviour is 2, and the middle position still reads 2 afterwards. Of the values
  // below 1, both 0 and 0.999 give 4; only the full 1.0 gives 1.
  manager().set_behavior(2);
  struct Case {
    float value;
    int behaviour;
  };
  for (const Case& c : {Case{0.5f, 2}, Case{0.0f, 4}, Case{0.999f, 4}, Case{1.0f, 1}}) {
    // Sets the value silently, so the explicit call on the next line is what applies it.
    gc->BehaviourScrollbar->set_value_without_notify(c.value);
    gc->SetBehaviorType();
    EXPECT_EQ(manager().behavior(), c.behaviour) << c.value;
    // The choice has to reach the vehicle already registered, not just the manager's own setting.
    EXPECT_EQ(vehicle->behavior(), c.behaviour) << c.value;
  }
}

}  // namespace

namespace {

// Giving up during the start countdown (the pause menu's retry) ends the mission there: the vehicle is
// let go at once, and the release never comes to start the level's clock.
TEST_F(Missions, GivingUpDuringTheCountdownLetsTheVehicleGoAndStartsNoClock) {
  gc->levels[1].isTimeBased = true;
  gc->levels[1].Seconds = 30;
  gc->AcceptMissionJump();
  seconds(2);
  ASSERT_TRUE(frozen());
  gc->restart();
  // Checked without running a frame, so the vehicle must be let go inside restart() itself.
  EXPECT_FALSE(frozen());
  EXPECT_FALSE(shown(gc->StartTimer));
  seconds(10);
  // Twelve seconds have passed since accepting. Had the release still come after five, the clock
  // would have been running for the last seven and no longer read 30.
  EXPECT_FLOAT_EQ(gc->LevelTime, 30.0f);
}

}  // namespace
