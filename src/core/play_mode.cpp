/*
 * Converts between PlayMode and the stored integer: 2 reads as MegaRamp, while 0, 7 or -1 read as
 * FreeRoam.
 */
#include "core/play_mode.hpp"

#include "core/save_keys.hpp"

PlayMode stored_play_mode() {
  const int stored = SaveKeys::Mode.get();
  switch (stored) {
    case static_cast<int>(PlayMode::Race):
    case static_cast<int>(PlayMode::MegaRamp):
    case static_cast<int>(PlayMode::WoodenRamp):
      return static_cast<PlayMode>(stored);
    default:
      return PlayMode::FreeRoam;
  }
}

void store_play_mode(PlayMode mode) {
  SaveKeys::Mode.set(static_cast<int>(mode));
}
