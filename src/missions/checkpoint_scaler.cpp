/*
 * Each frame picks what to measure against, turns its distance into a fraction from 0 to 1, and
 * uses that one fraction for both the marker's scale and its height. Without a target the marker
 * keeps its last size and place.
 */
#include "missions/checkpoint_scaler.hpp"

#include <algorithm>

#include "core/game_controller.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"

namespace {

float lerp_clamped(float from, float to, float t) {
  // The limits are sorted because a range may run downwards, and std::clamp needs its lower bound
  // first.
  return std::clamp(from + (to - from) * t, std::min(from, to), std::max(from, to));
}

}  // namespace

stv::SceneObject* CheckpointScaler::choose_target() const {
  GameController* gc = GameController::instance.get();
  if (gc && gc->inCar) {
    stv::VehicleController* vehicle = engine().service<stv::VehicleManager>().active_player();
    return vehicle ? &vehicle->object() : nullptr;
  }
  return gc ? gc->TpsCam.get() : nullptr;
}

float CheckpointScaler::progress(float d) const {
  // Handled apart to avoid dividing by zero or a negative span.
  if (maxDistance <= minDistance) return d >= maxDistance ? 1.0f : 0.0f;
  // With the default distances 1 and 10, a distance of 5.5 gives 0.5, hence a scale of 1.25 and a
  // height of 2.5.
  return std::clamp((d - minDistance) / (maxDistance - minDistance), 0.0f, 1.0f);
}

void CheckpointScaler::update() {
  stv::SceneObject* to = choose_target();
  target = to;
  if (!to) return;
  stv::Transform& marker = object().transform();
  const stv::Vec3 at = marker.position();
  // The distance includes height, so the marker's own rise in one frame feeds into the next.
  const float t = progress((to->transform().position() - at).magnitude());
  const float scale = lerp_clamped(minScale, maxScale, t);
  marker.set_local_scale({scale, scale, scale});
  marker.set_position({at.x, lerp_clamped(minYPosition, maxYPosition, t), at.z});
}

void CheckpointScaler::describe(stv::TypeBuilder<CheckpointScaler>& t) {
  t.field("minDistance", &CheckpointScaler::minDistance)
      .field("maxDistance", &CheckpointScaler::maxDistance)
      .field("minScale", &CheckpointScaler::minScale)
      .field("maxScale", &CheckpointScaler::maxScale)
      .field("minYPosition", &CheckpointScaler::minYPosition)
      .field("maxYPosition", &CheckpointScaler::maxYPosition);
}
