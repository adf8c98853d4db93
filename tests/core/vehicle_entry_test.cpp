// Getting into and out of a vehicle in the shipped Gameplay scene: the interstitial in between, the order
// of the switch, the speed limit on getting out, the reset button, and the vehicle captured at the press.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/physics/rigid_body.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "shipped_gameplay.hpp"
#include "vehicle/stress_receiver.hpp"

namespace {

// Every show and hide of the witnessed objects, in order, with what `state` said at that moment.
struct Journal {
  std::vector<std::string> lines;
  // Keyed by the journal line, so a repeated edge of the same object overwrites its earlier entry.
  // Getting in and getting out produce opposite edges, which lets one map serve both without
  // clearing.
  std::map<std::string, std::string> state_at;
  std::function<std::string()> state;
};

class Witness : public stv::Component {
 public:
  void on_enable() override { note("+"); }
  void on_disable() override { note("-"); }

 private:
  void note(const char* edge) {
    Journal& j = engine().service<Journal>();
    const std::string line = object().name() + edge;
    j.lines.push_back(line);
    if (j.state) j.state_at[line] = j.state();
  }
};

class VehicleEntry : public ::testing::Test, public ShippedGameplay {
 protected:
  VehicleEntry() : ShippedGameplay(true) {}
  stv::Vec3 position() const { return vehicle().transform().position(); }
};

TEST_F(VehicleEntry, GettingInAndOutSwitchesEverythingBetweenWalkingAndDriving) {
  EXPECT_FALSE(gc->inCar);
  EXPECT_TRUE(stats->FreeCarCanvas->active_self());
  walk_up();
  EXPECT_TRUE(character->EnterBtn->active_self());
  EXPECT_EQ(character->OutPos.get(), stats);

  const size_t mark = event_mark();
  gc->EnterCar();
  // The callback comes 1.8 s after the press, so 1.7 s lies just before it, and the further 0.2 s
  // below leads just past it.
  seconds(1.7);
  EXPECT_FALSE(gc->inCar);  // the interstitial sequence is still running
  seconds(0.2);
  ASSERT_TRUE(gc->inCar);
  EXPECT_EQ(events(mark), (std::vector<std::string>{"CarEnter_NameHatchback", "Car_Enter"}));
  EXPECT_EQ(active_vehicle(), &vehicle());
  EXPECT_TRUE(vehicle().enabled() && vehicle().can_control && vehicle().engine_running());
  EXPECT_TRUE(stats->enabled() && stats->camShake && stats->IsRayCasting);
  EXPECT_EQ(stats->Camera.get(), character->Camera.get());
  EXPECT_EQ(stats->StressReceiver1.get(), character->StressReceiver1.get());
  EXPECT_EQ(character->Camera->TPSDistance, stats->Distance);
  EXPECT_EQ(character->Camera->TPSHeight, stats->Height);
  EXPECT_EQ(character->Camera->TPSPitch, stats->Pitch);
  EXPECT_FALSE(stats->FreeCarCanvas->active_self());
  EXPECT_FALSE(stats->BlueEnterZone->active_self());
  EXPECT_TRUE(stats->CarSoundPrefab->active_self());
  EXPECT_FALSE(character_object().active_self());
  EXPECT_EQ(gc->Shyshtem_HUd->player_transform.get(), &vehicle().object());
  EXPECT_EQ(gc->Shyshtem_HUd->player_camera.get(), gc->CarCam.get());
  for (const auto* o : {&gc->Retry_Cam, &gc->StarterTriggers, &gc->Collectable, &gc->SpeedCheck,
                        &gc->ParkingPoint, &gc->RccCanvas, &gc->Rcc_cam})
    EXPECT_TRUE((*o)->active_self()) << (*o)->name();
  EXPECT_FALSE(gc->TpsCanvas->active_self() || gc->TpsCam->active_self());

  // Driven off and stopped somewhere else: the character gets out where this vehicle puts it.
  vehicle().rigid_body()->teleport(position() + stv::Vec3{40, 0, 40}, stv::Quat::euler(0, 90, 0), false);
  seconds(1);
  const size_t before_exit = event_mark();
  gc->ExitCar();
  seconds(1.9);
  ASSERT_FALSE(gc->inCar);
  EXPECT_EQ(events(before_exit), std::vector<std::string>{"Car_Exit"});
  EXPECT_TRUE(character_object().active_self());
  EXPECT_LT(
      stv::distance(character_object().transform().position(), stats->getOutPos->transform().position()),
      0.1f);
  EXPECT_TRUE(stats->FreeCarCanvas->active_self());
  EXPECT_TRUE(stats->BlueEnterZone->active_self());
  EXPECT_FALSE(stats->CarSoundPrefab->active_self());
  EXPECT_FALSE(vehicle().enabled() || vehicle().can_control || vehicle().engine_running());
  EXPECT_FALSE(stats->enabled() || stats->camShake || stats->IsRayCasting);
  EXPECT_EQ(gc->Shyshtem_HUd->player_transform.get(), &character_object());
  EXPECT_EQ(gc->Shyshtem_HUd->player_camera.get(), gc->CharCam.get());
  for (const auto* o : {&gc->Retry_Cam, &gc->StarterTriggers, &gc->Collectable, &gc->SpeedCheck,
                        &gc->ParkingPoint, &gc->RccCanvas, &gc->Rcc_cam})
    EXPECT_FALSE((*o)->active_self()) << (*o)->name();
  EXPECT_TRUE(gc->TpsCanvas->active_self() && gc->TpsCam->active_self());
  // Standing beside it, the character is at this vehicle again.
  seconds(0.1);
  EXPECT_EQ(character->OutPos.get(), stats);
  EXPECT_TRUE(character->EnterBtn->active_self());
}

TEST_F(VehicleEntry, TheSwitchStepsRunInTheirOrder) {
  stv::SceneObject& drift = engine.create_object("DriftManager");
  gc->Manager = drift.add_component<Witness>();
  // The switch toggles this component's enabled flag, not its object. It is disabled first so that
  // getting in produces a DriftManager+ edge.
  gc->Manager->set_enabled(false);
  // Collectable and SpeedCheck get no witness, so their place in the order is left open here.
  for (stv::SceneObject* o :
       {gc->RccCanvas.get(), gc->Rcc_cam.get(), gc->TpsCam.get(), gc->TpsCanvas.get(), gc->CharPlayer.get(),
        gc->Retry_Cam.get(), gc->StarterTriggers.get(), gc->ParkingPoint.get(), stats->CarSoundPrefab.get(),
        stats->FreeCarCanvas.get(), stats->BlueEnterZone.get()})
    o->add_component<Witness>();
  Journal& journal = engine.service<Journal>();
  // Each word stands for a step of the switch, so a snapshot tells which steps were done before a
  // given edge. A parked vehicle that nobody drives reads "free disabled off parked".
  journal.state = [this] {
    const stv::VehicleController* driven = active_vehicle();
    return std::string(driven == &vehicle() ? "registered" : "free") +
           (vehicle().enabled() ? " enabled" : " disabled") +
           (vehicle().engine_running() ? " running" : " off") +
           (vehicle().can_control ? " control" : " parked") + (stats->camShake ? " shake" : "") +
           (gc->Shyshtem_HUd->player_transform.get() == &vehicle().object() ? " indicated" : "") +
           (gc->inCar ? " inCar" : "");
  };
  // The phone hears of the new player after the switch and before the event.
  gc->player_changed.subscribe([&journal, this] {
    journal.lines.push_back("player changed");
    // The event count is part of the key, which pins the order against the analytics: on entry it
    // must still equal mark, on exit mark + 2, because entry has sent its two events and Car_Exit
    // is still to come.
    journal.state_at["player changed " + std::to_string(events().size())] = journal.state();
  });
  walk_up();
  journal.lines.clear();
  const size_t mark = event_mark();
  // Called directly, past the interstitial, so the whole switch runs inside this call with no
  // frame in between.
  gc->EnterAfterAd();
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"RccCanvas+", "Rcc_cam+", "TpsCam-", "TpsCanvas-", "CarSoundPrefab+",
                                      "FreeCarCanvas-", "BlueEnterZone-", "DriftManager+", "CharPlayer-",
                                      "Retry_Cam+", "StarterTriggers+", "ParkingPoint+", "player changed"}));
  EXPECT_EQ(journal.state_at["player changed " + std::to_string(mark)],
            "registered enabled running control shake indicated inCar");
  // The snapshots trace the entry: the vehicle is registered before the canvases change, its
  // component and engine are on before the sound shows, control and camera shake come before the
  // drift manager, and the HUD target moves before Retry_Cam shows. inCar is still absent at that
  // point and is set before the player change is announced.
  EXPECT_EQ(journal.state_at["RccCanvas+"], "registered disabled off parked");
  EXPECT_EQ(journal.state_at["CarSoundPrefab+"], "registered enabled running parked");
  EXPECT_EQ(journal.state_at["DriftManager+"], "registered enabled running control shake");
  EXPECT_EQ(journal.state_at["Retry_Cam+"], "registered enabled running control shake indicated");
  EXPECT_EQ(events(mark), (std::vector<std::string>{"CarEnter_NameHatchback", "Car_Enter"}));
  EXPECT_TRUE(gc->inCar);

  journal.lines.clear();
  gc->ExitAfterAd();
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"RccCanvas-", "Rcc_cam-", "TpsCam+", "TpsCanvas+", "DriftManager-",
                                      "CarSoundPrefab-", "FreeCarCanvas+", "BlueEnterZone+", "CharPlayer+",
                                      "Retry_Cam-", "StarterTriggers-", "ParkingPoint-", "player changed"}));
  EXPECT_EQ(journal.state_at["player changed " + std::to_string(mark + 2)], "free disabled off parked");
  // On the way out the views change while the vehicle is still fully driven. Camera shake ends
  // before the drift manager stops; control and the component go off before the sound, with the
  // engine still running; the vehicle is unregistered and its engine off before the character
  // appears. The HUD target returns before Retry_Cam hides, and inCar clears after that edge but
  // before the announcement.
  EXPECT_EQ(journal.state_at["TpsCanvas+"], "registered enabled running control shake indicated inCar");
  EXPECT_EQ(journal.state_at["DriftManager-"], "registered enabled running control indicated inCar");
  EXPECT_EQ(journal.state_at["CarSoundPrefab-"], "registered disabled running parked indicated inCar");
  EXPECT_EQ(journal.state_at["CharPlayer+"], "free disabled off parked indicated inCar");
  EXPECT_EQ(journal.state_at["Retry_Cam-"], "free disabled off parked inCar");
  EXPECT_FALSE(gc->inCar);
  EXPECT_EQ(events(mark).back(), "Car_Exit");
  journal.state = nullptr;  // the scene's teardown hides them all again
}

TEST_F(VehicleEntry, GettingOutIsRefusedAboveSpeedTenWithAMessageForOneSecond) {
  get_in();
  ASSERT_TRUE(gc->inCar);
  stv::RigidBody& body = *vehicle().rigid_body();
  // The fastest velocity that still reads 10 and the one just above 10.
  auto at_speed = [&](float kmh) {
    // Velocity is in m/s and the reading in km/h: 10 / 3.6 is about 2.778, and rounding on the way
    // back may give slightly over 10. The loop then lowers v by one float step at a time until the
    // reading is no longer above kmh.
    float v = kmh / 3.6f;
    body.set_velocity({0, 0, v});
    while (vehicle().speed() > kmh) body.set_velocity({0, 0, v = std::nextafter(v, 0.0f)});
    return vehicle().speed();
  };
  ASSERT_EQ(at_speed(10), 10.0f);
  gc->ExitCar();
  EXPECT_FALSE(gc->CarSpeedExit->active_self());
  EXPECT_TRUE(ads->Loading->active_self());  // the exit's interstitial is on its way
  // Hidden by hand so that the check after the next press can tell that a refused exit starts no
  // interstitial.
  ads->Loading->set_active(false);

  at_speed(10.01f);
  ASSERT_GT(vehicle().speed(), 10);
  gc->ExitCar();
  EXPECT_TRUE(gc->CarSpeedExit->active_self());
  EXPECT_FALSE(ads->Loading->active_self());
  frames(30, 0.02f);  // 0.6 s
  gc->ExitCar();      // a second press while it shows does not extend it
  // 30 + 21 frames of 0.02 s are 1.02 s after the first refusal but only 0.42 s after the second
  // press, so a message restarted by that press would still be showing.
  frames(21, 0.02f);
  EXPECT_FALSE(gc->CarSpeedExit->active_self());
  EXPECT_TRUE(gc->inCar);
}

TEST_F(VehicleEntry, ResetPressedTwiceWithinTwoSecondsResetsOnce) {
  get_in();
  stv::RigidBody& body = *vehicle().rigid_body();
  body.set_kinematic(true);  // stands still wherever the reset puts it
  // Turned by 45 and tipped over by 90: the reset has to keep the heading, clear the tilt and lift
  // the vehicle by 3.
  vehicle().transform().set_rotation(stv::Quat::euler(0, 45, 90));
  const stv::Vec3 start = position();
  stv::Pointer& pointer = engine.service<stv::Pointer>();
  pointer.tap(gc->RESET->object());
  frames(1, 0.02f);
  EXPECT_NEAR(position().y, start.y + 3, 1e-3);
  EXPECT_NEAR(vehicle().transform().euler_angles().y, 45, 0.1);
  EXPECT_NEAR(vehicle().transform().euler_angles().z, 0, 0.1);
  EXPECT_FALSE(gc->RESET->interactable);
  // The second tap falls about 1.92 s after the first, inside the 2 s lock, so the height stays.
  // After its frame and another 0.1 s, 2.04 s have passed and the button works again, adding
  // another 3.
  seconds(1.9);
  pointer.tap(gc->RESET->object());
  frames(1, 0.02f);
  EXPECT_NEAR(position().y, start.y + 3, 1e-3);
  seconds(0.1);
  EXPECT_TRUE(gc->RESET->interactable);
  pointer.tap(gc->RESET->object());
  frames(1, 0.02f);
  EXPECT_NEAR(position().y, start.y + 6, 1e-3);
}

TEST_F(VehicleEntry, EntryActsOnTheVehiclePressedForEvenIfItLeftTheCharacterMeanwhile) {
  walk_up();
  gc->EnterCar();
  seconds(0.5);
  walk_away();  // the vehicle leaves the character's reach before the callback
  EXPECT_FALSE(character->OutPos);
  EXPECT_FALSE(character->EnterBtn->active_self());
  // Walking away took 0.1 s itself, so the callback at 1.8 s falls within this wait. OutPos is
  // already empty by then, so entry cannot be taking the vehicle from there.
  seconds(1.5);
  EXPECT_TRUE(gc->inCar);
  EXPECT_EQ(active_vehicle(), &vehicle());
  gc->ExitCar();
  seconds(1.9);
  EXPECT_FALSE(gc->inCar);
  EXPECT_LT(
      stv::distance(character_object().transform().position(), stats->getOutPos->transform().position()),
      0.1f);
}

TEST_F(VehicleEntry, AVehicleGoneBeforeTheCallbackIsNotEntered) {
  walk_up();
  gc->EnterCar();
  seconds(0.5);
  // After this vehicle() must not be called, as it dereferences stats->Player on the destroyed
  // object; the checks use the controller, the character and the log.
  engine.destroy(vehicle().object());
  seconds(1.5);
  EXPECT_FALSE(gc->inCar);
  EXPECT_TRUE(character_object().active_self());
  EXPECT_EQ(engine.log().count("the vehicle to enter is gone"), 1);
  EXPECT_EQ(error_lines(), 0);
}

// With no facade built, ads stays null here, so tests on this fixture must not use it.
class VehicleEntryWithoutAds : public ::testing::Test, public ShippedGameplay {
 protected:
  VehicleEntryWithoutAds() : ShippedGameplay(false) {}
};

TEST_F(VehicleEntryWithoutAds, TheButtonsSwitchAtOnceWithNoAdvertToWaitFor) {
  walk_up();
  gc->EnterCar();
  // No frame runs between the press and this check, so the switch has to happen inside EnterCar()
  // itself.
  EXPECT_TRUE(gc->inCar);
  EXPECT_EQ(active_vehicle(), &vehicle());
  gc->ExitCar();
  EXPECT_FALSE(gc->inCar);
  EXPECT_EQ(error_lines(), 0);
}

TEST_F(VehicleEntryWithoutAds, NoVehicleAtTheCharacterIsReportedAndNothingSwitches) {
  // There is no walk_up() before this call, so the character still stands where the scene put it,
  // with no vehicle to enter.
  gc->EnterAfterAd();
  EXPECT_FALSE(gc->inCar);
  EXPECT_TRUE(character_object().active_self());
  EXPECT_EQ(engine.log().count("no vehicle at the character; getting into a vehicle is skipped"), 1);
}

}  // namespace
