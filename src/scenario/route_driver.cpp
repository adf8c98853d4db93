#include "scenario/route_driver.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/input.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/wheel.hpp"

namespace scenario {

namespace {

constexpr float kKmh = 3.6f;        // km/h per m/s
constexpr float kCruise = 55;       // km/h on a clear way: fast enough to cross town, slow enough for any car
constexpr float kCreep = 6;         // km/h at the least while short of the target
constexpr float kTurning = 12;      // km/h while the vehicle points well away from the way
constexpr float kCorner = 18;       // km/h through a right-angled bend
constexpr float kDeceleration = 3;  // m/s^2 planned for: well within what the brakes give on any car
constexpr float kPedalGain = 1 / 8.f;  // pedal per km/h of speed error
constexpr float kResting = 1;          // km/h under which the vehicle counts as at rest
constexpr float kSearchAhead = 30;     // metres along the route in which the vehicle's place is looked for
// Turning round: pointing farther than kTurnRound degrees from the way below kTurningSpeed km/h, the vehicle
// backs round on the opposite lock until it points within kTurnedRound degrees (or for kMaxBackRound
// seconds), as a driver turns in a road too narrow for a full circle.
constexpr float kTurnRound = 110;
constexpr float kTurnedRound = 50;
constexpr float kTurningSpeed = 15;
constexpr float kMaxBackRound = 3;
constexpr float kReverseTakes = 1.2f;  // seconds in which a vehicle asked to reverse leaves rest
// The progress watch.
constexpr float kProgress = 1;      // metres the distance left must shrink by to count
constexpr float kNoProgress = 12;   // seconds without that before backing off
constexpr float kBlocked = 2;       // seconds at rest with the throttle asked for before backing off
constexpr float kBackOff = 1.5f;    // seconds of reversing
constexpr int kTries = 3;           // backings off without real progress before giving up
constexpr float kRealProgress = 5;  // metres of progress that make the tries start again

}  // namespace

RouteDriver::RouteDriver(std::vector<RoutePoint> route, float within, VehicleShape shape, bool through)
    : route_(std::move(route)), within_(within), through_(through), shape_(shape) {
  if (route_.empty()) route_.push_back({});
  if (route_.size() == 1) route_.insert(route_.begin(), route_.front());
  starts_.push_back(0);
  for (size_t i = 1; i < route_.size(); ++i)
    starts_.push_back(starts_.back() + stv::flat_distance(route_[i - 1].position, route_[i].position));
  left_ = best_left_ = recovery_best_ = starts_.back();
}

void RouteDriver::locate(stv::Vec3 at) {
  float best = 1e30f;
  for (size_t i = leg_; i + 1 < route_.size() && starts_[i] <= along_ + kSearchAhead; ++i) {
    const stv::Vec3 a = route_[i].position, b = route_[i + 1].position;
    const float length = starts_[i + 1] - starts_[i];
    float t = 0;
    if (length > 1e-4f)
      t = std::clamp(((at.x - a.x) * (b.x - a.x) + (at.z - a.z) * (b.z - a.z)) / (length * length), 0.0f,
                     1.0f);
    const stv::Vec3 p = a + (b - a) * t;
    const float d = stv::flat_distance(at, p);
    if (d < best) best = d, leg_ = i, along_ = starts_[i] + t * length;
  }
  // Off the end of the route (overshot, or beside the last leg) the target itself is what is left.
  left_ = std::max(starts_.back() - along_, stv::flat_distance(at, target()));
}

stv::Vec3 RouteDriver::point_at(float along) const {
  for (size_t i = leg_; i + 1 < route_.size(); ++i) {
    const float length = starts_[i + 1] - starts_[i];
    if (along <= starts_[i + 1] && length > 1e-4f)
      return route_[i].position +
             (route_[i + 1].position - route_[i].position) * ((along - starts_[i]) / length);
  }
  return target();
}

float RouteDriver::corner_speed_limit() const {
  float limit = kCruise;
  for (size_t i = leg_ + 1; i + 1 < route_.size(); ++i) {
    const float ahead = starts_[i] - along_;
    if (ahead > 150) break;
    const stv::Vec3 in = route_[i].position - route_[i - 1].position;
    const stv::Vec3 out = route_[i + 1].position - route_[i].position;
    const float turn =
        std::abs(std::atan2(in.x * out.z - in.z * out.x, in.x * out.x + in.z * out.z)) * stv::kRad2Deg;
    const float at_corner = std::max(kCorner, kCruise * (1 - turn / 110));
    // The speed from which the planned braking still makes the bend.
    const float now =
        std::sqrt(std::pow(at_corner / kKmh, 2.0f) + 2 * kDeceleration * std::max(0.0f, ahead)) * kKmh;
    limit = std::min(limit, now);
  }
  return limit;
}

PadInputs RouteDriver::step(const VehicleState& v, float dt) {
  if (state_ != State::Driving) return {};
  locate(v.position);
  const float to_target = stv::flat_distance(v.position, target());
  if (to_target <= within_ && (through_ || std::abs(v.speed) < kResting)) {
    state_ = State::Arrived;
    return {};
  }

  // Pure pursuit: the arc through a point a little way ahead on the route, farther the faster.
  const float lookahead = std::clamp(4 + std::abs(v.speed) / kKmh * 0.6f, 5.0f, 20.0f);
  const stv::Vec3 aim = to_target < lookahead ? target() : point_at(along_ + lookahead);
  stv::Vec3 f = v.forward;
  f.y = 0;
  const float f_length = std::max(1e-4f, std::hypot(f.x, f.z));
  f = f / f_length;
  const stv::Vec3 d = aim - v.position;
  const float right = f.z * d.x - f.x * d.z, ahead = f.x * d.x + f.z * d.z;
  const float bearing = std::atan2(right, ahead) * stv::kRad2Deg;  // degrees, to the right positive
  float steer = right >= 0 ? 1.0f : -1.0f;                         // full lock towards a point behind
  if (ahead > 0) {
    const float curvature = 2 * right / std::max(1e-4f, right * right + ahead * ahead);
    const float angle = std::atan(curvature * shape_.wheelbase) * stv::kRad2Deg;
    steer = std::clamp(angle / std::max(1.0f, shape_.max_steer_angle), -1.0f, 1.0f);
  }

  // The speed: slower pointing away from the way, into bends, and towards the end, to rest within reach.
  float wanted = kTurning + (kCruise - kTurning) * stv::clamp01(1 - std::abs(bearing) / 75);
  wanted = std::min(wanted, corner_speed_limit());
  const float stopping = std::max(0.0f, left_ - within_ * 0.5f);
  if (!through_) wanted = std::min(wanted, std::sqrt(2 * kDeceleration * stopping) * kKmh);
  wanted = to_target > within_ ? std::max(wanted, kCreep) : 0.0f;
  float pedals = std::clamp((wanted - v.speed) * kPedalGain, -1.0f, 1.0f);
  // Below walking pace the brake pedal would reverse: let the vehicle roll to rest instead.
  if (pedals < 0 && v.speed < 2) pedals = 0;

  if (!v.controllable || dt <= 0) {
    blocked_ = 0;
    return {steer, pedals};
  }
  if (manoeuvre_) {
    Manoeuvre& m = *manoeuvre_;
    m.ran += dt;
    // Asked to reverse, the vehicle stays at rest: it does not reverse here; turn forward from now on.
    const bool no_reverse = m.pedals < 0 && m.ran > kReverseTakes && std::abs(v.speed) < kResting;
    if (no_reverse) reverses_ = false;
    if (no_reverse || m.ran >= m.seconds || (m.until_lined_up && std::abs(bearing) < kTurnedRound))
      manoeuvre_.reset();
    else
      return {m.steer, m.pedals};
  }
  const float away = bearing > 0 ? -1.0f : 1.0f;  // the lock that swings the nose towards the way in reverse
  if (reverses_ && std::abs(bearing) > kTurnRound && std::abs(v.speed) < kTurningSpeed) {
    manoeuvre_ = Manoeuvre{kMaxBackRound, away, -1, true};
    blocked_ = 0;
    return {away, -1};
  }
  if (left_ < best_left_ - kProgress) {
    best_left_ = left_;
    since_progress_ = 0;
  } else {
    since_progress_ += dt;
  }
  if (recoveries_ > 0 && best_left_ < recovery_best_ - kRealProgress) recoveries_ = 0;
  blocked_ = pedals > 0.3f && std::abs(v.speed) < 2 ? blocked_ + dt : 0;
  if (blocked_ > kBlocked || since_progress_ > kNoProgress) {
    if (recoveries_ >= kTries) {
      state_ = State::Stuck;
      return {};
    }
    if (recoveries_++ == 0) recovery_best_ = best_left_;
    // Back off turning the other way, so that the nose swings towards the way on; a vehicle that does
    // not reverse here pulls away on the other lock instead.
    manoeuvre_ = reverses_ ? Manoeuvre{kBackOff, away, -1, false} : Manoeuvre{kBackOff, -steer, 1, false};
    blocked_ = since_progress_ = 0;
    return {manoeuvre_->steer, manoeuvre_->pedals};
  }
  return {steer, pedals};
}

VehicleState vehicle_state(const stv::VehicleController& vehicle) {
  // A body the game holds still (a countdown, a parking spot's stop) cannot be driven either.
  const stv::RigidBody* body = vehicle.rigid_body();
  return {vehicle.transform().position(), vehicle.transform().forward(), vehicle.forward_speed(),
          vehicle.can_control && !(body && body->is_kinematic())};
}

VehicleShape vehicle_shape(const stv::VehicleController& vehicle) {
  VehicleShape shape;
  shape.max_steer_angle = vehicle.max_steer_angle;
  float front = -1e30f, rear = 1e30f;
  for (const stv::Ref<stv::Wheel>& w : vehicle.wheels()) {
    if (!w) continue;
    const float along =
        dot(w->transform().position() - vehicle.transform().position(), vehicle.transform().forward());
    front = std::max(front, along);
    rear = std::min(rear, along);
  }
  if (front - rear > 0.5f) shape.wheelbase = front - rear;
  return shape;
}

void set_pad(stv::Input& input, PadInputs pad) {
  input.set_axis("Horizontal", pad.steer);
  input.set_axis("Vertical", pad.pedals);
}

}  // namespace scenario
