// The Gameplay scene: the open world with its four mission kinds, the player's vehicles, the walking
// character, the HUD, and the GameController that ties them together. Built from content/.
#pragma once

#include "platform/engine/engine.hpp"
#include "scenes/content.hpp"

void build_gameplay_scene(stv::Engine& engine, const GameContent& content);
