// A rigid body: moves its object by physics. Its pose stays in step with the object's transform: each
// physics step writes the body's pose into the transform, and a transform moved by code (or a kinematic
// body moved by code) moves the body before the next step, keeping its velocity. It never takes a
// non-finite velocity, force or pose: such an input is refused with an error line, and a body that goes
// non-finite anyway is put back at rest at its last finite pose (see PhysicsWorld).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/vehicle_wheels.hpp"

namespace stv {

class RayQuery;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Constraint bits, combined with |.
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 14,
  kFreezeRotation = 112,
  kFreezeAll = 126,
};

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  // Linear and angular drag, applied every step: v *= 1 / (1 + drag * dt).
  float drag = 0.0f;
  float angular_drag = 0.05f;

  float mass() const { return mass_; }
  // Masses at or below zero are refused with an error line.
  void set_mass(float mass);
  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool on);
  // A kinematic body stops dead and is moved only by code. It is kinematic while its own setting says
  // so or while any freeze hold exists.
  bool is_kinematic() const { return kinematic_ || !freeze_holds_.empty(); }
  // The body's own setting, as its scene gives it; freeze holds do not change it.
  bool kinematic_setting() const { return kinematic_; }
  void set_kinematic(bool on);

  // Freeze holds: each freezer takes its own, named after it, and releases only that one, so one
  // freezer's release never lets go of a body another still holds. Taking a held name again is a no-op.
  void hold_freeze(std::string_view holder);
  void release_freeze(std::string_view holder);
  bool has_freeze_hold(std::string_view holder) const;
  const std::vector<std::string>& freeze_holds() const { return freeze_holds_; }
  int constraints() const { return constraints_; }
  void set_constraints(int bits);
  // The centre of mass in the object's local frame.
  Vec3 center_of_mass() const { return center_of_mass_; }
  void set_center_of_mass(Vec3 local);

  Vec3 velocity() const;
  void set_velocity(Vec3 v);
  // Radians per second, world axes.
  Vec3 angular_velocity() const;
  void set_angular_velocity(Vec3 w);
  // At the centre of mass. Forces and accelerations act during the next step; impulses and velocity
  // changes act at once.
  void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
  void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);

  Vec3 position() const;
  Quat rotation() const;
  // Physics moves: the body goes to the pose before the next step.
  void move_position(Vec3 p);
  void move_rotation(Quat q);
  // Places the body at once, keeping or zeroing its velocities.
  void teleport(Vec3 p, Quat q, bool keep_velocity);

  void sleep();
  void wake_up();
  bool is_sleeping() const;

  // ---- raycast-vehicle wheels (index order = the order added)
  int add_wheel(const WheelSetup& setup);
  int wheel_count() const;
  void set_wheel_drive(int wheel, const WheelDrive& drive);
  void set_wheel_friction(int wheel, float friction_slip);
  // A disabled wheel finds no ground, so it neither carries nor drives the body.
  void set_wheel_enabled(int wheel, bool on);
  // Layers the wheels stand on.
  void set_wheel_layers(int layer_mask);
  WheelContact wheel_contact(int wheel) const;
  // Only whether the wheel touches the ground (no lookups).
  bool wheel_grounded(int wheel) const;
  // A wheel's setup and current drive, read back (defaults for a wheel that does not exist).
  WheelSetup wheel_setup(int wheel) const;
  WheelDrive wheel_drive(int wheel) const;
  // World pose of a wheel's centre (steering included).
  Vec3 wheel_position(int wheel) const;
  // How far a wheel has turned about its axle, in degrees within [0, 360): it rises (wrapping) while the
  // wheel rolls forward, and keeps turning, slowing, in the air.
  float wheel_spin_deg(int wheel) const;

  void on_enable() override;
  void on_disable() override;

  static void describe(TypeBuilder<RigidBody>& t);

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  friend class RayQuery;
  struct Native;
  std::unique_ptr<Native> native_;
  void apply_mass();
  // False, with an error line naming the body, for a value with an infinite or NaN part.
  bool accepts(const char* what, Vec3 value) const;
  bool accepts(const char* what, Quat value) const;
  // Files the body under its kind (dynamic or kinematic) after the effective kind changed.
  void refile(bool was_kinematic);
  PhysicsWorld* world() const;

  float mass_ = 1.0f;
  bool use_gravity_ = true;
  bool kinematic_ = false;
  std::vector<std::string> freeze_holds_;
  int constraints_ = kFreezeNone;
  Vec3 center_of_mass_;
};

}  // namespace stv
