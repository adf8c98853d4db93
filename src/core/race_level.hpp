// The AI opponents of one race level; they start driving when the race is released.
#pragma once

#include <vector>

#include "platform/engine/handle.hpp"

namespace stv {
class VehicleController;
}

struct RaceLevel {
  std::vector<stv::Ref<stv::VehicleController>> RaceAi;
};
