// Raycast-vehicle wheels on a rigid body: each wheel is a suspension ray from a connection point on the
// body, with tyre friction, drive, brake and steering. The vehicle package builds its wheels from these.
#pragma once

#include "platform/engine/handle.hpp"
#include "platform/engine/math.hpp"

namespace stv {

class Collider;

struct WheelSetup {
  Vec3 connection;  // in the body object's local frame (not scaled)
  float radius = 0.35f;
  float rest_length = 0.3f;  // suspension length at rest
  float max_travel = 0.25f;  // how far the suspension moves from rest, each way
  float stiffness = 40.0f;   // spring force per unit compression and unit of body mass
  float damping_compression = 3.0f;
  float damping_relaxation = 4.0f;
  float friction_slip = 2.0f;   // tyre grip
  float roll_influence = 0.1f;  // share of side forces that rolls the body (0 keeps it flat)
  float max_suspension_force = 60000.0f;
  bool front = false;
};

// Drive on one wheel, applied from the next physics step on.
struct WheelDrive {
  float engine_force = 0;  // newtons along the wheel's heading
  float brake = 0;         // largest braking impulse per step
  float steering_deg = 0;  // positive turns right
};

struct WheelContact {
  bool grounded = false;
  Vec3 point;
  Vec3 normal;
  float suspension_length = 0;
  float skid = 1;  // 1 while the tyre grips, lower while it slides
  Ref<Collider> ground;
};

}  // namespace stv
