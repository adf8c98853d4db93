// Builds a drivable vehicle: a body with its chassis box, controller, fuel tank, sparks, aerodynamics,
// four wheels and two axles (front steers, rear drives and takes the handbrake).
#pragma once

#include <string>

#include "platform/engine/math.hpp"

namespace stv {

class Engine;
class SceneObject;

struct VehicleBlueprint {
  std::string name = "Vehicle";
  std::string tag = "Player";
  Vec3 position;
  Quat rotation;
  float mass = 1350.0f;
  float drag = 0.05f;
  Vec3 chassis_center{0, 0.6f, 0};
  Vec3 chassis_size{1.8f, 0.8f, 4.2f};
  Vec3 center_of_mass{0, 0.3f, 0};
  float wheel_height = 0.3f;  // suspension mounts above the object's origin
  float track = 1.6f;         // left to right wheel
  float wheelbase = 2.7f;     // front to rear wheel
  float wheel_radius = 0.35f;
  float suspension_rest = 0.3f;     // suspension length at rest, unloaded
  float suspension_travel = 0.25f;  // how far it compresses from there
  float spring = 40.0f;             // per unit of body mass
};

SceneObject& build_vehicle(Engine& engine, const VehicleBlueprint& blueprint, SceneObject* parent = nullptr);

// On level ground at rest, its weight shared by its four wheels: how high the vehicle's origin stands, and
// how far the chassis box's underside clears the ground (at or below zero it lies on the ground).
float rest_origin_height(const VehicleBlueprint& blueprint, float gravity);
float rest_clearance(const VehicleBlueprint& blueprint, float gravity);

}  // namespace stv
