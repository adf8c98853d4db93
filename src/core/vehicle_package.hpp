// What the Gameplay controller does through the vehicle package. The player-vehicle functions act on
// the package's active player vehicle and do nothing while no vehicle is being driven.
#pragma once

#include "platform/engine/handle.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/vehicles/behavior_presets.hpp"

namespace stv {
class FreezeHold;
class VehicleController;
}  // namespace stv

// The object of the active player vehicle, or null.
stv::SceneObject* player_vehicle_object();
// Moves it to `to`'s world position and rotation, at rest.
void transport_player_vehicle(const stv::Transform& to);
// Freezes the active player vehicle under `hold` (a frozen body is kinematic: it stops dead and only
// code moves it); `hold.release()` lets go of that hold only. Without a vehicle the hold stays empty.
void freeze_player_vehicle(stv::FreezeHold& hold);

// The package's driving-behaviour preset and mobile controller type (0 touch buttons, 1 steering
// wheel, 2 tilt) for whichever vehicle the player drives.
void set_driving_behaviour(stv::Behavior preset);
void set_mobile_controller(int id);

// Lets a vehicle's driver (the player or an AI) drive it; an empty reference is skipped.
void set_can_control(const stv::Ref<stv::VehicleController>& vehicle, bool on);
