// The closed-loop driver behind `drive-to`: it follows a route of points over the ground (pure-pursuit
// steering towards a point ahead on the route, a speed chosen by the bends ahead and the distance left,
// braking to rest at the end) and answers each frame with what a pad's stick and pedals would do. It reads
// only the vehicle's pose and speed, so it keeps working whatever the handling; the caller feeds its answer
// to the game as a player's inputs. Held up (no progress for a while, even after backing off and trying
// again), it gives up and says so.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.hpp"

namespace stv {
class Input;
class VehicleController;
}  // namespace stv

namespace scenario {

// A point of a route, with the road piece the leg that ends at it runs along (for the reports).
struct RoutePoint {
  stv::Vec3 position;
  std::string piece;
};

// What the driver reads of its vehicle each frame.
struct VehicleState {
  stv::Vec3 position;
  stv::Vec3 forward;         // the heading
  float speed = 0;           // km/h along the heading, negative when rolling backwards
  bool controllable = true;  // false: the game holds it still (a countdown); such time counts for nothing
};

// What the steering needs of the vehicle.
struct VehicleShape {
  float wheelbase = 2.6f;      // metres between the front and rear axles
  float max_steer_angle = 35;  // degrees of the front wheels at full lock
};

// A pad's stick and pedals: steer -1 (left) .. 1 (right); pedals 1 full throttle .. -1 full brake (which
// reverses from rest, as the pedal does for a player).
struct PadInputs {
  float steer = 0;
  float pedals = 0;
};

class RouteDriver {
 public:
  enum class State { Driving, Arrived, Stuck };

  // `route` ends at the target; the drive is over once the vehicle rests within `within` metres of it, or,
  // passing `through`, once it comes that near at whatever speed (a point on the way).
  RouteDriver(std::vector<RoutePoint> route, float within, VehicleShape shape = {}, bool through = false);

  // One frame: `dt` is the game time since the last step.
  PadInputs step(const VehicleState& vehicle, float dt);

  State state() const { return state_; }
  // Metres left along the route from the vehicle's place on it.
  float distance_left() const { return left_; }
  // The road piece the vehicle is on (the leg it follows).
  const std::string& piece() const { return route_[leg_ + 1].piece; }
  stv::Vec3 target() const { return route_.back().position; }

 private:
  // Where the vehicle lies along the route: the leg and the distance from the route's start.
  void locate(stv::Vec3 at);
  stv::Vec3 point_at(float along) const;
  float corner_speed_limit() const;  // km/h, for the bends ahead

  std::vector<RoutePoint> route_;
  std::vector<float> starts_;  // distance along the route at which each point lies
  float within_;
  bool through_;
  VehicleShape shape_;
  State state_ = State::Driving;
  size_t leg_ = 0;
  float along_ = 0, left_ = 0;
  // Progress watch: the least distance left so far, the time since it last shrank, the time held at rest
  // with the throttle asked for, and the tries at backing off since the last real progress.
  float best_left_ = 0, since_progress_ = 0, blocked_ = 0, recovery_best_ = 0;
  int recoveries_ = 0;
  // A few seconds of fixed inputs: backing off when held up, backing round to point along the way.
  struct Manoeuvre {
    float seconds;
    float steer, pedals;
    bool until_lined_up;  // over once the vehicle points along the way
    float ran = 0;
  };
  std::optional<Manoeuvre> manoeuvre_;
  bool reverses_ = true;  // false once a reverse left the vehicle at rest
};

// The vehicle as the driver reads it, and its steering geometry from its wheels.
VehicleState vehicle_state(const stv::VehicleController& vehicle);
VehicleShape vehicle_shape(const stv::VehicleController& vehicle);

// The inputs as a pad gives them: the "Horizontal" and "Vertical" axes.
void set_pad(stv::Input& input, PadInputs pad);

}  // namespace scenario
