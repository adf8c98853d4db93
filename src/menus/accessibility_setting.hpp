// The accessibility buttons of the settings dialog: each press changes one setting, keeps it with the
// other settings and takes effect at once; each button's caption says the choice.
#pragma once

#include <array>

#include "platform/engine/engine.hpp"
#include "platform/ui/text.hpp"

class AccessibilitySetting : public stv::Component {
 public:
  // The captions of the palette, size, held-keys and shake buttons.
  std::array<stv::Ref<stv::Text>, 4> captions;

  void start() override;

  void ColourSafe();
  // The next of Accessibility::kUiScales after the stored one.
  void UiScale();
  void ToggleKeys();
  void ReducedShake();

  static void describe(stv::TypeBuilder<AccessibilitySetting>& t);

 private:
  void refresh();
};
