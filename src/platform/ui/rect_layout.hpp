// Where a widget sits on screen, so a front end can draw any scene without per-screen code.
// Anchor in [0, 1] of the parent (0, 0 bottom left); position and size in reference pixels.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"

namespace stv {

class RectLayout : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{100, 100};

  static void describe(TypeBuilder<RectLayout>& t);
};

}  // namespace stv
