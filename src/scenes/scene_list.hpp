// The game's five scenes, registered by name and build index, and their builders.
#pragma once

#include "platform/engine/engine.hpp"
#include "scenes/content.hpp"

struct SceneOptions {
  // Without it the game runs as on a build without adverts: no ad manager and no facade.
  bool ad_manager = true;
};

// The builders keep their own copy of `content`.
void register_scenes(stv::Engine& engine, const GameContent& content, SceneOptions options = {});

void build_splash_scene(stv::Engine& engine, const GameContent& content, SceneOptions options = {});
void build_main_menu_scene(stv::Engine& engine, const GameContent& content);
void build_player_selection_scene(stv::Engine& engine, const GameContent& content);
void build_level_selection_scene(stv::Engine& engine, const GameContent& content);
