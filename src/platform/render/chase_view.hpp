// Where the desktop view stands while a chase camera follows a vehicle in its third-person view. The chase
// camera's own place lags a fast vehicle by its speed over its follow rate and cuts through whatever stands
// behind; the view instead rides a boom fixed to the vehicle: the boom's length is the camera's distance, it
// swings round behind a turning vehicle on a critically damped spring, follows it up and down within a
// short lag, and a ray from the vehicle along the boom pulls it in before anything the camera would stand
// in. A little more field of view at speed shows the speed. Drawn only: the scene's camera keeps its place.
#pragma once

#include "platform/engine/handle.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/world_look.hpp"

namespace stv {

class Camera;
class Engine;
class SceneObject;

class ChaseView {
 public:
  // Moves `view` (collected from `camera`) onto the boom when `camera` is on the object of an enabled chase
  // camera in its third-person view with a vehicle to follow; otherwise leaves it, and the next boom starts
  // in place. Time is the engine's scaled time: a paused game holds the view still.
  void apply(const Engine& engine, const Camera* camera, const ChaseLook& look, View3& view);

  bool active() const { return placed_; }
  // The ray's reach along the boom this frame (the boom's length unless something stands in the way).
  float reach() const { return reach_; }

 private:
  bool placed_ = false;
  Ref<SceneObject> followed_;
  int scene_ = -1;
  double time_ = 0;
  float yaw_ = 0, yaw_speed_ = 0;
  float height_ = 0, height_speed_ = 0;  // of the vehicle, as the view follows it
  float boom_ = 0;                       // length now: shorter than the camera's distance after a wall
  float reach_ = 0;
  float widen_ = 0;  // degrees added to the field of view
};

}  // namespace stv
