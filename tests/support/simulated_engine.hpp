// An engine whose platform services are the simulations, as GameSession puts a game state together.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/sim/simulations.hpp"

namespace test_support {

struct SimulatedEngine : stv::Engine {
  SimulatedEngine() { stv::use_simulations(*this); }
};

}  // namespace test_support
