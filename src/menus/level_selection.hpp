// The level grid: collects the level buttons of its panel, numbers them by their object names, shows
// which levels are open, and starts the Gameplay scene with the chosen level; the mode buttons either
// start Gameplay at once (mode 2) or prepare the level mode (mode 1).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/scenes.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"
#include "platform/ui/button.hpp"

class LevelSelection : public stv::Component {
 public:
  static stv::Ref<LevelSelection>& instance() { return stv::single<LevelSelection>(); }

  Scenes PreviousScene = Scenes::PlayerSelection;
  Scenes NextScene = Scenes::Gameplay;
  // Levels open one by one with the stored "Level" (true) or every playable level is open (false).
  bool Locked = true;
  int PlayableLevels = 6;
  stv::Ref<stv::SceneObject> LoadingScreen;
  stv::Ref<stv::SceneObject> LevelsPanel;
  // In level order, filled once by CacheButtons.
  std::vector<stv::Ref<stv::Button>> LevelButtons;

  void awake() override;
  void start() override;

  void CacheButtons();
  void LevelsInit();
  void PlayLevel(int level);
  void playMode(int modeID);
  void BackBtn();

  // The level a button's object name spells in decimal digits, or nothing.
  static std::optional<int> level_number(std::string_view name);

  static void describe(stv::TypeBuilder<LevelSelection>& t);

 private:
  void start_loading(Scenes target);
  bool cached_ = false;
};
