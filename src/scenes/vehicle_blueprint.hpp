// How a shipped vehicle of vehicles.json is built: the body, wheels and suspension its content gives.
#pragma once

#include "platform/vehicles/vehicle_builder.hpp"
#include "scenes/content.hpp"

stv::VehicleBlueprint player_blueprint(const GameplayVehicle& v);
