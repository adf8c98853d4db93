// A focus pull: eases the camera's focal distance toward `lerpTo`, then back and forth between the two
// ends (`PingPong`) or once, switching itself off on arrival.
#pragma once

#include "platform/engine/engine.hpp"

namespace stv {
class DepthOfField;
}

class lerpDOF : public stv::Component {
 public:
  float startFL = 0;  // 0 takes the effect's focal distance at creation
  float lerpTo = 8;
  float damping = 0.25f;
  float Optimizer = 0.25f;  // arrival tolerance
  bool PingPong = true;

  void awake() override;
  void update() override;

  void lerp();

  static void describe(stv::TypeBuilder<lerpDOF>& t);

 private:
  stv::Ref<stv::DepthOfField> dof_;
};
