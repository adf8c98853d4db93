/*
 * Collects a vehicle's axles and wheels once, puts the wheels on its rigid body, and then turns
 * the merged inputs into engine force, brake and steering for the axles' wheels each physics step.
 * The wheel setup has to come first: it stores the body, and without a stored body the physics
 * step, the grip update and the parking brake return at once. A behaviour preset chosen earlier is
 * kept as an index and takes effect when the setup applies the grip. Body velocity is converted to
 * km/h before it meets the speed limits.
 */
#include "platform/vehicles/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/axle.hpp"
#include "platform/vehicles/behavior_presets.hpp"
#include "platform/vehicles/vehicle_hooks.hpp"
#include "platform/vehicles/wheel.hpp"

namespace stv {

namespace {
constexpr float kMsToKmh = 3.6f;
constexpr float kRollingResistance = 0.06f;  // share of the brake force that slows a coasting vehicle
constexpr float kReverseForce = 0.5f;        // share of the engine force when reversing
constexpr float kStandstill = 1.5f;          // km/h either way, below which the brake engages reverse

float clamp11(float v) {
  return v < -1 ? -1 : (v > 1 ? 1 : v);
}
}  // namespace

// The sources are added before clamping, so an idle one changes nothing and opposite steering
// cancels: throttles of 0.7 and 0.6 give 1, steering of -1 and 0.4 gives -0.6.
DriveInputs VehicleController::inputs() const {
  return {clamp01(scripted_.throttle + device_.throttle), clamp01(scripted_.brake + device_.brake),
          clamp11(scripted_.steer + device_.steer), clamp01(scripted_.handbrake + device_.handbrake),
          clamp01(scripted_.nos + device_.nos)};
}

RigidBody* VehicleController::rigid_body() const {
  // The lookup below serves callers that ask before the setup. Its result is not stored, because a
  // stored body tells the other methods that the wheels are ready.
  if (RigidBody* b = body_.get()) return b;
  return get_component<RigidBody>();
}

float VehicleController::speed() const {
  const RigidBody* b = rigid_body();
  return b ? b->velocity().magnitude() * kMsToKmh : 0.0f;
}

// Projects the velocity on the forward axis, so a purely sideways slide at 20 m/s reads 0 here
// while speed() reads 72.
float VehicleController::forward_speed() const {
  const RigidBody* b = rigid_body();
  return b ? dot(b->velocity(), transform().forward()) * kMsToKmh : 0.0f;
}

void VehicleController::set_nos_gauge(float g) {
  nos_gauge_ = clamp01(g);
}

int VehicleController::grounded_wheels() const {
  int n = 0;
  for (const Ref<Wheel>& w : wheels_)
    if (w && w->grounded()) ++n;
  return n;
}

bool VehicleController::set_behavior(int index) {
  const auto& presets = behavior_presets();
  // Refusing a bad index here protects apply_grip and fixed_update, which index the presets with
  // behavior_ unchecked.
  if (index < 0 || index >= static_cast<int>(presets.size())) {
    engine().log().error("VehicleController on '" + object().path() + "': no behaviour preset " +
                         std::to_string(index) + " (there are " + std::to_string(presets.size()) + ").");
    return false;
  }
  behavior_ = index;
  apply_grip(0);
  return true;
}

void VehicleController::start() {
  find_player_stats();
  setup_wheels();
}

void VehicleController::setup_wheels() {
  // Once wheels are stored a repeated call ends here, so no wheel is added to the body twice.
  if (!wheels_.empty()) return;
  RigidBody* b = get_component<RigidBody>();
  if (!b) {
    engine().log().error("VehicleController on '" + object().path() +
                         "' has no RigidBody on its object; it cannot drive.");
    return;
  }
  body_ = b;
  b->set_wheel_layers(wheel_layers);
  std::vector<Axle*> axles;
  object().get_components_in_children<Axle>(axles, true);
  std::vector<bool> front;
  // Keeps front parallel to wheels_: entry i of both is the same wheel. A wheel already listed is
  // skipped, so its first axle decides whether it counts as a front wheel.
  auto add = [&](Wheel* w, bool steers) {
    if (!w || std::find(wheels_.begin(), wheels_.end(), Ref<Wheel>(w)) != wheels_.end()) return;
    wheels_.push_back(w);
    front.push_back(steers);
  };
  for (Axle* a : axles) {
    axles_.push_back(a);
    add(a->left_wheel.get(), a->steer);
    add(a->right_wheel.get(), a->steer);
  }
  // Wheels on no axle still carry the vehicle, but fixed_update drives wheels through their axles,
  // so these get no engine force or steering.
  std::vector<Wheel*> loose;
  object().get_components_in_children<Wheel>(loose, true);
  for (Wheel* w : loose) add(w, false);

  const Transform& root = transform();
  for (size_t i = 0; i < wheels_.size(); ++i) {
    Wheel& w = *wheels_[i];
    WheelSetup s;
    // The wheel's place in the vehicle's own frame. With the root at (10, 0, 0) turned 180 degrees
    // about y, a wheel at (9, 0, -1) gives (1, 0, 1).
    s.connection = root.rotation().inverse() * (w.transform().position() - root.position());
    s.radius = w.radius;
    s.rest_length = w.rest_length;
    s.max_travel = w.suspension_distance;
    s.stiffness = w.spring;
    s.damping_compression = w.damper;
    s.damping_relaxation = w.rebound_damper;
    s.front = front[i];
    w.body_ = b;
    // The body's index for this wheel; every later friction, drive and enable call addresses the
    // wheel by it, so apply_grip has to wait until this loop ends.
    w.index_ = b->add_wheel(s);
    b->set_wheel_enabled(w.index_, w.enabled());
  }
  apply_grip(0);
  if (!is_active_and_enabled()) hold();  // a parked vehicle stands on its brakes
}

void VehicleController::apply_grip(float handbrake) {
  RigidBody* b = body_.get();
  if (!b) return;
  const BehaviorPreset& p = behavior_presets()[static_cast<size_t>(behavior_)];
  // Every wheel gets the rear grip first, which covers those on no axle; the axle loop then
  // overwrites the rest.
  for (const Ref<Wheel>& w : wheels_)
    if (w) b->set_wheel_friction(w->index(), p.rear_grip);
  for (const Ref<Axle>& a : axles_) {
    if (!a) continue;
    float grip = a->steer ? p.front_grip : p.rear_grip;
    // Blends from full grip to the preset's handbrake share: with a handbrake_grip of 0.5, a
    // half-pulled handbrake gives 0.75 of the grip and a full one 0.5.
    if (a->handbrake) grip *= 1.0f + (p.handbrake_grip - 1.0f) * handbrake;
    for (const Ref<Wheel>& w : {a->left_wheel, a->right_wheel})
      if (w) b->set_wheel_friction(w->index(), grip);
  }
}

void VehicleController::fixed_update() {
  RigidBody* b = body_.get();
  if (!b || wheels_.empty()) return;
  const float dt = engine().time().delta_time;
  const float fwd = forward_speed();
  // Without control every input is zero, so the steering also returns to centre and the handbrake
  // is released.
  const DriveInputs in = can_control ? inputs() : DriveInputs{};

  boosting_ = can_control && engine_running_ && in.nos > 0 && in.throttle > 0 && nos_gauge_ > 0;
  // At the default rates a full gauge lasts 4 seconds of full NOS and takes 20 seconds to refill.
  nos_gauge_ = boosting_ ? std::max(0.0f, nos_gauge_ - nos_consumption * in.nos * dt)
                         : std::min(1.0f, nos_gauge_ + nos_refill * dt);
  const float top = max_speed + (boosting_ ? nos_top_speed : 0.0f);

  // Reverse engages only at a standstill with the brake alone held, and stays while it is; rolling either
  // way faster than that, the brake brakes.
  const bool brake_alone = engine_running_ && in.brake > 0 && in.throttle == 0;
  if (!brake_alone)
    reversing_ = false;
  else if (std::abs(fwd) < kStandstill)
    reversing_ = true;

  float drive = 0;
  if (engine_running_) {
    if (in.throttle > 0 && fwd < top) {
      // The fourth power keeps the pull strong until near the top speed: at half of it 94% of the
      // force is left, at nine tenths about 34%. Rolling backwards counts as 0, so it gets the
      // full force.
      const float r = std::max(0.0f, fwd) / top;
      drive = in.throttle * engine_force * (boosting_ ? nos_force : 1.0f) * clamp01(1 - r * r * r * r);
    } else if (reversing_ && -fwd < reverse_speed) {
      drive = -in.brake * engine_force * kReverseForce;
    }
  }
  float brake = 0;
  // Lost control is tested first, because its zeroed inputs would otherwise count as coasting.
  // Coasting also covers a held throttle or reverse that has reached its speed limit, since the
  // drive is 0 there.
  if (!can_control)
    brake = brake_force;  // brakes to rest
  else if (in.brake > 0 && !reversing_)
    brake = in.brake * brake_force;
  else if (drive == 0)
    brake = kRollingResistance * brake_force;  // coasting

  const BehaviorPreset& p = behavior_presets()[static_cast<size_t>(behavior_)];
  // Steering narrows with speed: with a high_speed_steer of 0.4, half of max_speed leaves 0.7 of
  // the angle. The share is clamped, so a NOS boost past max_speed narrows it no further.
  const float speed_share = clamp01(speed() / max_speed);
  const float target =
      in.steer * max_steer_angle * p.steer_factor * (1 + (p.high_speed_steer - 1) * speed_share);
  steer_angle_ = move_towards(steer_angle_, target, steer_speed * dt);

  // Counts the wheels that share the drive: 8000 N over two gives 4000 N each. With none, the test
  // on powered below avoids a division by zero.
  int powered = 0;
  for (const Ref<Axle>& a : axles_)
    if (a && a->power) powered += (a->left_wheel ? 1 : 0) + (a->right_wheel ? 1 : 0);
  for (const Ref<Axle>& a : axles_) {
    if (!a) continue;
    for (const Ref<Wheel>& w : {a->left_wheel, a->right_wheel}) {
      if (!w) continue;
      WheelDrive d;
      // The handbrake locks its wheels, so it also takes them off the engine.
      const float locked = a->handbrake ? in.handbrake : 0.0f;
      d.engine_force = a->power && powered ? drive / powered * (1 - locked) : 0.0f;
      // The stronger of foot brake and handbrake applies, not their sum. Multiplying by the step
      // turns the force into an impulse for this step.
      d.brake = std::max(a->brake ? brake : 0.0f, locked * brake_force) * dt;
      d.steering_deg = a->steer ? steer_angle_ : 0.0f;
      b->set_wheel_drive(w->index(), d);
    }
  }
  apply_grip(in.handbrake);
}

void VehicleController::hold() {
  RigidBody* b = body_.get();
  if (!b) return;
  // Takes the fixed step, as the callers are the setup and on_disable, not the physics step.
  const float dt = engine().time().fixed_delta_time;
  for (const Ref<Wheel>& w : wheels_)
    if (w) b->set_wheel_drive(w->index(), {0, brake_force * dt, 0});
}

void VehicleController::on_disable() {
  // Nothing drives a disabled controller's wheels: they hold the vehicle still.
  hold();
  boosting_ = false;
}

void VehicleController::on_collision_enter(const Collision& collision) {
  // Stored before the hook runs, so a hook that reads last_impact_speed() gets this collision.
  last_impact_speed_ = collision.relative_speed();
  if (const auto& hook = hooks().controller_collision) hook(*this, last_impact_speed_);
}

void VehicleController::describe(TypeBuilder<VehicleController>& t) {
  using C = VehicleController;
  // Reading gives the merged, clamped input, while writing replaces one member of the scripted
  // inputs. After writing 0 the property can still read 0.5 if the device supplies it.
  auto input = [&t](const char* name, float DriveInputs::*member) {
    t.property<float>(
        name, [member](const C& c) { return c.inputs().*member; },
        [member](C& c, float v) {
          DriveInputs in = c.scripted_;
          in.*member = v;
          c.drive(in);
        });
  };
  t.field("can_control", &C::can_control)
      .field("max_speed", &C::max_speed)
      .field("reverse_speed", &C::reverse_speed)
      .field("engine_force", &C::engine_force)
      .field("brake_force", &C::brake_force)
      .field("max_steer_angle", &C::max_steer_angle)
      .property("speed", &C::speed)
      .property("forward_speed", &C::forward_speed)
      .property<bool>(
          "engine_running", [](const C& c) { return c.engine_running(); },
          [](C& c, bool on) { on ? c.start_engine() : c.stop_engine(); })
      .property("nos_gauge", &C::nos_gauge, &C::set_nos_gauge)
      .property("boosting", &C::boosting)
      .property("reversing", &C::reversing)
      .property("behavior", &C::behavior, &C::set_behavior)
      .property("grounded_wheels", &C::grounded_wheels)
      .property<bool>("airborne", [](const C& c) { return !c.wheels().empty() && c.grounded_wheels() == 0; })
      .property("last_impact_speed", &C::last_impact_speed)
      .op("start_engine", &C::start_engine)
      .op("stop_engine", &C::stop_engine);
  input("throttle_input", &DriveInputs::throttle);
  input("brake_input", &DriveInputs::brake);
  input("steer_input", &DriveInputs::steer);
  input("handbrake_input", &DriveInputs::handbrake);
  input("nos_input", &DriveInputs::nos);
}

}  // namespace stv
