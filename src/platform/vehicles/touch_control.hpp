// A touch control of the driving HUD: its `input` (0..1) is what the mobile input layer reads for the
// control it is wired to. The game's driving buttons derive from it.
#pragma once

#include "platform/engine/component.hpp"

namespace stv {

class TouchControl : public Component {
 public:
  float input = 0.0f;

  static void describe(TypeBuilder<TouchControl>& t);
};

}  // namespace stv
