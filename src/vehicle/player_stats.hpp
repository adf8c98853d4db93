// The game's data and behaviours on every drivable player vehicle: lock, exit point, chase-camera
// values, fuel tank, prompts, name; the ground probe and self-levelling in the air, the camera switches
// around jumps, the reset onto the wheels, and the brake lights.
#pragma once

#include <string>

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"
#include "platform/physics/layers.hpp"
#include "platform/physics/raycast_hit.hpp"

namespace stv {
class AeroDynamics;
class ChaseCamera;
class FuelTank;
class RigidBody;
class VehicleController;
}  // namespace stv
class RendererMaterials;
class StressReceiver;

class PlayerStats : public stv::Component {
 public:
  static inline stv::Single<PlayerStats> Instance;  // the last one to start

  stv::Ref<stv::SceneObject> Point1Z;
  stv::RaycastHit Point1ZRay;
  bool GroundHit = false;
  int AligmentGround = stv::kDefaultRaycastLayers;
  float TimeForRot = 1.0f;
  int GorundLayer = stv::kDefaultRaycastLayers;
  stv::Ref<stv::RigidBody> Rigidbody1;
  float currentDrag = 0;
  float temp = 0;
  bool camShake = false;
  bool IsRayCasting = false;
  bool Lock = false;
  stv::Ref<StressReceiver> StressReceiver1;
  stv::Ref<stv::ChaseCamera> Camera;
  stv::Ref<RendererMaterials> myBody;
  int BrakLightIndex = 0;
  stv::Ref<stv::SceneObject> getOutPos;
  float Distance = 6.0f;
  float Height = 2.0f;
  float Pitch = 7.0f;
  stv::Ref<stv::VehicleController> Player;
  stv::Ref<stv::FuelTank> Fuel;
  stv::Ref<stv::SceneObject> CarUnlockObj;
  stv::Ref<stv::SceneObject> CarSoundPrefab;
  stv::Ref<stv::SceneObject> FreeCarCanvas;
  stv::Ref<stv::SceneObject> BlueEnterZone;
  std::string CarName;
  stv::Ref<stv::SceneObject> Sp;

  void ApplyDownForce();
  void SwitchCamtoCinematic();
  void SwitchCameratoTPS();
  void ResetCar();
  void OnBrakeDown();
  void OnBrakeUp();

  void start() override;
  void fixed_update() override;

  static void describe(stv::TypeBuilder<PlayerStats>& t);

 private:
  stv::AeroDynamics* aerodynamics();
  void set_brake_light(stv::Color c);
  stv::Ref<stv::AeroDynamics> aero_;
};
