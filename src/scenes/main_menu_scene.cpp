#include "scenes/scene_list.hpp"
#include "scenes/sound_manager_object.hpp"

void build_main_menu_scene(stv::Engine& engine, const GameContent&) {
  // Its own music singleton, for a start in this scene; after the splash this copy removes itself.
  build_sound_manager(engine);
}
