// The game's five scenes, registered by name and build index, and their builders.
#pragma once

#include "platform/engine/engine.hpp"
#include "scenes/content.hpp"

// The builders keep their own copy of `content`.
void register_scenes(stv::Engine& engine, const GameContent& content);

void build_splash_scene(stv::Engine& engine, const GameContent& content);
void build_main_menu_scene(stv::Engine& engine, const GameContent& content);
void build_player_selection_scene(stv::Engine& engine, const GameContent& content);
void build_level_selection_scene(stv::Engine& engine, const GameContent& content);
