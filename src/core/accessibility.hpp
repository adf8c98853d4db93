// The accessibility settings, kept with the other settings: a colour-blind-safe palette for the HUD and
// the mission volumes, the interface's size, held keys held or toggled, and reduced camera shake.
#pragma once

#include <array>

namespace stv {
class Engine;
}

struct Accessibility {
  // The sizes the settings dialog steps through, in order.
  static constexpr std::array<float, 4> kUiScales{1.0f, 1.25f, 1.5f, 0.85f};
  // What is left of the camera's shake when it is reduced.
  static constexpr float kReducedShake = 0.2f;

  bool colour_safe = false;
  float ui_scale = 1;
  bool toggle_keys = false;
  bool reduced_shake = false;
};

// As stored. A stored interface size that is not a number, or beyond what the interface can show, is said
// on the log once per game state and read as the nearest size allowed (1 for a non-number).
Accessibility accessibility();
// Makes the stored interface size the engine's, for its layouts, drawing and the pointer.
void apply_accessibility(stv::Engine& engine);
