#include "platform/sim/simulations.hpp"

#include "platform/engine/engine.hpp"
#include "platform/sim/clock.hpp"
#include "platform/sim/device.hpp"
#include "platform/sim/network.hpp"

namespace stv {

void use_simulations(Engine& engine) {
  engine.provide<Clock, SimulatedClock>();
  engine.provide<Network, SimulatedNetwork>();
  engine.provide<Device, SimulatedDevice>();
}

}  // namespace stv
