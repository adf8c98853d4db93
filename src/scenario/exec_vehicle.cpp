// The driving commands: the inputs of the active player vehicle, which hold until changed, and the
// closed-loop driver that takes it to a place by the pad's inputs.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "core/world_bounds.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "scenario/executor.hpp"
#include "scenario/names.hpp"
#include "scenario/route_driver.hpp"
#include "scenario/route_plan.hpp"
#include "scenario/script_failure.hpp"
#include "scenario/script_lexer.hpp"

namespace scenario {

namespace {

// How far above a target the probe for something solid over it starts, and how far above the target's
// own height a surface must lie to count as over it, in metres.
constexpr float kSolidProbe = 100;
constexpr float kHeadroom = 1.5f;

// Where the vehicle is on its way, for a line that says why the drive ended short.
std::string whereabouts(const stv::VehicleController& car, const RouteDriver& driver) {
  char text[128];
  std::snprintf(text, sizeof text, " on %s, %.1f m left, at %.0f km/h", driver.piece().c_str(),
                driver.distance_left(), car.speed());
  return "at " + place(car.transform().position()) + text;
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
  if (c.if_possible && !engine().service<stv::VehicleManager>().active_player()) return deliver_frame();
  const std::optional<std::string> failed = drive_to(c);
  if (!failed) return;
  if (!c.if_possible) check_failed(*failed);
  out_ << *failed << "\n";
}

std::optional<std::string> Executor::drive_to(const DriveTo& c) {
  const stv::Ref<stv::VehicleController> car = engine().service<stv::VehicleManager>().active_player();
  if (!car) cannot_run("drive-to: there is no active player vehicle");
  const stv::SceneObject& target = resolve_object(engine(), c.object);
  const std::string name = "drive-to " + target.path();
  const stv::Vec3 to = target.transform().position();
  // Something solid over the target's place (a wall, a building) leaves no room for a vehicle there; a
  // body that moves (a vehicle, the character) does not count.
  stv::RaycastHit hit;
  if (engine().service<stv::PhysicsWorld>().raycast(to + stv::Vec3{0, kSolidProbe, 0}, {0, -1, 0}, hit,
                                                    2 * kSolidProbe, stv::kDefaultRaycastLayers,
                                                    stv::QueryTriggers::Ignore, &car->object()) &&
      !hit.rigidbody && hit.point.y > to.y + kHeadroom && hit.object)
    return name + ": unreachable: the target at " + place(to) + " lies inside " + hit.object->path() +
           ", which is solid";
  // The roads of the world being played are those its edge keeps.
  const std::vector<WorldBounds*> bounds = engine().find_objects_of_type<WorldBounds>();
  const WorldBounds* world = bounds.empty() ? nullptr : bounds.front();
  if (world && !world->inside(to))
    return name + ": unreachable: the target at " + place(to) + " lies outside the world";
  RoutePlan plan = plan_route(world ? &world->roads : nullptr, car->transform().position(), to);
  if (!plan.unreachable.empty()) return name + ": unreachable: " + plan.unreachable;
  RouteDriver driver(std::move(plan.points), static_cast<float>(c.within), vehicle_shape(*car), c.through);
  stv::Input& input = engine().service<stv::Input>();
  PadRelease release{input};
  const double dt = session_.frame_time();
  float game_step = 0;
  for (double elapsed = 0;; elapsed += dt) {
    if (!car) return name + ": the vehicle it drove is gone";
    set_pad(input, driver.step(vehicle_state(*car), game_step));
    if (driver.state() == RouteDriver::State::Arrived) return std::nullopt;
    if (driver.state() == RouteDriver::State::Stuck)
      return name + ": stuck " + whereabouts(*car, driver) + " (held up, and backing off did not help)";
    if (elapsed + 1e-9 >= c.max_seconds)
      return name + ": not there within " + format_seconds(c.max_seconds) + ": " + whereabouts(*car, driver);
    const double before = engine().time().time;
    frame();
    game_step = static_cast<float>(engine().time().time - before);
  }
}

}  // namespace scenario
