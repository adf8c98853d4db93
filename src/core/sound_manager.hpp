// The music and click-sound singleton. The first copy lives for the whole game; copies that later
// scenes bring destroy themselves.
#pragma once

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"

class SoundManager : public stv::Component {
 public:
  // Per game state, like every static of the game.
  static stv::Ref<SoundManager>& instance() { return stv::single<SoundManager>(); }

  stv::AudioClip buttonMainSound;
  stv::AudioClip Dog;
  stv::AudioClip Cat;
  stv::Ref<stv::AudioSource> soundSource;
  stv::Ref<stv::SceneObject> mainMenuSound;
  stv::Ref<stv::SceneObject> gamePlaySound;

  void awake() override;
  void start() override;

  void playMainMenuSound();
  void playGamePlaySound();
  // Once, over whatever is already playing.
  void onButtonClickSound(const stv::AudioClip& Sound);

  static void describe(stv::TypeBuilder<SoundManager>& t);

 private:
  void show_music(bool main_menu);
};

// The menus' click: the singleton's button sound, skipped when there is no singleton.
void play_button_click();
