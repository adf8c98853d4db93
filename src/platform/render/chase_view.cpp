#include "platform/render/chase_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "platform/vehicles/vehicle_controller.hpp"

namespace stv {

namespace {

// A frame gap longer than this (a load, a stall) starts the boom anew in place.
constexpr double kLongestStep = 0.5;

// One step of a critically damped spring pulling `x` (moving at `v`) towards 0 at `rate` per second.
void spring(float& x, float& v, float rate, float dt) {
  const float e = std::exp(-rate * dt);
  const float k = v + rate * x;
  x = (x + k * dt) * e;
  v = (v - rate * k * dt) * e;
}

float wrap_degrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

// The heading of the vehicle's nose over the ground, or nothing while it points straight up or down.
bool heading_of(const Transform& t, float& yaw) {
  const Vec3 f = t.forward();
  if (f.x * f.x + f.z * f.z < 1e-4f) return false;
  yaw = std::atan2(f.x, f.z) * 180.0f / kPi;
  return true;
}

}  // namespace

void ChaseView::apply(const Engine& engine, const Camera* camera, const ChaseLook& look, View3& view) {
  const ChaseCamera* chase = camera ? camera->object().get_component<ChaseCamera>() : nullptr;
  const VehicleController* vehicle =
      chase && chase->enabled() && chase->camera_mode == ChaseCamera::kThirdPerson ? chase->followed()
                                                                                   : nullptr;
  if (!vehicle) {
    placed_ = false;
    return;
  }
  const Transform& car = vehicle->transform();
  const double now = engine.time().time;
  const bool same = placed_ && followed_.get() == &vehicle->object() && scene_ == engine.active_scene_id() &&
                    now >= time_ && now - time_ <= kLongestStep;
  const float dt = same ? static_cast<float>(now - time_) : 0;
  const float distance = std::max(chase->TPSDistance, 0.0f);

  float yaw = yaw_;
  heading_of(car, yaw);
  const float height = car.position().y;
  if (!same) {
    placed_ = true;
    followed_ = vehicle->object();
    scene_ = engine.active_scene_id();
    yaw_ = yaw;
    yaw_speed_ = 0;
    height_ = height;
    height_speed_ = 0;
    boom_ = distance;
    widen_ = 0;
  } else {
    float off = wrap_degrees(yaw_ - yaw);
    spring(off, yaw_speed_, look.turn_rate, dt);
    yaw_ = wrap_degrees(yaw + off);
    float lag = height_ - height;
    spring(lag, height_speed_, look.rise_rate, dt);
    height_ = height + std::clamp(lag, -look.most_lag, look.most_lag);
  }
  time_ = now;

  // The boom: from above the vehicle, back along the swung heading, as far as the camera's distance.
  const Vec3 pivot{car.position().x, height_ + chase->TPSHeight, car.position().z};
  const Vec3 back = Quat::euler(0, yaw_, 0) * Vec3::back();
  float free = distance;
  if (const PhysicsWorld* physics = engine.find_service<PhysicsWorld>(); physics && distance > 0) {
    RaycastHit hit;
    if (physics->raycast_as_stepped(pivot, back, hit, distance + look.clearance, kDefaultRaycastLayers,
                                    QueryTriggers::Ignore, &vehicle->object()))
      free = std::max(hit.distance - look.clearance, 0.0f);
  }
  reach_ = std::min(free, distance);
  // In at once before a wall; out again gently once it is passed.
  if (reach_ < boom_ || !same)
    boom_ = reach_;
  else
    boom_ = reach_ - (reach_ - boom_) * std::exp(-look.return_rate * dt);

  const float speed = vehicle->speed();
  const float widen =
      look.widen_speed > 0 ? look.widen * std::clamp(speed / look.widen_speed, 0.0f, 1.0f) : 0.0f;
  widen_ = same ? widen + (widen_ - widen) * std::exp(-3.0f * dt) : widen;

  view.position = pivot + back * boom_;
  view.rotation = Quat::euler(chase->TPSPitch, yaw_, 0);
  view.field_of_view += widen_;
}

}  // namespace stv
