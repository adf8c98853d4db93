// The vehicle manager of a game state: the active player vehicle, the driving behaviour and mobile
// controller type for it, transport, and the chase camera's view.
#pragma once

#include "platform/engine/handle.hpp"
#include "platform/engine/math.hpp"
#include "platform/vehicles/behavior_presets.hpp"

namespace stv {

class Engine;
class VehicleController;
class ChaseCamera;

enum class MobileController { TouchScreen = 0, SteeringWheel = 1, Gyro = 2 };

class VehicleManager {
 public:
  explicit VehicleManager(Engine& engine) : engine_(engine) {}

  // The vehicle the player drives, or null.
  VehicleController* active_player() const { return player_.get(); }
  // Makes the vehicle the player's and gives it the player's behaviour preset.
  void register_player(VehicleController& vehicle);
  void deregister_player() { player_.reset(); }

  // The preset for the player's vehicle, applied to it now and to every vehicle registered later. A bad
  // index is refused with an error line.
  bool set_behavior(int index);
  int behavior() const { return behavior_; }

  MobileController mobile_controller() const { return mobile_; }
  void set_mobile_controller(MobileController type) { mobile_ = type; }

  // Puts the vehicle at the pose, keeping its velocity or stopping it.
  void transport(VehicleController& vehicle, Vec3 position, Quat rotation, bool keep_velocity);
  // The same for the active player vehicle; false when there is none.
  bool transport(Vec3 position, Quat rotation, bool keep_velocity);

  // The first live chase camera, or null.
  ChaseCamera* camera() const;
  // The chase camera's next view.
  void change_camera();

 private:
  Engine& engine_;
  Ref<VehicleController> player_;
  int behavior_ = static_cast<int>(Behavior::Grip);
  MobileController mobile_ = MobileController::TouchScreen;
};

}  // namespace stv
