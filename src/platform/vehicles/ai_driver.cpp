/*
 * Turns the vehicle's position and the waypoint list into steering, throttle and brake, once per
 * physics step. fixed_update moves the index on when the vehicle is close enough; otherwise it
 * steers by the bearing to the point from aim and sets the pedals by the limit from speed_limit.
 * All three work from current_, and aim uses that waypoint unchecked, so it may be called only
 * with an index in range and a waypoint that is not null.
 */
#include "platform/vehicles/ai_driver.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/vehicles/vehicle_controller.hpp"

namespace stv {

namespace {
constexpr float kSpeedBand = 10.0f;  // km/h over which the throttle eases off before the target
constexpr float kLookAhead = 60.0f;  // metres of waypoints ahead whose bends it slows for
constexpr float kBraking = 4.0f;     // m/s², the deceleration it plans with
constexpr float kKmh = 3.6f;

Vec3 flat(Vec3 v) {
  return {v.x, 0, v.z};
}
}  // namespace

Vec3 AIDriver::aim() const {
  const Vec3 here = waypoints[static_cast<size_t>(current_)]->transform().position();
  if (lane == 0) return here;
  // Across the leg that ends at the waypoint (the first one: the leg that starts there).
  const int count = static_cast<int>(waypoints.size());
  const SceneObject* before = current_ > 0 ? waypoints[static_cast<size_t>(current_ - 1)].get() : nullptr;
  const SceneObject* after =
      current_ + 1 < count ? waypoints[static_cast<size_t>(current_ + 1)].get() : nullptr;
  const Vec3 leg = before  ? here - before->transform().position()
                   : after ? after->transform().position() - here
                           : Vec3{};
  // Flattening before normalizing keeps the offset level and exactly `lane` metres long on a
  // slope. A leg along +z gives +x, so a positive lane lies to the right.
  return here + cross(Vec3::up(), flat(leg).normalized()) * lane;
}

float AIDriver::speed_limit(Vec3 at) const {
  float limit = target_speed;
  const int count = static_cast<int>(waypoints.size());
  // With a corner speed at or above the target no bend could lower the limit, and a bend needs two
  // waypoints.
  if (corner_speed >= target_speed || count < 2) return limit;
  // Along the waypoints ahead: the speed each bend allows, less what braking over the way there gives.
  Vec3 before = at;
  float ahead = 0;
  // Without loop it stops one short, as the last waypoint has no leg after it; with loop it goes
  // round once at most.
  for (int i = current_; ahead < kLookAhead && i < (loop ? current_ + count : count - 1); ++i) {
    const SceneObject* here = waypoints[static_cast<size_t>(i % count)].get();
    const SceneObject* next = waypoints[static_cast<size_t>((i + 1) % count)].get();
    if (!here || !next) break;
    const Vec3 p = here->transform().position();
    ahead += flat(p - before).magnitude();
    const float turn = angle(flat(p - before), flat(next->transform().position() - p));
    before = p;
    const float bend = lerpf(target_speed, corner_speed, clamp01(turn / 90.0f)) / kKmh;
    // From v² = bend² + 2 x braking x distance, in m/s. With target 60, corner 30 and a right
    // angle 20 m ahead: sqrt(8.33² + 160) = 15.1 m/s, about 54.5 km/h. The lowest result of the
    // bends counts.
    limit = std::min(limit, std::sqrt(bend * bend + 2 * kBraking * ahead) * kKmh);
  }
  return limit;
}

void AIDriver::fixed_update() {
  VehicleController* car = get_component<VehicleController>();
  if (!car) return;
  const int count = static_cast<int>(waypoints.size());
  // Without loop, current_ stays at the count after the last waypoint, so a finished route ends
  // here until restart().
  if (!car->can_control || count == 0 || current_ >= count) {
    car->set_device_inputs({});
    return;
  }
  const Transform& t = car->transform();
  SceneObject* target = waypoints[static_cast<size_t>(current_)].get();
  Vec3 to = target ? aim() - t.position() : Vec3{};
  to.y = 0;
  // A null waypoint is passed over like a reached one. Distance is level and taken to the lane
  // point, not to the waypoint itself.
  if (!target || to.magnitude() < reach_distance) {
    ++current_;
    if (current_ >= count && loop) current_ = 0;
    return;
  }
  const Vec3 local = t.inverse_transform_direction(to);
  const float bearing = std::atan2(local.x, local.z) * kRad2Deg;
  const float speed = car->speed();
  const float limit = speed_limit(t.position());
  DriveInputs in;
  // A bearing of 15 degrees with a 30 degree maximum gives 0.5; the floor of 1 avoids dividing by
  // zero.
  in.steer = std::clamp(bearing / std::max(1.0f, car->max_steer_angle), -1.0f, 1.0f);
  // At a limit of 60: full throttle up to 50, half at 55, none from 60, and the brake only above
  // 70, so the two never overlap.
  in.throttle = clamp01((limit - speed) / kSpeedBand);
  in.brake = speed > limit + kSpeedBand ? 0.5f : 0.0f;
  car->set_device_inputs(in);
}

void AIDriver::describe(TypeBuilder<AIDriver>& t) {
  t.field("target_speed", &AIDriver::target_speed)
      .field("corner_speed", &AIDriver::corner_speed)
      .field("lane", &AIDriver::lane)
      .field("reach_distance", &AIDriver::reach_distance)
      .field("loop", &AIDriver::loop)
      .property<int>("waypoint_count", [](const AIDriver& a) { return static_cast<int>(a.waypoints.size()); })
      .property("current_waypoint", &AIDriver::current_waypoint);
}

}  // namespace stv
