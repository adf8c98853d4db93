/*
 * Turns mouse input into a yaw, a pitch and a distance, then derives the camera's rotation and
 * position from them. setup must run first, as it fills in the target and the starting state. Each
 * step then turns the camera, and place eases the distance and moves the camera behind the target.
 * While Arrange is set, mouse drags are ignored and the camera glides instead of being set
 * directly.
 */
#include <algorithm>
#include <cmath>

#include "camera/my_camera.hpp"
#include "platform/input/input.hpp"

namespace {

constexpr double kRad2DegExact = 57.29578;

// Unsigned angle in degrees; 0 for vectors too short to give a direction.
float angle_between(stv::Vec3 from, stv::Vec3 to) {
  const double lengths = std::sqrt(static_cast<double>(from.sqr_magnitude()) * to.sqr_magnitude());
  if (lengths < 1e-15) return 0;
  // Rounding can push the ratio just past 1, where acos would give NaN.
  const double cosine = std::clamp(static_cast<double>(stv::dot(from, to)) / lengths, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine) * kRad2DegExact);
}

}  // namespace

float CamRotation::ClampAngle(float angle, float min, float max) {
  // With limits -3 and 25, an angle of 370 wraps to 10 and is kept, while 300 is not wrapped and
  // clamps to 25.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

void CamRotation::setup(stv::Transform& camera) {
  stv::Engine& engine = camera.object().engine();
  if (!targetObject) {
    if (stv::SceneObject* player = engine.find("Player")) {
      targetObject = *player;
    } else {
      // With no player in the scene, the made target sits straight ahead of the camera, so the
      // orbit centres on what it already faced.
      stv::SceneObject& made = engine.create_object("Cam Target");
      made.transform().set_position(camera.position() + camera.forward() * averageDistance);
      targetObject = made;
    }
  }
  currentDistance = desiredDistance = averageDistance;
  position = camera.position();
  rotation = currentRotation = desiredRotation = camera.rotation();
  if (useCurrentLoc) {
    RoationMinMax.x = angle_between(stv::Vec3::right(), camera.right());
    RoationMinMax.y = angle_between(stv::Vec3::up(), camera.up());
  }
  position = targetObject->transform().position() -
             (rotation * stv::Vec3::forward() * currentDistance + targetOffset);
}

void CamRotation::turn_toward(stv::Transform& camera, float factor) {
  // The angles are the goal and the camera's own rotation is the start, so each call covers only a
  // part of the remaining turn.
  desiredRotation = stv::Quat::euler(RoationMinMax.y, RoationMinMax.x, 0);
  currentRotation = camera.rotation();
  rotation = stv::Quat::nlerp(currentRotation, desiredRotation, factor);
  camera.set_rotation(rotation);
}

void CamRotation::rotatearound(stv::Transform& camera) {
  stv::Engine& engine = camera.object().engine();
  const stv::Input& input = engine.service<stv::Input>();
  const float smooth_dt = engine.time().smooth_delta_time;
  if (!Arrange) {
    if (GetInput && input.get_mouse_button(2) && input.get_key(stv::Key::LeftAlt) &&
        input.get_key(stv::Key::LeftControl)) {
      // The change scales with the distance: at 8, with zoomSpeed 40 and an axis value of 1, it is
      // 8 * 0.02 * 40 * 0.125 = 0.8 closer.
      desiredDistance += std::fabs(desiredDistance) * input.get_axis("Mouse Y") * -kStep *
                         static_cast<float>(zoomSpeed) * 0.125f;
    } else if (GetInput && input.get_mouse_button(0)) {
      RoationMinMax.x += input.get_axis("Mouse X") * sensivety.x * kStep;
      RoationMinMax.y -= input.get_axis("Mouse Y") * sensivety.y * kStep;
      RoationMinMax.y = ClampAngle(RoationMinMax.y, YLimit.x, YLimit.y);
      // By default 5 * 0.02, a tenth of the remaining turn per step.
      turn_toward(camera, zoomDampening * kStep);
      idleTimer = idleSmooth = 0;
    } else {
      idleTimer += kStep;
      if (idleTimer > idleWait) {
        // The drift starts gently: the first idle step adds only 0.02 * 0.005 = 0.0001, and the
        // growth feeds on itself up to 1. At 1 the yaw gains 200 * 0.001 = 0.2 degrees per step.
        idleSmooth = std::clamp(idleSmooth + (idleSmooth + kStep) * 0.005f, 0.0f, 1.0f);
        if (idleRotation) RoationMinMax.x += idleSmooth * idleSpeed * 0.001f;
      }
      RoationMinMax.y = ClampAngle(RoationMinMax.y, YLimit.x, YLimit.y);
      turn_toward(camera, smooth_dt);
    }
  } else {
    turn_toward(camera, smooth_dt);
  }
  place(camera, smooth_dt);
}

void CamRotation::place(stv::Transform& camera, float smooth_dt) {
  if (GetInput) {
    const stv::Input& input = camera.object().engine().service<stv::Input>();
    desiredDistance += input.get_axis("Mouse ScrollWheel") * -kStep * static_cast<float>(zoomSpeed) *
                       std::fabs(desiredDistance);
  }
  const float d = std::clamp(desiredDistance, DistanceMinMax.x, DistanceMinMax.y);
  currentDistance += (d - currentDistance) * stv::clamp01(zoomDampening * kStep);
  // Storing the clamped value keeps scrolling past a limit from piling up, so scrolling back takes
  // effect at once.
  desiredDistance = d;
  // Without a target (destroyed with its scene object) the camera holds its place.
  const stv::SceneObject* target = targetObject.get();
  if (!target) return;
  // The offset is subtracted, so its default y of -0.75 raises the camera by 0.75.
  position =
      target->transform().position() - (rotation * stv::Vec3::forward() * currentDistance + targetOffset);
  if (!Arrange) {
    camera.set_position(position);
    return;
  }
  camera.set_position(stv::lerp(camera.position(), position, stv::clamp01(4 * smooth_dt)));
  const stv::Vec3 gap = camera.position() - position;
  // All three axes must be within tolerance before the glide ends and direct placement takes over.
  if (std::fabs(gap.x) < Optimizer && std::fabs(gap.y) < Optimizer && std::fabs(gap.z) < Optimizer)
    Arrange = false;
}
