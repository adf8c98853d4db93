// The game's link to the store: each frame's writes committed at its end, and the write-ahead log folded
// back where play pauses anyway (a scene load, going to the background) rather than inside a frame.
#include "core/game_prefs.hpp"

#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/services/application.hpp"
#include "scenes/game_types.hpp"
#include "support/temp_folder.hpp"

namespace {

struct GamePrefs : ::testing::Test {
  test_support::TempFolder dir;
  stv::Log store_log;
  stv::PrefStore store{dir.path() / "prefs.db", store_log};
  stv::Engine engine;

  GamePrefs() {
    register_game_types();
    engine.scenes().register_scene({"First", 0, [](stv::Engine& e) { e.create_object("a"); }});
    engine.scenes().register_scene({"Second", 1, [](stv::Engine& e) { e.create_object("b"); }});
    engine.scenes().load_scene("First");
    use_prefs(store);
  }
  // Frames that each change a key.
  void play(int frames) {
    for (int i = 0; i < frames; ++i) {
      prefs().set_int("distance", i);
      engine.frame(1.0f / 60);
    }
  }
};

TEST_F(GamePrefs, LogIsFoldedBackAfterASceneLoadAndWhenTheGameGoesToTheBackground) {
  play(30);
  EXPECT_EQ(store.pending_changes(), 0u);  // committed at each frame's end
  const int grown = store.wal_pages();
  EXPECT_GT(grown, 30);

  engine.scenes().load_scene("Second");
  play(1);
  EXPECT_EQ(store.wal_pages(), 0);

  play(30);
  EXPECT_GT(store.wal_pages(), 0);
  engine.service<stv::Application>().set_in_background(true);
  engine.frame(1.0f / 60);
  EXPECT_EQ(store.wal_pages(), 0);
  // Still paused: no checkpoint again each frame.
  play(5);
  EXPECT_GT(store.wal_pages(), 0);
  EXPECT_TRUE(store_log.lines().empty());
}

}  // namespace
