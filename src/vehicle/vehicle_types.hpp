// Registers the component types of the player's vehicles with the type registry.
#pragma once

void register_vehicle_types();
