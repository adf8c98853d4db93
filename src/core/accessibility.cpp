/*
 * Reads the stored accessibility settings afresh on each call and hands the interface size to the
 * engine's InterfaceSize service. An unusable size is corrected only in the returned copy; the
 * stored value stays, and the log mentions it once.
 */
#include "core/accessibility.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/save_keys.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/interface_size.hpp"

namespace {

// Said once per game state: the settings are read every frame by the desktop player.
struct BadScaleSaid {
  bool said = false;
};

}  // namespace

Accessibility accessibility() {
  Accessibility a;
  a.colour_safe = SaveKeys::ColourSafe.get() != 0;
  a.toggle_keys = SaveKeys::ToggleKeys.get() != 0;
  a.reduced_shake = SaveKeys::ReducedShake.get() != 0;
  const float stored = SaveKeys::UiScale.get();
  // Finiteness is tested first because clamp would let a NaN through; an infinite value also
  // becomes 1 rather than the largest size.
  a.ui_scale = std::isfinite(stored)
                   ? std::clamp(stored, stv::InterfaceSize::kSmallest, stv::InterfaceSize::kLargest)
                   : 1.0f;
  // NaN compares unequal to everything, so a stored NaN is reported here as well.
  if (a.ui_scale != stored) {
    stv::Engine& engine = stv::Engine::current();
    if (BadScaleSaid& once = engine.service<BadScaleSaid>(); !once.said) {
      once.said = true;
      char text[160];
      std::snprintf(text, sizeof text, "\" %g is not an interface size (%g to %g); it is read as %g", stored,
                    stv::InterfaceSize::kSmallest, stv::InterfaceSize::kLargest, a.ui_scale);
      engine.log().error("Accessibility: the stored \"" + SaveKeys::UiScale.name + text);
    }
  }
  return a;
}

void apply_accessibility(stv::Engine& engine) {
  engine.service<stv::InterfaceSize>().factor = accessibility().ui_scale;
}
