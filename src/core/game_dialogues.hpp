// The Gameplay HUD that the controller switches: banners, dialogs, timer and the mission offers.
#pragma once

#include "platform/engine/handle.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/ui/text.hpp"

// Handles to objects of the scene; a handle can be empty, so test what get() returns before using
// it.
struct Game_Dialogues {
  // Shown at once on a win; LevelComplete replaces it three seconds later.
  stv::Ref<stv::SceneObject> levelCompleteText;
  stv::Ref<stv::SceneObject> LevelComplete;
  // Shown at once on a failure; LevelFailed replaces it as game time stops.
  stv::Ref<stv::SceneObject> levelFailedText;
  stv::Ref<stv::SceneObject> LevelFailed;
  stv::Ref<stv::Text> levelCompleteGem;
  stv::Ref<stv::Text> levelCompleteReward;
  // Hidden when the level pays no coins.
  stv::Ref<stv::SceneObject> gameCompleteRewardCoinsObj;
  stv::Ref<stv::SceneObject> gameCompleteRewardGemsObj;
  stv::Ref<stv::SceneObject> doubleRewardBtn;
  stv::Ref<stv::SceneObject> PauseMenu;
  stv::Ref<stv::SceneObject> LoadingScreen;
  stv::Ref<stv::SceneObject> Timer;
  stv::Ref<stv::Text> Timer_txt;
  stv::Ref<stv::SceneObject> objectivePanel;
  stv::Ref<stv::SceneObject> objectivePanel_MegaRamp;
  stv::Ref<stv::SceneObject> objectivePanelRace;
  stv::Ref<stv::SceneObject> objectivePanel_Woodramp;
  stv::Ref<stv::Text> objectiveText;
};
