// The simulated outside world as the platform's services: what a headless run, the desktop player and
// the tests put a game state together with. A phone build provides its own classes instead.
#pragma once

namespace stv {

class Engine;

// Provides every simulation for its service; each is made on the first ask, as any service is.
void use_simulations(Engine& engine);

}  // namespace stv
