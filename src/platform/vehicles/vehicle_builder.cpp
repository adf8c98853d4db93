/*
 * Assembles a vehicle from a blueprint as a root object with child objects for aerodynamics,
 * wheels and axles, and works out how it stands at rest. The wheels are made before the axles,
 * which refer to them. The two rest functions are arithmetic on the blueprint alone, so a position
 * can be chosen before anything is built.
 */
#include "platform/vehicles/vehicle_builder.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/aero_dynamics.hpp"
#include "platform/vehicles/axle.hpp"
#include "platform/vehicles/collision_particles.hpp"
#include "platform/vehicles/fuel_tank.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/wheel.hpp"

namespace stv {

SceneObject& build_vehicle(Engine& engine, const VehicleBlueprint& bp, SceneObject* parent) {
  // Paired with end_build below: a return added between them would leave the build open.
  engine.begin_build();
  SceneObject& root = engine.create_object(bp.name, parent);
  root.set_tag(bp.tag);
  root.transform().set_position_and_rotation(bp.position, bp.rotation);
  auto& body = root.add_component<RigidBody>();
  body.set_mass(bp.mass);
  body.drag = bp.drag;
  body.set_center_of_mass(bp.center_of_mass);
  auto& chassis = root.add_component<BoxCollider>();
  chassis.set_center(bp.chassis_center);
  chassis.set_size(bp.chassis_size);
  root.add_component<VehicleController>();
  root.add_component<FuelTank>();
  root.add_component<CollisionParticles>();
  engine.create_object("Aerodynamics", &root).add_component<AeroDynamics>();

  // Places a wheel in the root's space, x to the right and z forward, with the suspension values
  // all four share.
  auto wheel = [&](const char* name, float x, float z) -> Wheel& {
    SceneObject& o = engine.create_object(name, &root);
    o.transform().set_local_position({x, bp.wheel_height, z});
    Wheel& w = o.add_component<Wheel>();
    w.radius = bp.wheel_radius;
    w.rest_length = bp.suspension_rest;
    w.suspension_distance = bp.suspension_travel;
    w.spring = bp.spring;
    return w;
  };
  // The defaults put the wheels at x = ±0.8 and z = ±1.35.
  const float half_track = bp.track / 2, half_base = bp.wheelbase / 2;
  Wheel& fl = wheel("WheelFL", -half_track, half_base);
  Wheel& fr = wheel("WheelFR", half_track, half_base);
  Wheel& rl = wheel("WheelRL", -half_track, -half_base);
  Wheel& rr = wheel("WheelRR", half_track, -half_base);
  Axle& front = engine.create_object("FrontAxle", &root).add_component<Axle>();
  front.left_wheel = fl;
  front.right_wheel = fr;
  front.steer = true;
  Axle& rear = engine.create_object("RearAxle", &root).add_component<Axle>();
  rear.left_wheel = rl;
  rear.right_wheel = rr;
  // Flags not set here keep the Axle defaults, so both axles brake and the front one is not
  // driven.
  rear.power = true;
  rear.handbrake = true;
  engine.end_build();
  return root;
}

// Expects gravity as a positive magnitude; a negative one would make the sag negative and raise
// the result.
float rest_origin_height(const VehicleBlueprint& bp, float gravity) {
  // Each spring pushes with spring x compression x body mass, so four carry the weight at g / (4 spring),
  // and the suspension bottoms out at its travel.
  const float sag = std::min(gravity / (4 * bp.spring), bp.suspension_travel);
  // With the defaults and gravity 9.81 the sag is 9.81 / 160 = 0.061, so the origin stands at 0.3
  // - 0.061 + 0.35 - 0.3 = 0.289.
  return bp.suspension_rest - sag + bp.wheel_radius - bp.wheel_height;
}

// The box is centred on chassis_center, hence half its height: 0.289 + 0.6 - 0.4 = 0.489 with the
// defaults.
float rest_clearance(const VehicleBlueprint& bp, float gravity) {
  return rest_origin_height(bp, gravity) + bp.chassis_center.y - bp.chassis_size.y / 2;
}

}  // namespace stv
