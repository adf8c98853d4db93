/*
 * Turns a list of waypoints into steering, throttle and brake for the controller on the same
 * object. Each physics step sends neutral inputs, moves on to the next waypoint, or steers by the
 * current one's bearing in the vehicle's own frame.
 */
#include "platform/vehicles/ai_driver.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/vehicles/vehicle_controller.hpp"

namespace stv {

namespace {
constexpr float kSpeedBand = 10.0f;  // km/h over which the throttle eases off before the target
}

void AIDriver::fixed_update() {
  VehicleController* car = get_component<VehicleController>();
  if (!car) return;
  const int count = static_cast<int>(waypoints.size());
  // Without loop, current_ stays at count after the last waypoint, so the inputs remain neutral
  // until restart().
  if (!car->can_control || count == 0 || current_ >= count) {
    car->set_device_inputs({});
    return;
  }
  const Transform& t = car->transform();
  SceneObject* target = waypoints[static_cast<size_t>(current_)].get();
  Vec3 to = target ? target->transform().position() - t.position() : Vec3{};
  // Height is ignored, so a waypoint above or below the road can still be reached.
  to.y = 0;
  // A waypoint that no longer resolves counts as reached, so it cannot hold up the route.
  if (!target || to.magnitude() < reach_distance) {
    ++current_;
    if (current_ >= count && loop) current_ = 0;
    return;
  }
  const Vec3 local = t.inverse_transform_direction(to);
  const float bearing = std::atan2(local.x, local.z) * kRad2Deg;
  const float speed = car->speed();
  DriveInputs in;
  // With a maximum angle of 30, a bearing of 15 degrees gives 0.5; the floor of 1 prevents
  // division by zero.
  in.steer = std::clamp(bearing / std::max(1.0f, car->max_steer_angle), -1.0f, 1.0f);
  // For a target of 60, a speed of 55 gives throttle 0.5; braking starts only above 70, and from
  // 60 to 70 neither is applied.
  in.throttle = clamp01((target_speed - speed) / kSpeedBand);
  in.brake = speed > target_speed + kSpeedBand ? 0.5f : 0.0f;
  car->set_device_inputs(in);
}

void AIDriver::describe(TypeBuilder<AIDriver>& t) {
  t.field("target_speed", &AIDriver::target_speed)
      .field("reach_distance", &AIDriver::reach_distance)
      .field("loop", &AIDriver::loop)
      .property<int>("waypoint_count", [](const AIDriver& a) { return static_cast<int>(a.waypoints.size()); })
      .property("current_waypoint", &AIDriver::current_waypoint);
}

}  // namespace stv
