// The driving commands: the inputs of the active player vehicle, which hold until changed, and the
// closed-loop driver that takes it to a place by the pad's inputs.
#include <cmath>
#include <cstdio>

#include "platform/input/input.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "scenario/executor.hpp"
#include "scenario/names.hpp"
#include "scenario/route_driver.hpp"
#include "scenario/script_failure.hpp"
#include "scenario/script_lexer.hpp"

namespace scenario {

namespace {

// Where the vehicle is on its way, for a line that says why the drive ended short.
std::string whereabouts(const stv::VehicleController& car, const RouteDriver& driver) {
  const stv::Vec3 p = car.transform().position();
  char text[160];
  std::snprintf(text, sizeof text, "at (%.1f, %.1f, %.1f) on %s, %.1f m left, at %.0f km/h", p.x, p.y, p.z,
                driver.piece().c_str(), driver.distance_left(), car.speed());
  return text;
}

// The pad's axes back at rest however the drive ends.
struct PadRelease {
  stv::Input& input;
  ~PadRelease() { set_pad(input, {}); }
};

}  // namespace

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

void Executor::exec(const DriveTo& c) {
  const stv::Ref<stv::VehicleController> car = engine().service<stv::VehicleManager>().active_player();
  if (!car) cannot_run("drive-to: there is no active player vehicle");
  const stv::SceneObject& target = resolve_object(engine(), c.object);
  const std::string name = "drive-to " + target.path();
  // Over open ground the way is the straight line.
  const std::string piece = "the open ground";
  RouteDriver driver({{car->transform().position(), piece}, {target.transform().position(), piece}},
                     static_cast<float>(c.within), vehicle_shape(*car));
  stv::Input& input = engine().service<stv::Input>();
  PadRelease release{input};
  const double dt = session_.frame_time();
  float game_step = 0;
  for (double elapsed = 0;; elapsed += dt) {
    if (!car) check_failed(name + ": the vehicle it drove is gone");
    set_pad(input, driver.step(vehicle_state(*car), game_step));
    if (driver.state() == RouteDriver::State::Arrived) return;
    if (driver.state() == RouteDriver::State::Stuck)
      check_failed(name + ": stuck " + whereabouts(*car, driver) +
                   " (held up, and backing off did not help)");
    if (elapsed + 1e-9 >= c.max_seconds)
      check_failed(name + ": not there within " + format_seconds(c.max_seconds) + ": " +
                   whereabouts(*car, driver));
    const double before = engine().time().time;
    frame();
    game_step = static_cast<float>(engine().time().time - before);
  }
}

}  // namespace scenario
