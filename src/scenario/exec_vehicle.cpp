// The driving command: the inputs of the active player vehicle, which hold until changed.
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "scenario/executor.hpp"
#include "scenario/script_failure.hpp"

namespace scenario {

void Executor::exec(const Drive& c) {
  stv::VehicleController* player = engine().service<stv::VehicleManager>().active_player();
  if (!player) cannot_run("drive: there is no active player vehicle");
  if (c.throttle) drive_.throttle = *c.throttle;
  if (c.brake) drive_.brake = *c.brake;
  if (c.steer) drive_.steer = *c.steer;
  if (c.handbrake) drive_.handbrake = *c.handbrake;
  if (c.nos) drive_.nos = *c.nos;
  player->drive(drive_);
}

}  // namespace scenario
