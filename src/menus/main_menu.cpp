/*
 * Runs the menu from start() and then from its button handlers. start() looks up the advert
 * handler once and keeps it in HANDLER; the advert methods do nothing when it is null. Volume and
 * control scheme live in SaveKeys: start() reads them into the slider and the highlights, and the
 * handlers write them back. Leaving for the next scene means naming it in LoadScene and showing
 * the loading screen.
 */
#include "menus/main_menu.hpp"

#include "core/load_scene.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "core/scene_field.hpp"
#include "core/shown.hpp"
#include "core/sound_manager.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/input/input.hpp"
#include "platform/services/application.hpp"

void MainMenu::start() {
  HANDLER = AdsPackageHandler::find();
  // The default is stored before the slider reads it, so a first run begins at full volume.
  if (!SaveKeys::musicVolume.exists()) SaveKeys::musicVolume.set(1.0f);
  if (stv::Slider* slider = volumeSlider.get()) slider->set_value(SaveKeys::musicVolume.get());
  // Uses the button's own handler, so restoring the scheme also plays the click and stores the
  // same value again.
  controlSet(SaveKeys::cotrolset.get());
  engine().set_time_scale(1.0f);
  InitializeUI();
  // Without a music singleton (a scene started on its own) the music step is skipped.
  if (SoundManager* music = SoundManager::instance().get()) music->playMainMenuSound();
  if (AdsPackageHandler* h = HANDLER.get()) {
    h->Show_SB_LeftAd();
    h->Show_SB_RightAd();
  }
}

// The Back key opens the exit dialog on Android only.
void MainMenu::update() {
  if (!engine().service<stv::Application>().is_android()) return;
  if (engine().service<stv::Input>().get_key(stv::Key::Back)) show(ExitDialogue);
}

void MainMenu::InitializeUI() {
  hide(SettingDialogue);
  hide(ExitDialogue);
  hide(LoadingScreen);
}

void MainMenu::controlSet(int ID) {
  playBtnSound();
  // With three highlights only 0 to 2 pass. Another ID has already clicked, but changes neither
  // the highlights nor the stored scheme.
  if (ID < 0 || ID >= static_cast<int>(glow.size())) return;
  for (size_t i = 0; i < glow.size(); ++i) set_shown(glow[i], static_cast<int>(i) == ID);
  SaveKeys::cotrolset.set(ID);
}

// Applies the slider to the listener and stores it in the same step, so no later Save is needed to
// keep it.
void MainMenu::ChangeVolume() {
  stv::Slider* slider = volumeSlider.get();
  if (!slider) return;
  engine().service<stv::AudioListener>().set_volume(slider->value());
  SaveKeys::musicVolume.set(slider->value());
}

// Stores the slider's value without touching the listener.
void MainMenu::Save() {
  if (stv::Slider* slider = volumeSlider.get()) SaveKeys::musicVolume.set(slider->value());
}

void MainMenu::Load() {
  if (stv::Slider* slider = volumeSlider.get()) slider->set_value(SaveKeys::musicVolume.get());
}

void MainMenu::PlayBtn() {
  playBtnSound();
  LoadScene::SceneName() = std::string(scene_name(NextScene));
  show(LoadingScreen);
}

void MainMenu::DialogueOpen(stv::SceneObject& dialogue) {
  playBtnSound();
  dialogue.set_active(true);
}

void MainMenu::open_dialogue_named(const std::string& name) {
  for (stv::SceneObject* o : engine().find_all(name)) {
    // Objects in other scenes may share the name, so only the first match in this menu's own scene
    // is opened.
    if (o->scene() != object().scene()) continue;
    DialogueOpen(*o);
    return;
  }
  engine().log().error("MainMenu.DialogueOpen: no dialog named '" + name + "' in this scene.");
}

void MainMenu::openLink(const std::string& link) {
  playBtnSound();
  // The address is checked before it reaches open_url; a refused one leaves just the click and a
  // log line.
  if (!stv::Application::is_safe_url(link)) {
    engine().log().error("MainMenu.openLink: refused to open '" + link +
                         "': only http, https and market addresses are opened.");
    return;
  }
  engine().service<stv::Application>().open_url(link);
}

void MainMenu::Exit() {
  playBtnSound();
  engine().service<stv::Application>().quit();
}

// Pays nothing itself: the coins come from Granted, passed on as the callback. Without a handler
// no advert is requested.
void MainMenu::WatchVideo() {
  if (AdsPackageHandler* h = HANDLER.get())
    h->ShowRewardedVideo(stv::weak_callback(*this, &MainMenu::Granted));
}

// Adds the coins on every call and keeps no record, so it must run once per reward.
void MainMenu::Granted() {
  SaveData::Instance().add_coins(kFreeCoins, {"MainMenu.Granted", PayCause::Advert});
}

// HIDEMED reverses both calls. Neither method touches the right banner that start() shows.
void MainMenu::sHOWMED() {
  if (AdsPackageHandler* h = HANDLER.get()) {
    h->Show_MB_Ad();
    h->SB_Hide_Left();
  }
}

void MainMenu::HIDEMED() {
  if (AdsPackageHandler* h = HANDLER.get()) {
    h->Hide_MB();
    h->Show_SB_LeftAd();
  }
}

void MainMenu::ShowaD() {
  if (AdsPackageHandler* h = HANDLER.get()) h->ShowInt(nullptr, false);
}

void MainMenu::playBtnSound() {
  play_button_click();
}

void MainMenu::describe(stv::TypeBuilder<MainMenu>& t) {
  scene_field(t, "NextScene", &MainMenu::NextScene);
  // The operation "DialogueOpen" is bound to open_dialogue_named, which finds the object and
  // passes it to the method DialogueOpen.
  t.op("InitializeUI", &MainMenu::InitializeUI)
      .op("controlSet", &MainMenu::controlSet)
      .op("ChangeVolume", &MainMenu::ChangeVolume)
      .op("Save", &MainMenu::Save)
      .op("Load", &MainMenu::Load)
      .op("PlayBtn", &MainMenu::PlayBtn)
      .op("DialogueOpen", &MainMenu::open_dialogue_named)
      .op("openLink", &MainMenu::openLink)
      .op("Exit", &MainMenu::Exit)
      .op("WatchVideo", &MainMenu::WatchVideo)
      .op("Granted", &MainMenu::Granted)
      .op("sHOWMED", &MainMenu::sHOWMED)
      .op("HIDEMED", &MainMenu::HIDEMED)
      .op("ShowaD", &MainMenu::ShowaD)
      .op("playBtnSound", &MainMenu::playBtnSound);
}
