// The shipped content, and a scene of it as the game reaches it: the splash first, so the objects that
// live on are there too.
#pragma once

#include <string>

#include "core/game_state.hpp"
#include "core/save_keys.hpp"
#include "platform/engine/scenes.hpp"
#include "scenes/content_loader.hpp"
#include "scenes/scene_list.hpp"
#include "support/shipped_content.hpp"

inline const GameContent& shipped_content() {
  static const GameContent content = [] { return load_game_content(test_support::shipped_content_dir()); }();
  return content;
}

struct SceneGame : GameState {
  explicit SceneGame(const std::string& scene) {
    register_scenes(engine, shipped_content());
    SaveKeys::selectedPlayer.set(0);
    engine.scenes().load_scene("Splash");
    frames(2);
    if (scene != "Splash") engine.scenes().load_scene(scene);
    frames(2);
  }
};
