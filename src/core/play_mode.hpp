// The mission mode of the Gameplay scene, stored under "Mode": set by the accept operations (and the level
// selection's race button), cleared by the declines and the level reset, read by the results.
#pragma once

enum class PlayMode {
  FreeRoam = 0,  // free roam, whose missions are the ramp-jump levels
  Race = 1,
  MegaRamp = 2,
  WoodenRamp = 3,
};

// The stored mode; a stored value that names none reads as free roam, as the results have always taken it.
PlayMode stored_play_mode();
void store_play_mode(PlayMode mode);
