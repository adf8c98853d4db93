// Registers the physics layer's component types with the type registry.
#pragma once

namespace stv {

void register_physics_types();

}  // namespace stv
