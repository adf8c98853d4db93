// The object of the vehicle package's active player vehicle (@player of scripts), or null.
#pragma once

#include "platform/engine/engine.hpp"

namespace scenario {

stv::SceneObject* player_object(stv::Engine& engine);

}  // namespace scenario
