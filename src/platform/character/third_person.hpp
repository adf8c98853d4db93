// The third-person character package: a walking character that the keyboard or a pad walks and turns, and
// the camera that follows it from behind. The game only shows, hides, stops and places the character.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/handle.hpp"

namespace stv {

class RigidBody;

// Walks its rigid body: the walk keys (up / W, down / S) or the "Vertical" axis along its forward, the turn
// keys (left / A, right / D) or the "Horizontal" axis about the vertical. It leaves the body alone while
// nothing is held, so whatever else moves the character (a push, a placement) is not undone; on the step
// a walk ends it stops. A frozen (kinematic) body is not walked. It cannot push a vehicle (a body on
// wheels): the part of its walk that would go into one is dropped, so it stops at it or slides along.
class ThirdPersonCharacter : public Component {
 public:
  float walk_speed = 4.0f;    // m/s at full input
  float back_speed = 2.0f;    // m/s walking backwards
  float turn_speed = 150.0f;  // degrees per second at full input
  bool keyboard = true;       // the keys count as well as the axes

  // This step's input from the input model: x turn, y walk, each -1..1.
  Vec2 input() const;
  bool walking() const { return walking_; }

  void fixed_update() override;
  void on_disable() override { walking_ = false; }

  static void describe(TypeBuilder<ThirdPersonCharacter>& t);

 private:
  // The walk velocity without what would push into a vehicle ahead.
  Vec3 blocked_by_vehicles(Vec3 walk) const;
  bool walking_ = false;
};

// Follows `target` from behind and above, looking at it; `follow` is how quickly it closes on that place
// (a rate per second; 0 puts it there at once). It starts there, and jumps there when the target was put
// far away (further than four times its distance).
class FollowCamera : public Component {
 public:
  Ref<SceneObject> target;
  float distance = 6.0f;
  float height = 3.0f;
  float look_height = 1.8f;  // above the target's origin: the head, so the way ahead shows above it
  float follow = 4.0f;

  // Where it would stand and what it would look at, for the target as it is now.
  void goal(Vec3& position, Vec3& look_at) const;

  void on_enable() override { placed_ = false; }
  void late_update() override;

  static void describe(TypeBuilder<FollowCamera>& t);

 private:
  bool placed_ = false;
};

void register_character_types();

}  // namespace stv
