/*
 * Each button handler changes one stored setting, then calls refresh, which reads all settings
 * back through accessibility() and rewrites the captions. The component keeps no copy of a choice.
 */
#include "menus/accessibility_setting.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/accessibility.hpp"
#include "core/save_keys.hpp"

namespace {

// Any non-zero value counts as on: 5 becomes 0, and the next press makes it 1.
void flip(const IntKey& key) {
  key.set(key.get() != 0 ? 0 : 1);
}

}  // namespace

void AccessibilitySetting::start() {
  refresh();
}

void AccessibilitySetting::ColourSafe() {
  flip(SaveKeys::ColourSafe);
  refresh();
}

void AccessibilitySetting::UiScale() {
  const auto& sizes = Accessibility::kUiScales;
  const float now = accessibility().ui_scale;
  // Sizes match within 0.001, so a small float difference still finds its place. The last size, or
  // one not in the list, leads to the first.
  const auto at =
      std::find_if(sizes.begin(), sizes.end(), [now](float s) { return std::fabs(s - now) < 1e-3f; });
  SaveKeys::UiScale.set(at == sizes.end() || at + 1 == sizes.end() ? sizes.front() : *(at + 1));
  // Gets only the engine, not the size, so the new size is stored first.
  apply_accessibility(engine());
  refresh();
}

void AccessibilitySetting::ToggleKeys() {
  flip(SaveKeys::ToggleKeys);
  refresh();
}

void AccessibilitySetting::ReducedShake() {
  flip(SaveKeys::ReducedShake);
  refresh();
}

void AccessibilitySetting::refresh() {
  const Accessibility a = accessibility();
  char size[32];
  // Rounded, because a bare cast would turn 114.99 into 114%.
  std::snprintf(size, sizeof size, "Interface size %d%%", static_cast<int>(std::lround(a.ui_scale * 100)));
  const std::string shown[] = {a.colour_safe ? "Colour-safe palette: on" : "Colour-safe palette: off", size,
                               a.toggle_keys ? "Held keys: toggle" : "Held keys: hold",
                               a.reduced_shake ? "Camera shake: reduced" : "Camera shake: full"};
  // The order of `shown` must match that of `captions`; an unset caption is skipped.
  for (size_t i = 0; i < captions.size(); ++i)
    if (stv::Text* t = captions[i].get()) t->text = shown[i];
}

void AccessibilitySetting::describe(stv::TypeBuilder<AccessibilitySetting>& t) {
  t.op("ColourSafe", &AccessibilitySetting::ColourSafe)
      .op("UiScale", &AccessibilitySetting::UiScale)
      .op("ToggleKeys", &AccessibilitySetting::ToggleKeys)
      .op("ReducedShake", &AccessibilitySetting::ReducedShake);
}
