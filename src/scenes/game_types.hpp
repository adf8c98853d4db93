// Registers every component type of the engine layer and the game, once per process.
#pragma once

void register_game_types();
