// Keeps the camera's depth of field focused on what the camera looks at: a ray along the view, and the
// focal distance eased toward its hit.
#pragma once

#include "platform/engine/engine.hpp"

namespace stv {
class DepthOfField;
}

class AutoDOF : public stv::Component {
 public:
  float delay = 1;  // easing rate per second
  stv::Ref<stv::SceneObject> cameraTransform;
  stv::Ref<stv::DepthOfField> dof;

  void awake() override;
  void start() override;
  void on_enable() override;
  void on_disable() override;
  void fixed_update() override;

  static void describe(stv::TypeBuilder<AutoDOF>& t);

 private:
  // Whether the scene made the effect on; enabling this component turns it on before start looks.
  bool effect_was_on_ = false;
};
