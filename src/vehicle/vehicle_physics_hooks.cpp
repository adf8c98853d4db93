/*
 * Plugs the game's functions into the vehicle package's hooks, which then call them with the
 * component concerned. The aerodynamics step and the axle frame follow a flight from take-off to
 * landing, through flags kept on the component and on the GameController. The collision hooks pass
 * on damage and shake the camera.
 */
#include "vehicle/vehicle_physics_hooks.hpp"

#include "core/game_controller.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/aero_dynamics.hpp"
#include "platform/vehicles/axle.hpp"
#include "platform/vehicles/collision_particles.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_hooks.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "platform/vehicles/wheel.hpp"
#include "vehicle/player_stats.hpp"
#include "vehicle/stress_receiver.hpp"

namespace {

constexpr float kUpsideDownCheckSpeed = 5;

// Gives null when the reference is empty or holds another component type, so callers test the
// result.
PlayerStats* stats_of(const stv::VehicleComponent& c) {
  return dynamic_cast<PlayerStats*>(c.playerStats.get());
}

// The air-time state belongs to the player's flight: other vehicles (AI cars in a race, traffic) leave
// it alone, and so does a scene without a controller.
GameController* controller_for(const stv::VehicleController* vehicle) {
  GameController* gc = GameController::instance.get();
  if (!gc || !vehicle) return nullptr;
  return vehicle == stv::Engine::current().service<stv::VehicleManager>().active_player() ? gc : nullptr;
}

void check_upside_down(stv::AeroDynamics& aero) {
  stv::VehicleController* vehicle = aero.vehicle();
  const stv::RigidBody* body = aero.rigid_body();
  GameController* gc = controller_for(vehicle);
  // At a speed of 5 or more, or while the body is kinematic, the flag keeps its last value.
  if (!gc || !body || body->is_kinematic() || vehicle->speed() >= kUpsideDownCheckSpeed) return;
  gc->VehicleUpsideDown = aero.upside_down();
}

void aero_step(stv::AeroDynamics& aero) {
  bool grounded = false;
  // One wheel on the ground is enough to count as grounded.
  for (const stv::Ref<stv::Wheel>& w : aero.Wheels)
    if (w && w->grounded()) grounded = true;
  aero.isGrounded = aero.GroundHit = grounded;
  aero.Inair = !grounded;
  PlayerStats* stats = stats_of(aero);

  if (!grounded) {
    if (stats) {
      stats->ApplyDownForce();
      if (stats->camShake) {
        // temp lets the switch to the cinematic camera happen once per flight, while CameraShake
        // remembers that the landing owes a shake.
        if (!aero.temp) {
          stats->SwitchCamtoCinematic();
          aero.temp = true;
        }
        aero.CameraShake = true;
      }
    }
    if (aero.auto_reset) check_upside_down(aero);
    return;
  }
  if (stats) {
    // Written on every grounded step, not just at landing.
    if (stv::RigidBody* body = stats->Rigidbody1.get()) body->drag = stats->currentDrag;
    // CameraShake is set only in the air and cleared below, so the shake and the return to the
    // chase camera do not repeat while the vehicle rolls on.
    if (StressReceiver* shake = stats->StressReceiver1.get(); shake && aero.CameraShake) {
      shake->InduceStress(kShakeStress);
      stats->SwitchCameratoTPS();
    }
  }
  aero.temp = false;
  aero.CameraShake = false;
}

void axle_frame(stv::Axle& axle, const stv::AxleWheels& w) {
  stv::VehicleController* vehicle = axle.vehicle();
  GameController* gc = controller_for(vehicle);
  if (!gc) return;
  // A frozen vehicle (held behind a start countdown, at a finish) is not flying, wherever its wheels are.
  const stv::RigidBody* body = vehicle->rigid_body();
  const bool frozen = body && body->is_kinematic();
  // Both wheels of the axle must exist, be enabled and be off the ground; a vehicle on its roof
  // has free wheels too, hence the upside-down test.
  const bool airborne = w.left_exists && w.left_enabled && w.right_exists && w.right_enabled &&
                        !w.left_grounded && !w.right_grounded && !gc->VehicleUpsideDown && !frozen;
  if (airborne) {
    // isInAir makes the start and the stop run once per flight; the update runs on each airborne
    // frame, the first included.
    if (!gc->isInAir) {
      gc->StartAirTimeCalculation();
      gc->isInAir = true;
    }
    gc->UpdateAirTime();
  } else if (gc->isInAir) {
    gc->StopAirTimeCalculation();
    gc->isInAir = false;
  }
}

void controller_collision(stv::VehicleController& vehicle, float relative_speed) {
  if (!controller_for(&vehicle)) return;
  const VehicleDamage& damage = vehicle.engine().service<VehicleDamage>();
  // Both callbacks must be filled in before either is called. The limit is exclusive: with a
  // tolerance of 10, a speed of 10 does nothing.
  if (damage.tolerance && damage.got_hit && relative_speed > damage.tolerance()) damage.got_hit();
}

void particles_collision(stv::CollisionParticles& particles, float relative_speed, int) {
  if (relative_speed <= kImpactShakeSpeed) return;
  // There is no active-player test here; a vehicle without PlayerStats or a StressReceiver simply
  // gives no shake.
  if (PlayerStats* stats = stats_of(particles))
    if (StressReceiver* shake = stats->StressReceiver1.get()) shake->InduceStress(kShakeStress);
}

}  // namespace

void install_vehicle_hooks(stv::Engine& engine) {
  stv::VehicleHooks& hooks = engine.service<stv::VehicleHooks>();
  hooks.find_player_stats = [](stv::SceneObject& o) -> stv::Component* {
    return o.get_component<PlayerStats>();
  };
  hooks.aero_step = aero_step;
  hooks.axle_frame = axle_frame;
  hooks.controller_collision = controller_collision;
  hooks.particles_collision = particles_collision;
}
