/*
 * Drives the path from the splash scene to the main menu on a simulated engine, then checks
 * scenes, stored preferences, the sound singleton and the log. Booted registers the types and the
 * scene list and then loads Splash, all in its constructor, so a test only steps frames with
 * run_until and looks at the result. Each call of content() loads the content anew and changes
 * just the splash time and next scene. The other tests look at the scene list and at setting the
 * splash panel's field by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "core/sound_manager.hpp"
#include "core/splash_panel.hpp"
#include "game_state.hpp"
#include "menus/menus_types.hpp"
#include "platform/audio/audio_types.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/services/application.hpp"
#include "scenes/content_loader.hpp"
#include "scenes/scene_list.hpp"
#include "support/simulated_engine.hpp"

namespace {

// The shipped content, with the splash settings of the test.
GameContent content(float splash_time = 2.0f, std::string next = "MainMenu") {
  // STV_SOURCE_DIR has to be a string literal macro: the path is made by joining adjacent
  // literals, which a variable would not allow.
  GameContent c = load_game_content(STV_SOURCE_DIR "/content");
  c.scenes.splash.time = splash_time;
  c.scenes.splash.NextScene = std::move(next);
  return c;
}

// A game state with the scene list, started the way a player starts the game.
struct Booted : GameState {
  explicit Booted(const GameContent& c = content()) {
    stv::register_audio_types();
    register_menus_types();
    register_scenes(engine, c);
    engine.scenes().load_scene("Splash");
  }
  // Frames until the active scene is `name`; the game time that took, or -1.
  double run_until(const std::string& name, float dt = 1.0f / 60.0f, int max_frames = 1000) {
    const double t0 = engine.time().time;
    // The name is checked after a frame, so at least one frame runs even when the scene is already
    // active. The default limit of 1000 frames at 1/60 s is about 16.7 s at normal time scale.
    for (int i = 0; i < max_frames; ++i) {
      engine.frame(dt);
      if (engine.scenes().active_scene_name() == name) return engine.time().time - t0;
    }
    return -1;
  }
};

TEST(SceneList, FiveScenesByNameAndBuildIndex) {
  GameState state;
  register_scenes(state.engine, content());
  const std::pair<const char*, int> expected[] = {
      {"Splash", 0}, {"MainMenu", 1}, {"PlayerSelection", 2}, {"LevelSelection", 3}, {"Gameplay", 4}};
  for (const auto& [name, index] : expected) {
    SCOPED_TRACE(name);
    const stv::SceneDef* def = state.engine.scenes().scene_def(name);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->build_index, index);
    EXPECT_EQ(state.engine.scenes().scene_def(index), def);
  }
}

TEST(SceneList, EveryMenuSceneStartsOnItsOwnWithoutAnErrorLine) {
  for (const char* name : {"MainMenu", "PlayerSelection", "LevelSelection"}) {
    SCOPED_TRACE(name);
    GameState state;
    register_scenes(state.engine, content());
    ASSERT_TRUE(state.engine.scenes().load_scene(name));
    state.frames(2);
    EXPECT_EQ(state.engine.scenes().active_scene_name(), name);
    EXPECT_EQ(state.error_text(), "");
  }
}

TEST(SplashFlow, FreshInstallReachesTheMainMenuWithTheFirstLaunchGrantOnly) {
  Booted game;
  // One frame starts the panel and 2 s of waiting follow, so the change is expected near 2.017 s;
  // the tolerance of one and a half frames, 0.025 s, covers it.
  EXPECT_NEAR(game.run_until("MainMenu"), 2.0, 1.5 / 60.0);
  EXPECT_EQ(game.engine.service<stv::Application>().sleep_timeout(), stv::Application::kNeverSleep);

  std::vector<std::pair<std::string, int>> stored;
  for (const auto& e : game.store.entries()) stored.emplace_back(e.key, static_cast<int>(e.int_value));
  // The whole store is compared, in the order entries() gives, so one extra key written during the
  // first start would fail here.
  EXPECT_EQ(stored, (std::vector<std::pair<std::string, int>>{
                        {"JumpCar", 2}, {"NOS", 2}, {"OnceOne", 1}, {"SpinAvail", 1}}));

  const SaveData& data = SaveData::Instance();
  EXPECT_EQ(data.Coins(), 0);
  EXPECT_EQ(data.Gems(), 0);
  EXPECT_EQ(data.Level(), 1);
  EXPECT_EQ(data.LevelRace(), 1);
  EXPECT_EQ(data.LevelDrift(), 1);
  EXPECT_EQ(data.LevelWood(), 1);
  EXPECT_EQ(data.ModeID(), 1);
  EXPECT_EQ(SaveKeys::Mode.get(), 0);
  EXPECT_EQ(data.CurrentLevel, 1);
  EXPECT_EQ(game.error_lines(), 0) << game.error_text();

  // The splash's music singleton lives on into the menu; the menu's own copy is gone.
  ASSERT_TRUE(SoundManager::instance());
  EXPECT_EQ(game.engine.find_objects_of_type<SoundManager>(true).size(), 1u);
  EXPECT_TRUE(SoundManager::instance()->mainMenuSound->active_in_hierarchy());
  EXPECT_EQ(game.engine.find("SplashPanel"), nullptr);
}

TEST(SplashFlow, SplashWaitsItsTimeInGameTime) {
  // The wait begins in the first frame, when the panel starts.
  struct Case {
    float splash_time, time_scale, dt;
    double real_seconds;
  };
  // Expected real time is one starting frame plus the wait divided by the scale: 0.25 + 2 = 2.25,
  // and 0.25 + 3 / 0.5 = 6.25. A wait of 0 still needs a second frame, giving 0.5. Steps of 0.25
  // are exact in binary, so the tolerance can be tiny.
  const Case cases[] = {{2.0f, 1.0f, 0.25f, 2.25}, {3.0f, 0.5f, 0.25f, 6.25}, {0.0f, 1.0f, 0.25f, 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.splash_time << " s at scale " << c.time_scale);
    Booted game(content(c.splash_time));
    game.engine.set_time_scale(c.time_scale);
    const double real0 = game.engine.time().unscaled_time;
    ASSERT_GE(game.run_until("MainMenu", c.dt), 0);
    EXPECT_NEAR(game.engine.time().unscaled_time - real0, c.real_seconds, 1e-6);
  }
}

TEST(SplashFlow, SecondStartGrantsNothingAgain) {
  stv::Log log;
  // Declared outside boot so that it outlives both engines: the second start sees what the first
  // one stored and what the test changed in between.
  stv::PrefStore store(log);
  auto boot = [&] {
    test_support::SimulatedEngine engine;
    use_prefs(store);
    stv::register_audio_types();
    register_core_types();
    register_menus_types();
    register_scenes(engine, content());
    engine.scenes().load_scene("Splash");
    for (int i = 0; i < 200 && engine.scenes().active_scene_name() != "MainMenu"; ++i) engine.frame(0.05f);
    EXPECT_EQ(engine.scenes().active_scene_name(), "MainMenu");
  };
  boot();
  store.set_int("NOS", 0);  // spent in the first run
  store.set_int("JumpCar", 1);
  store.delete_key("SpinAvail");
  boot();
  EXPECT_EQ(store.get_int("NOS"), 0);
  EXPECT_EQ(store.get_int("JumpCar"), 1);
  EXPECT_FALSE(store.has_key("SpinAvail"));
  EXPECT_EQ(store.get_int("OnceOne"), 1);
}

TEST(SplashFlow, AnUnknownNextSceneInContentIsReportedAndTheMenuFollows) {
  Booted game(content(1.0f, "Menu"));
  // No frame has run yet, so the report comes while the scenes are registered or loaded in the
  // constructor.
  EXPECT_EQ(game.engine.log().count("splash.NextScene: 'Menu' is not a scene"), 1);
  EXPECT_GE(game.run_until("MainMenu"), 0);
}

TEST(SplashPanelFields, NextSceneIsSetByNameThroughTheRegistry) {
  GameState state;
  auto& panel = state.engine.create_object("p").add_component<SplashPanel>();
  const stv::FieldInfo* field = panel.type()->find_field("NextScene");
  ASSERT_NE(field, nullptr);
  field->set(panel, std::string("Gameplay"));
  EXPECT_EQ(panel.NextScene, Scenes::Gameplay);
  EXPECT_EQ(std::get<std::string>(field->get(panel)), "Gameplay");
  // Names match case-sensitively; an unknown one is logged and the previous value, Gameplay,
  // stays.
  field->set(panel, std::string("gameplay"));
  EXPECT_EQ(panel.NextScene, Scenes::Gameplay);
  EXPECT_EQ(state.engine.log().count("'gameplay' is not a scene name"), 1);
}

}  // namespace
