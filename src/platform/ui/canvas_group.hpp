// Opacity and interactability of a UI subtree.
#pragma once

#include "platform/engine/component.hpp"

namespace stv {

class CanvasGroup : public Component {
 public:
  // False makes every button and toggle under this object refuse clicks.
  bool interactable = true;
  // False lets the pointer through this subtree to whatever lies beneath it.
  bool blocks_raycasts = true;

  float alpha() const { return alpha_; }
  // Clamped to [0, 1]; NaN is ignored.
  void set_alpha(float a);

  static void describe(TypeBuilder<CanvasGroup>& t);

 private:
  float alpha_ = 1;
};

}  // namespace stv
