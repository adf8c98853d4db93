/*
 * Hands the vehicle controller on the same object to the vehicle manager, then starts its engine;
 * without a controller it logs an error and stops.
 */
#include "core/driver_seat.hpp"

#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"

void DriverSeat::take_seat() {
  stv::VehicleController* vehicle = get_component<stv::VehicleController>();
  if (!vehicle) {
    engine().log().error("DriverSeat \"" + object().path() + "\": no vehicle controller on this object.");
    return;
  }
  engine().service<stv::VehicleManager>().register_player(*vehicle);
  vehicle->start_engine();
}
