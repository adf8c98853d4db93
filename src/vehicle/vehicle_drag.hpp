// The one way game code sets a vehicle's drag (a finish's brake, full damage, a dry tank, a refill).
#pragma once

namespace stv {
class VehicleController;
}

// Sets the vehicle's linear drag, also as the drag its ground probe restores on every grounded step
// (otherwise the braked, heavy or crawling vehicle would be back to normal one step later).
void set_vehicle_drag(stv::VehicleController* vehicle, float drag);
