/*
 * Builds the SoundManager root with its button, dog and cat clips, one source for short sounds and
 * two looping music children. The music is switched by showing and hiding those children.
 */
#include "scenes/sound_manager_object.hpp"

#include "core/sound_manager.hpp"

namespace {

stv::SceneObject& music(stv::Engine& engine, stv::SceneObject& parent, const char* name,
                        stv::AudioClip clip) {
  stv::SceneObject& o = engine.create_object(name, &parent);
  // Hidden before the source is added, so play_on_awake cannot start the music while the object is
  // still being set up.
  o.set_active(false);
  auto& source = o.add_component<stv::AudioSource>();
  source.clip = std::move(clip);
  source.loop = true;
  source.play_on_awake = true;  // showing the object starts its music
  return o;
}

}  // namespace

stv::SceneObject& build_sound_manager(stv::Engine& engine) {
  stv::SceneObject& root = engine.create_object("SoundManager");
  auto& manager = root.add_component<SoundManager>();
  manager.buttonMainSound = {"ButtonClick", 0.2f};
  manager.Dog = {"Dog", 1.0f};
  manager.Cat = {"Cat", 1.0f};
  manager.soundSource = engine.create_object("soundSource", &root).add_component<stv::AudioSource>();
  manager.mainMenuSound = music(engine, root, "mainMenuSound", {"MainMenuMusic", 95.0f});
  manager.gamePlaySound = music(engine, root, "gamePlaySound", {"GamePlayMusic", 120.0f});
  return root;
}
