// The splash screen: keeps the screen awake, makes the first-launch grant once per installation, and
// after `time` seconds of game time loads `NextScene` directly.
#pragma once

#include "core/scenes.hpp"
#include "platform/engine/engine.hpp"

class SplashPanel : public stv::Component {
 public:
  Scenes NextScene = Scenes::MainMenu;
  float time = 2.0f;

  void start() override;

  static void describe(stv::TypeBuilder<SplashPanel>& t);

 private:
  stv::Routine changeScene();
};
