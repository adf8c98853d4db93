// The showroom built from the shipped vehicles: prices, unlocks by coins, gems or advert, the lock
// state read from the save data, the ends of the list, and play into Gameplay with the chosen vehicle.
#include "menus/player_selection.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "camera/my_camera.hpp"
#include "core/game_controller.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "menu_scenes.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/input/input.hpp"

namespace {

// Opens the showroom in the constructor, so each test begins with the scene started and vehicle 0
// on show. Tests then change the save data or the live entries in Players and have the showroom
// read them again, by a tap on next or previous or through show_vehicle(). What the player is
// offered is compared as one row of four buttons, and purchases are checked in both the entry's
// Locked flag and the stored text. The advert facade grants its reward only when a test calls
// watch().
struct Showroom : ::testing::Test, MenuScenes {
  Showroom() { open(Scenes::PlayerSelection); }

  PlayerSelection& selection() { return *PlayerSelection::instance(); }
  PlayerAttributes& vehicle(int i) { return selection().Players[static_cast<size_t>(i)]; }
  // Shows vehicle i as the next and previous buttons would reach it.
  void show_vehicle(int i) {
    // GetPlayerInfo works from current, so the index has to be set first.
    selection().current = i;
    selection().GetPlayerInfo();
  }
  // Which of play, coins, gems and video are on show.
  std::vector<bool> offer() {
    return {shown("PlayBtn"), shown("BuyButton"), shown("buywithGems"), shown("buywithWatchVideo")};
  }
  // Each row names all four buttons, so a match also proves that the other three are hidden.
  static inline const std::vector<bool> kPlay{true, false, false, false};
  static inline const std::vector<bool> kCoins{false, true, false, false};
  static inline const std::vector<bool> kGems{false, false, true, false};
  static inline const std::vector<bool> kVideo{false, false, false, true};
};

TEST_F(Showroom, HoldsTheGameplayVehiclesInTheirOrderWithTheirIds) {
  // An assertion, because the loop indexes both lists with the same i.
  ASSERT_EQ(selection().Players.size(), content.vehicles.gameplay.size());
  for (size_t i = 0; i < selection().Players.size(); ++i) {
    EXPECT_EQ(selection().Players[i].playerID, content.vehicles.gameplay[i].playerID);
    EXPECT_EQ(selection().Players[i].PlayerObject->active_self(), i == 0);
  }
  EXPECT_EQ(offer(), kPlay);
  EXPECT_FALSE(shown("priceObject"));
}

TEST_F(Showroom, ACoinPriceIsPaidOnlyInFull) {
  PlayerAttributes& p = vehicle(1);
  // Set before the vehicle is shown, because the price label and the offer are filled in at that
  // moment. A balance of 499 is then one coin short.
  p.CoinsPrice = 500;
  SaveData::Instance().Coins(499);
  tap("NextBtn");
  EXPECT_EQ(offer(), kCoins);
  EXPECT_EQ(text("playerPrice"), "500");
  EXPECT_TRUE(shown("priceObject"));

  tap("BuyButton");
  EXPECT_EQ(SaveKeys::coins.get(), 499);
  EXPECT_TRUE(p.Locked);
  EXPECT_EQ(offer(), kCoins);

  SaveData::Instance().Coins(500);
  const int before = clicks();
  tap("BuyButton");
  // 500 minus 500: a balance equal to the price is enough.
  EXPECT_EQ(SaveKeys::coins.get(), 0);
  EXPECT_EQ(text("CashText"), "0");
  EXPECT_FALSE(p.Locked);
  // The purchase is stored under the vehicle's playerID, not under its place in the list.
  EXPECT_EQ(SaveKeys::UnlockedPlayer(p.playerID).get(), "Purchased");
  EXPECT_EQ(offer(), kPlay);
  EXPECT_FALSE(shown("priceObject"));
  EXPECT_EQ(clicks(), before + 1);
}

// One purchase at a price of 20 from 100 coins and 20 gems. Paid in gems it leaves 100 and 0; with
// both currencies allowed the coins are used, which leaves 80 and 20.
struct PriceCase {
  const char* name;
  bool coins, gems;
  int coins_left, gems_left;
  std::vector<bool> offered;
};

TEST_F(Showroom, GemVehiclesArePaidInGemsAndCoinsComeFirstWhenBothAreOffered) {
  for (const PriceCase& c : {PriceCase{"gems", false, true, 100, 0, kGems},
                             PriceCase{"coins and gems", true, true, 80, 20, kCoins}}) {
    SCOPED_TRACE(c.name);
    SaveData::Instance().Coins(100);
    SaveData::Instance().Gems(20);
    PlayerAttributes& p = vehicle(2);
    // The first round's purchase is still stored, so the text is replaced to lock the vehicle
    // again for the second.
    SaveKeys::UnlockedPlayer(p.playerID).set("");
    p.UnlockThroughCoins = c.coins;
    p.UnlockThroughGems = c.gems;
    // CoinsPrice is the price in either currency: the gem round pays these 20 in gems.
    p.CoinsPrice = 20;
    show_vehicle(2);
    EXPECT_EQ(offer(), c.offered);
    EXPECT_EQ(text("playerPrice"), "20");
    selection().buyPlayer();
    EXPECT_EQ(SaveKeys::coins.get(), c.coins_left);
    EXPECT_EQ(SaveKeys::gems.get(), c.gems_left);
    EXPECT_EQ(text("GemsText"), std::to_string(c.gems_left));
    EXPECT_FALSE(p.Locked);
  }
}

TEST_F(Showroom, OnlyTheExactStoredTextUnlocksAndTheFirstVehicleIsNeverLockedByTheStore) {
  // An empty optional stands for a key that does not exist, which differs from a key holding an
  // empty text.
  struct Stored {
    std::optional<std::string> value;
    bool unlocked;
  };
  for (const Stored& s : {Stored{std::nullopt, false}, Stored{"Purchased", true}, Stored{"purchased", false},
                          Stored{"PURCHASED", false}, Stored{"Purchased ", false}, Stored{"", false}}) {
    SCOPED_TRACE(s.value.value_or("(absent)"));
    for (int i : {0, 1}) {
      if (s.value)
        SaveKeys::UnlockedPlayer(vehicle(i).playerID).set(*s.value);
      else
        store.delete_key(SaveKeys::UnlockedPlayer(vehicle(i).playerID).name);
    }
    // The lock is worked out afresh on each showing. Vehicle 1 is unlocked in the "Purchased"
    // round and must be locked again in the next one.
    show_vehicle(1);
    EXPECT_EQ(vehicle(1).Locked, !s.unlocked);
    EXPECT_EQ(shown("PlayBtn"), s.unlocked);
    // Vehicle 0 has the same stored text as vehicle 1 in every round, yet stays playable.
    show_vehicle(0);
    EXPECT_FALSE(vehicle(0).Locked);
    EXPECT_EQ(offer(), kPlay);
  }
}

TEST_F(Showroom, TheVideoUnlockComesOnlyWithTheAdvertsReward) {
  const int video = 4;
  // Index 4 relies on the shipped vehicle list, so a reordered list stops the test here.
  ASSERT_TRUE(vehicle(video).UnlockThroughWatchVideo);
  show_vehicle(video);
  EXPECT_EQ(offer(), kVideo);
  tap("buywithWatchVideo");
  EXPECT_TRUE(vehicle(video).Locked);
  EXPECT_FALSE(SaveKeys::UnlockedPlayer(vehicle(video).playerID).exists());

  tap("PrevBtn");  // the reward unlocks the vehicle it was asked for
  ads->watch();
  EXPECT_FALSE(vehicle(video).Locked);
  EXPECT_EQ(SaveKeys::UnlockedPlayer(vehicle(video).playerID).get(), "Purchased");
  // Vehicle 3 is the one on show when the reward arrives, so paying whichever is current would
  // unlock it by mistake.
  EXPECT_TRUE(vehicle(video - 1).Locked);
  EXPECT_EQ(offer(), kGems);  // vehicle 3, a gem vehicle, is on show
  show_vehicle(video);
  EXPECT_EQ(offer(), kPlay);
}

TEST_F(Showroom, NextAndPreviousShowOnlyWhereTheListGoesOn) {
  struct End {
    size_t vehicles;
    int at;
    bool previous, next;
  };
  for (const End& e :
       {End{3, 0, false, true}, End{3, 1, true, true}, End{3, 2, true, false}, End{1, 0, false, false}}) {
    SCOPED_TRACE(std::to_string(e.vehicles) + " vehicles at " + std::to_string(e.at));
    // The sizes run 3, 3, 3, 1, so the list is only ever cut down and no blank vehicles are added.
    selection().Players.resize(e.vehicles);
    show_vehicle(e.at);
    EXPECT_EQ(shown("PrevBtn"), e.previous);
    EXPECT_EQ(shown("NextBtn"), e.next);
    // Called past an end, they stay on the list.
    if (!e.next) selection().Next();
    if (!e.previous) selection().Previous();
    EXPECT_EQ(selection().current, e.at);
  }
}

TEST_F(Showroom, TheBarsGlideTowardTheShownVehiclesValuesEveryFrame) {
  auto fill = [this](const char* bar) { return find(bar).get_component<stv::Image>()->fill_amount(); };
  // The start frame has made one step of 0.3 from empty.
  EXPECT_NEAR(fill("Speed_Bar"), 0.3f * vehicle(0).Speed / 100.0f, 1e-5f);
  // The handling bar is fed from the vehicle's Health value.
  EXPECT_NEAR(fill("Handling_Bar"), 0.3f * vehicle(0).Health / 100.0f, 1e-5f);
  // 120 frames, each leaving 0.7 of the gap, bring the bar well within the tolerance.
  seconds(2);
  EXPECT_NEAR(fill("Acceleration_Bar"), vehicle(0).Acceleration / 100.0f, 1e-4f);
  tap("NextBtn");
  // Read after the tap's own frame, so the next frame is exactly one step: a bar at 0.15 heading
  // for 0.8 would move to 0.15 + 0.65 * 0.3 = 0.345.
  const float before = fill("Speed_Bar");
  frames(1);
  EXPECT_NEAR(fill("Speed_Bar"), before + (vehicle(1).Speed / 100.0f - before) * 0.3f, 1e-5f);
  engine.set_time_scale(0);  // paused: nothing moves
  const float paused = fill("Speed_Bar");
  frames(3);
  EXPECT_FLOAT_EQ(fill("Speed_Bar"), paused);
}

TEST_F(Showroom, PlayStoresTheChoiceAndGameplayStartsWithThatVehicleAfterOneFullLoad) {
  // Stored before vehicle 2 is reached, because its lock is read when it is shown and the play
  // button appears only then.
  SaveKeys::UnlockedPlayer(vehicle(2).playerID).set("Purchased");
  selection().NextScene = Scenes::Gameplay;
  tap("NextBtn");
  tap("NextBtn");
  tap("PlayBtn");
  EXPECT_EQ(SaveKeys::selectedPlayer.get(), 2);
  EXPECT_TRUE(shown("LoadingScreen"));
  // One load, the loading screen's: the showroom stays for the screen's shortest time.
  seconds(4.9);
  EXPECT_EQ(engine.scenes().active_scene_name(), "PlayerSelection");
  seconds(0.2);
  ASSERT_EQ(engine.scenes().active_scene_name(), "Gameplay");
  frames(2);
  GameController& gc = *GameController::instance;
  // Only the chosen entry still refers to a vehicle; the others must be empty, not merely
  // inactive.
  for (size_t i = 0; i < gc.players.size(); ++i) EXPECT_EQ(static_cast<bool>(gc.players[i]), i == 2) << i;
  EXPECT_TRUE(gc.players[2]->active_self());
}

TEST_F(Showroom, BackSetsItsTargetBeforeShowingTheLoadingScreenAndLeavesAtOnce) {
  // A wrong target on purpose: if the loading screen were shown before the name was set, it would
  // head for Gameplay.
  LoadScene::SceneName() = "Gameplay";  // left over from an earlier visit
  tap("BackBtn");
  EXPECT_EQ(LoadScene::SceneName(), "MainMenu");
  // Reached within the tap's single frame, without the five seconds that play takes.
  EXPECT_EQ(engine.scenes().active_scene_name(), "MainMenu");
}

TEST_F(Showroom, TheCameraOrbitsTheTurntableAndATapOnTheShownVehicleGlidesOverToIt) {
  MyCamera& camera = *find("mainCamera").get_component<MyCamera>();
  EXPECT_EQ(camera.Rotation.targetObject->name(), "Cam Target");
  seconds(3);  // the first glide ends
  stv::Input& input = engine.service<stv::Input>();
  input.set_mouse_position({960, 540});
  // The button is held through one frame so that the camera sees the press before it is released.
  input.press_mouse_button(0);
  frames(1);
  input.release_mouse_button(0);
  EXPECT_EQ(camera.Rotation.targetObject.get(), vehicle(0).PlayerObject.get());
  EXPECT_TRUE(camera.Rotation.Arrange);
}

TEST_F(Showroom, WithDefaultPositionSetTheCameraGlidesBackToItsPlace) {
  stv::SceneObject& camera = find("mainCamera");
  // Otherwise the orbit would move the camera as well and spoil the measured distances.
  camera.get_component<MyCamera>()->Rotation.Enable = false;  // the orbit holds still
  const stv::Transform& home = find("cameraDefaultPosition").transform();
  camera.transform().set_position(home.position() + stv::Vec3{4, 0, 0});
  camera.transform().set_rotation(stv::Quat::euler(0, 90, 0));
  frames(1);
  EXPECT_NEAR(stv::distance(camera.transform().position(), home.position()), 4, 1e-4f);  // not asked to
  selection().defaultPosition = true;
  frames(1);
  // Each frame halves what is left: 4 becomes 2, and 30 more frames shrink that to almost nothing.
  EXPECT_NEAR(stv::distance(camera.transform().position(), home.position()), 2, 1e-4f);  // half way a frame
  frames(30);
  EXPECT_LT(stv::distance(camera.transform().position(), home.position()), 1e-3f);
  EXPECT_LT(stv::angle(camera.transform().rotation(), home.rotation()), 0.1f);
}

TEST(ShowroomAlone, WithoutAnAdvertFacadeTheVideoUnlockDoesNothing) {
  MenuScenes game(false);
  game.open(Scenes::PlayerSelection);
  PlayerSelection& selection = *PlayerSelection::instance();
  // Vehicle 4 is the one unlocked by advert, so its video button is on show and can be tapped even
  // with no facade behind it.
  selection.current = 4;
  selection.GetPlayerInfo();
  game.tap("buywithWatchVideo");
  EXPECT_TRUE(selection.Players[4].Locked);
  EXPECT_EQ(game.error_lines(), 0);
}

}  // namespace
