// The orbit camera of the menu and the showroom: drag to turn around the target, scroll to zoom, an
// idle drift after a second without input, a tap on a vehicle to glide over to it, and a view ray
// that fades obstacles in the line of sight out and back in.
#pragma once

#include <string>

#include "platform/engine/engine.hpp"
#include "platform/engine/math.hpp"

class MyCamera;

enum class everyFrameOptions : int { PerFrame = 0, AfterFrame = 1, PerPhysicsStep = 2 };

// Orbit settings and state, held by MyCamera.
class CamRotation {
 public:
  // The fixed step of every orbit calculation, whatever the real step.
  static constexpr float kStep = 0.02f;

  bool Enable = true;
  bool GetInput = true;
  float Optimizer = 0.5f;  // arrival tolerance per axis that ends a glide
  bool Arrange = true;     // gliding to a new target
  bool idleRotation = true;
  bool useCurrentLoc = true;
  everyFrameOptions Frame = everyFrameOptions::PerPhysicsStep;
  stv::Ref<stv::SceneObject> targetObject;
  stv::Vec3 targetOffset{0, -0.75f, 0};
  float averageDistance = 8;
  stv::Vec2 DistanceMinMax{7, 12};
  stv::Vec2 YLimit{-3, 25};  // pitch limits, degrees
  stv::Vec2 sensivety{200, 200};
  int zoomSpeed = 40;
  float zoomDampening = 5;
  float idleWait = 1;
  float idleSpeed = 200;
  stv::Vec2 RoationMinMax{47, 10.4f};  // the orbit angles: x yaw, y pitch, degrees
  float currentDistance = 0;
  float desiredDistance = 0;
  stv::Quat currentRotation, desiredRotation, rotation;
  stv::Vec3 position;
  float idleTimer = 0;
  float idleSmooth = 0;

  // Finds or makes the target and takes the starting angles from the camera; the camera stays put.
  void setup(stv::Transform& camera);
  // The orbit step.
  void rotatearound(stv::Transform& camera);
  void Move(stv::Transform& camera) { rotatearound(camera); }
  void ToggleInput() { GetInput = !GetInput; }
  void ToggleEnable() { Enable = !Enable; }
  void SetInput(bool on) { GetInput = on; }
  void SetEnable(bool on) { Enable = on; }
  // Wraps once into -360..360, then clamps.
  static float ClampAngle(float angle, float min, float max);

 private:
  void turn_toward(stv::Transform& camera, float factor);
  void place(stv::Transform& camera, float smooth_dt);
};

// Tap selection settings and state, held by MyCamera.
class Rays {
 public:
  static constexpr float kTapDistance = 100;

  int layer = 8;
  std::string Tag = "Player";
  stv::Ref<stv::SceneObject> hitted;  // what the last ray hit
  float refreshrate = 1;              // period of the view check, seconds
  everyFrameOptions Frame = everyFrameOptions::PerPhysicsStep;

  // The tap step: a tap on a matching object makes it the camera's new target.
  void tap(MyCamera& camera);
  // A physics ray of unlimited length; the object hit, or null.
  stv::SceneObject* castray(stv::Engine& engine, stv::Vec3 position, stv::Vec3 direction);
  bool matches(const stv::SceneObject& o) const;
};

class MyCamera : public stv::Component {
 public:
  static constexpr const char* kObstacleTag = "obstacle";
  static constexpr const char* kTransparency = "_Transparency";

  CamRotation Rotation;
  Rays RaysCaster;
  stv::Ref<stv::SceneObject> hit;       // what the view ray hit at the last check
  stv::Ref<stv::SceneObject> obstacle;  // the last obstacle seen; only its fade target changes

  void start() override;
  void update() override;
  void late_update() override;
  void fixed_update() override;

  // The view check, repeating.
  void check();

  static void describe(stv::TypeBuilder<MyCamera>& t);

 private:
  void steps(everyFrameOptions now);
  void fade_obstacle();
};
