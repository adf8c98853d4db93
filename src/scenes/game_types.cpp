#include "scenes/game_types.hpp"

#include "platform/audio/audio_types.hpp"
#include "platform/ui/ui_types.hpp"

void register_game_types() {
  static bool done = false;
  if (done) return;
  done = true;
  stv::register_ui_types();
  stv::register_audio_types();
}
