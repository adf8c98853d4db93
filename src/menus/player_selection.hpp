// The showroom: one vehicle at a time with its attribute bars, previous and next, and either the play
// button (unlocked) or the vehicle's unlock offer: coins, gems or a rewarded advert. An unlock is one
// stored text per vehicle; play stores the chosen index and moves on through the loading screen.
#pragma once

#include <vector>

#include "ads/ads_package_handler.hpp"
#include "core/scenes.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/event_list.hpp"
#include "platform/engine/single.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

// One vehicle of the showroom.
struct PlayerAttributes {
  int playerID = 0;
  stv::Ref<stv::SceneObject> PlayerObject;
  // Bar values 0..100; Health feeds the handling bar.
  int Speed = 0;
  int Health = 0;
  int Acceleration = 0;
  bool Locked = false;
  bool UnlockThroughGems = false;
  bool UnlockThroughWatchVideo = false;
  bool UnlockThroughCoins = false;
  // In coins or in gems, by the unlock kind.
  int CoinsPrice = 0;
};

struct Selection_Elements {
  stv::Ref<stv::SceneObject> LoadingScreen;
  stv::Ref<stv::Image> Speed_Bar;
  stv::Ref<stv::Image> Handling_Bar;
  stv::Ref<stv::Image> Acceleration_Bar;
  stv::Ref<stv::Button> PlayBtn;
  stv::Ref<stv::SceneObject> NextBtn;
  stv::Ref<stv::SceneObject> PrevBtn;
  stv::Ref<stv::Button> BuyButton;
  stv::Ref<stv::Button> buywithGems;
  stv::Ref<stv::Button> buywithWatchVideo;
  stv::Ref<stv::Text> playerPrice;
  stv::Ref<stv::SceneObject> priceObject;
  stv::Ref<stv::SceneObject> customizedButton;
};

class PlayerSelection : public stv::Component {
 public:
  static stv::Ref<PlayerSelection>& instance() { return stv::single<PlayerSelection>(); }

  Scenes PreviousScene = Scenes::MainMenu;
  Scenes NextScene = Scenes::LevelSelection;
  Selection_Elements Selection_UI;
  // In showroom order, the same as the Gameplay scene's vehicles; the index is "selectedPlayer".
  std::vector<PlayerAttributes> Players;
  int current = 0;
  stv::Ref<stv::SceneObject> mainCamera;
  stv::Ref<stv::SceneObject> cameraDefaultPosition;
  // While set, the camera glides back to its default place every frame.
  bool defaultPosition = false;
  bool ifCustomization = false;
  stv::EventList onCustomization;
  stv::EventList backtoPlayerSelection;

  void awake() override;
  void start() override;
  void update() override;

  void GetPlayerInfo();
  void checkPlayerPurchasing();
  void Next();
  void Previous();
  void buyPlayer();
  // Asks for the rewarded advert; only its reward unlocks the vehicle shown at the request.
  void WatchVideo();
  void PlayLevel();
  void LevelStart();
  void BackBtn();
  void cutmizationActive();
  void playBtnSound();

  static void describe(stv::TypeBuilder<PlayerSelection>& t);

 private:
  // The reward of the watch-video unlock, for the vehicle at `index`.
  void buyWithWatchVideo(int index);
  void unlock(PlayerAttributes& p);
  PlayerAttributes* shown_vehicle();
  const PlayerAttributes* shown_vehicle() const;
};
