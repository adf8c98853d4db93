/*
 * Checks that one music manager survives scene loads and switches between menu and gameplay music.
 * The fixture's two scenes each build their own manager, so a load after the first brings a second
 * copy. Loading alone does not start the manager; the frame after it does, and by the end of that
 * frame a surplus copy is gone. Results are read from the engine's AudioPlays record and from the
 * state of the sound objects.
 */
#include "core/sound_manager.hpp"

#include <gtest/gtest.h>

#include "core/core_types.hpp"
#include "platform/audio/audio_plays.hpp"
#include "platform/audio/audio_types.hpp"
#include "platform/engine/scenes.hpp"
#include "scenes/sound_manager_object.hpp"

namespace {

// Scenes "A" and "B" each carry a music singleton, as Splash and MainMenu do.
class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    stv::register_audio_types();
    register_core_types();
    for (const char* name : {"A", "B"})
      engine.scenes().register_scene({name, 0, [](stv::Engine& e) {
                                        build_sound_manager(e);
                                        e.create_object("SceneRoot");
                                      }});
  }

  std::vector<SoundManager*> managers() { return engine.find_objects_of_type<SoundManager>(true); }
  int plays(const char* clip) { return engine.service<stv::AudioPlays>().count(clip); }
  bool playing(const stv::Ref<stv::SceneObject>& music) {
    return music->active_in_hierarchy() && music->get_component<stv::AudioSource>()->is_playing();
  }

  stv::Engine engine;
};

TEST_F(SoundManagerTest, SecondCopyDestroysItselfAndTheFirstSurvivesSceneLoads) {
  engine.scenes().load_scene("A");
  engine.frame(0.02f);
  ASSERT_EQ(managers().size(), 1u);
  SoundManager* first = SoundManager::instance().get();
  ASSERT_NE(first, nullptr);
  // Held as a Ref, which turns false when its object is destroyed, so the loop can test survival
  // without touching a dangling pointer.
  const stv::Ref<stv::SceneObject> first_object = first->object();

  for (const char* next : {"B", "A", "B"}) {
    SCOPED_TRACE(next);
    engine.scenes().load_scene(next);
    engine.frame(0.02f);
    EXPECT_EQ(engine.scenes().active_scene_name(), next);
    EXPECT_EQ(managers(), (std::vector<SoundManager*>{first}));
    EXPECT_EQ(SoundManager::instance().get(), first);
    EXPECT_TRUE(first_object);
    EXPECT_EQ(engine.find_all("SoundManager").size(), 1u);
  }
  // The copies never started: the menu music began once, and plays on.
  EXPECT_EQ(plays("MainMenuMusic"), 1);
  EXPECT_TRUE(playing(first->mainMenuSound));
}

TEST_F(SoundManagerTest, StartShowsMenuMusicAndTheOperationsSwitchIt) {
  engine.scenes().load_scene("A");
  SoundManager& m = *SoundManager::instance();
  EXPECT_FALSE(m.mainMenuSound->active_self());  // hidden until the manager starts
  engine.frame(0.02f);
  EXPECT_TRUE(playing(m.mainMenuSound));
  EXPECT_FALSE(m.gamePlaySound->active_self());

  m.playGamePlaySound();
  EXPECT_FALSE(m.mainMenuSound->active_self());
  EXPECT_TRUE(playing(m.gamePlaySound));
  m.playMainMenuSound();
  EXPECT_TRUE(playing(m.mainMenuSound));
  EXPECT_FALSE(m.gamePlaySound->active_self());
  // The manager's start played the menu music once and playMainMenuSound() once more, so switching
  // back begins the clip again.
  EXPECT_EQ(plays("MainMenuMusic"), 2);
  EXPECT_EQ(plays("GamePlayMusic"), 1);
}

TEST_F(SoundManagerTest, ClickSoundsOverlapOnTheSoundSource) {
  engine.scenes().load_scene("A");
  engine.frame(0.02f);
  SoundManager& m = *SoundManager::instance();
  m.onButtonClickSound(m.buttonMainSound);
  m.onButtonClickSound(m.Dog);
  const auto& all = engine.service<stv::AudioPlays>().all();
  // Entry 0 is the menu music from the manager's start, so the two clicks are entries 1 and 2. The
  // size is asserted first because the indexing below depends on it.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].clip, "ButtonClick");
  EXPECT_EQ(all[1].source, "soundSource");
  EXPECT_TRUE(all[1].one_shot);
  EXPECT_EQ(all[2].clip, "Dog");
  EXPECT_TRUE(m.soundSource->is_playing());
  EXPECT_TRUE(playing(m.mainMenuSound));

  m.soundSource.reset();  // without a source the click is skipped
  m.onButtonClickSound(m.Cat);
  EXPECT_EQ(plays("Cat"), 0);
}

TEST(SoundManagerState, EachGameStateStartsWithoutAnInstance) {
  stv::register_audio_types();
  register_core_types();
  {
    stv::Engine first;
    build_sound_manager(first);
    EXPECT_TRUE(SoundManager::instance());
  }
  // The first engine is gone by the end of its scope. The accessor is static and shared by both
  // engines, so an instance left over from the first would show up here.
  stv::Engine second;
  EXPECT_FALSE(SoundManager::instance());
  build_sound_manager(second);
  EXPECT_EQ(second.find_objects_of_type<SoundManager>().size(), 1u);
}

}  // namespace
