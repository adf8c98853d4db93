#include "menus/menus_types.hpp"

#include "menus/sound_manager.hpp"

void register_menus_types() {
  stv::registry().add<SoundManager>("SoundManager");
}
