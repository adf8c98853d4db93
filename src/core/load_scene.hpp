// The loading screen. A requester writes the target into SceneName and activates the screen's object;
// the screen then loads that scene in the background and switches to it only after waitTime seconds
// of game time, filling its bar linearly in time. Banners change around it, and the main menu's
// variant asks for one interstitial half way.
#pragma once

#include <string>

#include "ads/ads_package_handler.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

class LoadScene : public stv::Component {
 public:
  // The static scene name, kept per game state: it holds its last value across scenes.
  struct Statics {
    std::string SceneName;
  };
  static std::string& SceneName() { return stv::per_game_state<Statics>().SceneName; }

  stv::Ref<stv::Image> FillImage;
  stv::Ref<stv::Text> ProgressText;
  float waitTime = 5.0f;
  float elapsedTime = 0.0f;
  bool Onetime = false;
  bool MainMenu = false;
  stv::Ref<AdsPackageHandler> handler;

  void start() override;

  static void describe(stv::TypeBuilder<LoadScene>& t);

 private:
  stv::Routine loading_routine();
  void show_progress(float progress);
};
