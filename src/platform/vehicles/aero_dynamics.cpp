#include "platform/vehicles/aero_dynamics.hpp"

#include "platform/engine/engine.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_hooks.hpp"
#include "platform/vehicles/wheel.hpp"

namespace stv {

namespace {
constexpr float kResetSpeed = 5.0f;  // km/h
constexpr float kResetLift = 1.0f;   // units raised when set upright
}  // namespace

RigidBody* AeroDynamics::rigid_body() const {
  VehicleController* c = controller();
  return c ? c->rigid_body() : nullptr;
}

float AeroDynamics::roll() const {
  VehicleController* c = controller();
  return (c ? c->transform() : transform()).euler_angles().z;
}

bool AeroDynamics::upside_down() const {
  const float r = roll();
  return r > 60 && r < 300;
}

void AeroDynamics::start() {
  find_player_stats();
  if (Wheels.empty())
    if (VehicleController* c = controller()) {
      c->setup_wheels();  // its own start may come later in this frame
      Wheels = c->wheels();
    }
}

void AeroDynamics::fixed_update() {
  VehicleController* c = controller();
  RigidBody* b = c ? c->rigid_body() : nullptr;
  if (b && !b->is_kinematic()) {
    const Vec3 v = b->velocity();
    // Only wheels on the ground can be pressed onto it; in the air the pull would feed on the speed it
    // adds and run away.
    if (downforce > 0 && any_wheel_grounded())
      b->add_force(c->transform().up() * (-downforce * v.sqr_magnitude()));
    // The speed first: it is cheaper than the roll, and a moving vehicle needs no reset.
    if (auto_reset && c->speed() < kResetSpeed && upside_down()) {
      upside_down_time_ += engine().time().delta_time;
      if (upside_down_time_ >= reset_time) set_upright();
    } else {
      upside_down_time_ = 0;
    }
  }
  if (const auto& hook = hooks().aero_step) hook(*this);
}

bool AeroDynamics::any_wheel_grounded() const {
  for (const Ref<Wheel>& w : Wheels)
    if (const Wheel* wheel = w.get(); wheel && wheel->grounded()) return true;
  return false;
}

void AeroDynamics::set_upright() {
  upside_down_time_ = 0;
  VehicleController* c = controller();
  RigidBody* b = c ? c->rigid_body() : nullptr;
  if (!b) return;
  const Transform& t = c->transform();
  b->teleport(t.position() + Vec3{0, kResetLift, 0}, Quat::euler(0, t.euler_angles().y, 0), false);
}

void AeroDynamics::describe(TypeBuilder<AeroDynamics>& t) {
  t.field("isGrounded", &AeroDynamics::isGrounded)
      .field("Inair", &AeroDynamics::Inair)
      .field("GroundHit", &AeroDynamics::GroundHit)
      .field("temp", &AeroDynamics::temp)
      .field("CameraShake", &AeroDynamics::CameraShake)
      .field("downforce", &AeroDynamics::downforce)
      .field("auto_reset", &AeroDynamics::auto_reset)
      .field("reset_time", &AeroDynamics::reset_time)
      .property<int>("wheel_count", [](const AeroDynamics& a) { return static_cast<int>(a.Wheels.size()); })
      .property("roll", &AeroDynamics::roll)
      .property("upside_down_time", &AeroDynamics::upside_down_time);
}

}  // namespace stv
