#include "scenes/game_types.hpp"

void register_game_types() {
  static bool done = false;
  if (done) return;
  done = true;
}
