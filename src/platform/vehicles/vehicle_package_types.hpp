// Registers the vehicle package's component types with the type registry.
#pragma once

namespace stv {

void register_vehicle_package_types();

}  // namespace stv
