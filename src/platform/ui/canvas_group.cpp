#include "platform/ui/canvas_group.hpp"

#include <cmath>

#include "platform/engine/math.hpp"

namespace stv {

void CanvasGroup::set_alpha(float a) {
  if (!std::isnan(a)) alpha_ = clamp01(a);
}

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
  t.property<float>(
       "alpha", [](const CanvasGroup& g) { return g.alpha(); },
       [](CanvasGroup& g, float a) { g.set_alpha(a); })
      .field("interactable", &CanvasGroup::interactable);
}

}  // namespace stv
