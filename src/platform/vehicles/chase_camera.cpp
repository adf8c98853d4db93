/*
 * Places the camera each frame from the followed vehicle's position and yaw, according to the
 * current view. The hood and top views are rigid, the cinematic one stands still and turns, and
 * the default one trails smoothly. placed_ tells the last two whether they already have a starting
 * place; set_mode clears it, so change views through set_mode rather than by writing camera_mode.
 */
#include "platform/vehicles/chase_camera.hpp"

#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"

namespace stv {

namespace {
constexpr Vec3 kHoodSeat{0, 1.2f, 0.4f};
}

void ChaseCamera::set_mode(int mode) {
  // A bad index is logged and the present view kept.
  if (mode < 0 || mode >= kModeCount) {
    engine().log().error("ChaseCamera on '" + object().path() + "': no view " + std::to_string(mode) + ".");
    return;
  }
  camera_mode = mode;
  placed_ = false;  // a new view starts in place
}

VehicleController* ChaseCamera::followed() const {
  if (VehicleController* t = target.get()) return t;
  return engine().service<VehicleManager>().active_player();
}

void ChaseCamera::late_update() {
  VehicleController* v = followed();
  if (!v) return;
  const Transform& car = v->transform();
  Transform& cam = transform();
  const float yaw = car.euler_angles().y;
  // Built from yaw alone, so the vehicle's pitch and roll do not swing the camera's place about.
  const Vec3 heading = Quat::euler(0, yaw, 0) * Vec3::forward();
  switch (camera_mode) {
    case kHood:
      // The hood view takes the full rotation and so tilts with the vehicle.
      cam.set_position_and_rotation(car.transform_point(kHoodSeat), car.rotation());
      return;
    case kTop:
      cam.set_position_and_rotation(car.position() + Vec3{0, top_height, 0}, Quat::euler(90, yaw, 0));
      return;
    case kCinematic:
      // Stays where it was placed and watches the vehicle go by.
      if (!placed_)
        cam.set_position(car.position() + heading * (TPSDistance * 3) + Vec3{TPSDistance, TPSHeight, 0});
      placed_ = true;
      cam.look_at(car.position());
      return;
    default: {
      const Vec3 place = car.position() - heading * TPSDistance + Vec3{0, TPSHeight, 0};
      // The first frame jumps straight to the place. After that the exponential makes the easing
      // independent of frame rate: at rate 6, a step of 0.1 s closes 1 - e^-0.6, about 45% of the
      // gap, as do two steps of 0.05 s.
      const float share = placed_ ? 1.0f - std::exp(-follow_rate * engine().time().delta_time) : 1.0f;
      placed_ = true;
      // Only the position is eased; the rotation follows the yaw at once.
      cam.set_position_and_rotation(lerp(cam.position(), place, share), Quat::euler(TPSPitch, yaw, 0));
    }
  }
}

void ChaseCamera::describe(TypeBuilder<ChaseCamera>& t) {
  t.property<int>(
       "camera_mode", [](const ChaseCamera& c) { return c.camera_mode; },
       [](ChaseCamera& c, int m) { c.set_mode(m); })
      .field("TPSDistance", &ChaseCamera::TPSDistance)
      .field("TPSHeight", &ChaseCamera::TPSHeight)
      .field("TPSPitch", &ChaseCamera::TPSPitch)
      .field("follow_rate", &ChaseCamera::follow_rate)
      .op("next_view", &ChaseCamera::next_view);
}

}  // namespace stv
