/*
 * Keeps a subtree's opacity in range and registers its settings, with alpha going through the
 * clamping setter.
 */
#include "platform/ui/canvas_group.hpp"

#include <cmath>

#include "platform/engine/math.hpp"

namespace stv {

void CanvasGroup::set_alpha(float a) {
  // Tested before clamping, so NaN leaves the last opacity.
  if (!std::isnan(a)) alpha_ = clamp01(a);
}

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
  t.property("alpha", &CanvasGroup::alpha, &CanvasGroup::set_alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocks_raycasts", &CanvasGroup::blocks_raycasts);
}

}  // namespace stv
