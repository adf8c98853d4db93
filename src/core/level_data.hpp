// One level of a mission mode, as the Gameplay scene sets it up.
#pragma once

#include <string>

#include "platform/engine/handle.hpp"
#include "platform/engine/scene_object.hpp"

struct Level_Data {
  stv::Ref<stv::SceneObject> LevelObject;
  // Its transform is where the vehicle is placed for this level.
  stv::Ref<stv::SceneObject> SpawnPoint;
  std::string Objectives;
  bool isTimeBased = false;
  int Minutes = 0;
  int Seconds = 0;
  bool isRewardBase = false;
  int coinReward = 0;
  int gemReward = 0;
};
