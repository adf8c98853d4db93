/*
 * Moves the focal distance a fraction closer to lerpTo each frame and, on arrival, either swaps
 * the two ends or disables the component.
 */
#include "camera/lerp_dof.hpp"

#include <algorithm>
#include <utility>

#include "platform/engine/depth_of_field.hpp"

void lerpDOF::awake() {
  dof_ = get_component<stv::DepthOfField>();
  if (startFL == 0)
    if (const stv::DepthOfField* effect = dof_.get()) startFL = effect->focal_distance;
}

void lerpDOF::update() {
  stv::DepthOfField* effect = dof_.get();
  if (!effect) return;
  lerp();
  const float focal = effect->focal_distance;
  // Easing only creeps up on its goal, so arrival is a band: with lerpTo 8 and Optimizer 0.25,
  // anything between 7.75 and 8.25.
  if (!(lerpTo - Optimizer < focal && focal < lerpTo + Optimizer)) return;
  if (PingPong)
    std::swap(startFL, lerpTo);
  else
    set_enabled(false);
}

void lerpDOF::lerp() {
  stv::DepthOfField* effect = dof_.get();
  if (!effect) return;
  const float k = std::clamp(engine().time().smooth_delta_time * damping, 0.0f, 1.0f);
  effect->focal_distance += (lerpTo - effect->focal_distance) * k;
}

void lerpDOF::describe(stv::TypeBuilder<lerpDOF>& t) {
  t.field("startFL", &lerpDOF::startFL)
      .field("lerpTo", &lerpDOF::lerpTo)
      .field("damping", &lerpDOF::damping)
      .field("Optimizer", &lerpDOF::Optimizer)
      .field("PingPong", &lerpDOF::PingPong)
      .op("lerp", &lerpDOF::lerp);
}
