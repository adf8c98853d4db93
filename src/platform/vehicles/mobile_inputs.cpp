/*
 * Merges touch controls, wheel or tilt, keys and pad into one set of inputs per frame for the
 * active player's vehicle. The order matters for steering, where a later source that is not zero
 * replaces the earlier one; for the other inputs the strongest source wins.
 */
#include "platform/vehicles/mobile_inputs.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/vehicles/steering_wheel.hpp"
#include "platform/vehicles/touch_control.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"

namespace stv {

namespace {
// An unwired control reads as 0, and clamping guards against an `input` set outside 0..1.
float read(const Ref<TouchControl>& c) {
  return c ? clamp01(c->input) : 0.0f;
}
}  // namespace

void MobileInputs::update() {
  VehicleManager& manager = engine().service<VehicleManager>();
  VehicleController* vehicle = manager.active_player();
  // A vehicle the player has left keeps nothing pressed.
  if (VehicleController* previous = fed_.get(); previous && previous != vehicle)
    previous->set_device_inputs({});
  // Stored even when null, so a vehicle left with no successor is cleared once and not again every
  // frame.
  fed_ = vehicle;
  if (!vehicle) return;
  DriveInputs in{read(throttle), read(brake), 0, read(handbrake), read(nos)};
  switch (manager.mobile_controller()) {
    case MobileController::TouchScreen:
      break;
    case MobileController::SteeringWheel:
      in.steer = steering_wheel ? steering_wheel->steer() : 0.0f;
      break;
    case MobileController::Gyro:
      // At the default sensitivity of 2.5, 0.2 g gives half steering and 0.4 g or more gives full.
      in.steer = std::clamp(engine().service<Input>().acceleration().x * tilt_sensitivity, -1.0f, 1.0f);
      break;
  }
  // Steering buttons held steer in every controller type (a scene may show them with all three).
  if (const float buttons = read(right) - read(left); buttons != 0) in.steer = buttons;
  if (keyboard) {
    const Input& keys = engine().service<Input>();
    auto held = [&](Key a, Key b) { return keys.get_key(a) || keys.get_key(b) ? 1.0f : 0.0f; };
    in.throttle = std::max(in.throttle, held(Key::Up, Key::W));
    in.brake = std::max(in.brake, held(Key::Down, Key::S));
    in.handbrake = std::max(in.handbrake, held(Key::Space, Key::Space));
    in.nos = std::max(in.nos, held(Key::Shift, Key::Shift));
    const float keyed = held(Key::Right, Key::D) - held(Key::Left, Key::A);
    // A pad's stick and triggers arrive as the horizontal and vertical axes.
    const float stick = std::clamp(keys.get_axis("Horizontal"), -1.0f, 1.0f);
    const float pedals = std::clamp(keys.get_axis("Vertical"), -1.0f, 1.0f);
    // One axis serves both pedals: -0.7 asks for 0.7 brake, while the throttle keeps its value,
    // since that is at least 0 already.
    in.throttle = std::max(in.throttle, pedals);
    in.brake = std::max(in.brake, -pedals);
    // Keys win over the stick, and the stick over touch steering. Left and right held together
    // cancel to 0, which lets the stick or touch value through.
    if (keyed != 0)
      in.steer = keyed;
    else if (stick != 0)
      in.steer = stick;
  }
  vehicle->set_device_inputs(in);
}

void MobileInputs::describe(TypeBuilder<MobileInputs>& t) {
  t.field("tilt_sensitivity", &MobileInputs::tilt_sensitivity).field("keyboard", &MobileInputs::keyboard);
}

}  // namespace stv
