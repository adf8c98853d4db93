// The root of a screen's widgets: its subtree is laid out over the whole screen and drawn over the 3D
// view. Canvases draw in ascending sort order (ties in hierarchy order), so a higher order is on top.
#pragma once

#include "platform/engine/component.hpp"

namespace stv {

class Canvas : public Component {
 public:
  int sort_order = 0;

  static void describe(TypeBuilder<Canvas>& t) { t.field("sort_order", &Canvas::sort_order); }
};

}  // namespace stv
