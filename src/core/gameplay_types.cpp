/*
 * Adds the Gameplay component types to the engine's registry, each under a string equal to its
 * class name.
 */
#include "core/gameplay_types.hpp"

#include "core/game_controller.hpp"
#include "core/scene_start_event.hpp"
#include "core/world_bounds.hpp"

void register_gameplay_types() {
  stv::registry().add<GameController>("GameController");
  stv::registry().add<SceneStartEvent>("SceneStartEvent");
  stv::registry().add<WorldBounds>("WorldBounds");
}
