// The main menu: restores the saved volume and control scheme, shows the banners and the menu music,
// opens its dialogs, pays 500 coins for a rewarded advert, and leaves through the loading screen.
#pragma once

#include <array>
#include <string>

#include "ads/ads_package_handler.hpp"
#include "core/scenes.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/slider.hpp"

class MainMenu : public stv::Component {
 public:
  static constexpr int kFreeCoins = 500;

  Scenes NextScene = Scenes::PlayerSelection;
  stv::Ref<stv::SceneObject> SettingDialogue;
  stv::Ref<stv::SceneObject> ExitDialogue;
  stv::Ref<stv::SceneObject> LoadingScreen;
  // Highlights of the buttons, steering wheel and tilt schemes.
  std::array<stv::Ref<stv::SceneObject>, 3> glow;
  stv::Ref<stv::Slider> volumeSlider;
  stv::Ref<AdsPackageHandler> HANDLER;

  void start() override;
  void update() override;

  void InitializeUI();
  void controlSet(int ID);
  void ChangeVolume();
  void Save();
  void Load();
  void PlayBtn();
  void DialogueOpen(stv::SceneObject& dialogue);
  void openLink(const std::string& link);
  void Exit();
  void WatchVideo();
  void Granted();
  void sHOWMED();
  void HIDEMED();
  void ShowaD();
  void playBtnSound();

  static void describe(stv::TypeBuilder<MainMenu>& t);

 private:
  // A button's fixed argument is a value, so bound dialog buttons name the dialog object.
  void open_dialogue_named(const std::string& name);
};
