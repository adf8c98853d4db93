/*
 * Switches between menu and gameplay music by activating one scene object and deactivating the
 * other, and plays clicks through a separate audio source. Menu music is selected at start, until
 * another call changes it.
 */
#include "core/sound_manager.hpp"

void SoundManager::awake() {
  if (!stv::single<SoundManager>(engine())) {
    stv::single<SoundManager>(engine()) = this;
  } else {
    engine().destroy(object());
  }
  engine().dont_destroy_on_load(object());
}

void SoundManager::start() {
  show_music(true);
}

void SoundManager::playMainMenuSound() {
  show_music(true);
}
void SoundManager::playGamePlaySound() {
  show_music(false);
}

// Each reference is tested separately, so an empty one does not stop the other from switching.
void SoundManager::show_music(bool main_menu) {
  if (stv::SceneObject* o = mainMenuSound.get()) o->set_active(main_menu);
  if (stv::SceneObject* o = gamePlaySound.get()) o->set_active(!main_menu);
}

void SoundManager::onButtonClickSound(const stv::AudioClip& Sound) {
  if (stv::AudioSource* source = soundSource.get()) source->play_one_shot(Sound);
}

void play_button_click() {
  if (SoundManager* music = SoundManager::instance().get()) music->onButtonClickSound(music->buttonMainSound);
}

void SoundManager::describe(stv::TypeBuilder<SoundManager>& t) {
  t.op("playMainMenuSound", &SoundManager::playMainMenuSound)
      .op("playGamePlaySound", &SoundManager::playGamePlaySound);
}
