/*
 * Copies a vehicle's content numbers into a blueprint tagged "Player", the tag that the prompt and
 * pickup triggers test.
 */
#include "scenes/vehicle_blueprint.hpp"

stv::VehicleBlueprint player_blueprint(const GameplayVehicle& v) {
  stv::VehicleBlueprint bp;
  bp.tag = "Player";
  bp.mass = v.mass;
  bp.chassis_size = v.size;
  bp.chassis_center = {0, v.chassisHeight, 0};
  bp.wheel_radius = v.wheelRadius;
  bp.suspension_rest = v.suspensionRest;
  return bp;
}
