// The physics world of a game state, on the Bullet library: rigid bodies, colliders, ray casts, and the
// trigger and collision events of each physics step.
//
// One step (a FixedStep system, so it runs after every fixed_update of the step):
//   1. colliders and bodies enabled or disabled since the last step join or leave the world, and
//      transforms moved by code move their bodies and static colliders;
//   2. drag, then one Bullet step of the fixed time step;
//   3. body poses are written into their transforms;
//   4. trigger exits, enters and stays, then collision enters, in the order the colliders joined.
// A trigger pair is a trigger and a collider of which at least one belongs to a rigid body; events go
// to every component of both objects (and of the rigid body's object, when that is a parent), enabled
// or not. A collider disabled, deactivated or destroyed while in a trigger produces the exits at once.
// Same world, same inputs: the same results, bit for bit.
#pragma once

#include <limits>
#include <memory>

#include "platform/engine/math.hpp"
#include "platform/physics/layers.hpp"
#include "platform/physics/raycast_hit.hpp"

namespace stv {

class Engine;
class SceneObject;
class Collider;
class RigidBody;

enum class TriggerPhase { Enter, Stay, Exit };

constexpr float kGravity = 9.81f;  // downwards, until set otherwise
constexpr float kUnboundedDistance = std::numeric_limits<float>::infinity();

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const;
  void set_gravity(Vec3 g);

  // The nearest hit along the ray within max_distance (unbounded allowed). A zero direction hits nothing.
  // Colliders of `ignore` and of its children are passed through (an object probing from inside itself).
  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float max_distance = kUnboundedDistance,
               int layer_mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore,
               const SceneObject* ignore = nullptr);
  bool raycast(Vec3 origin, Vec3 direction, float max_distance = kUnboundedDistance,
               int layer_mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  // The same ray against the world as the last step or query left it: nothing joins, leaves or moves
  // first, so a viewer that casts between frames changes nothing the simulation does next.
  bool raycast_as_stepped(Vec3 origin, Vec3 direction, RaycastHit& hit, float max_distance, int layer_mask,
                          QueryTriggers triggers, const SceneObject* ignore) const;

  // Delivers one trigger event between the two colliders exactly as a step does: `body` to the
  // trigger's components, `trigger` to the body's.
  void deliver_trigger(Collider& trigger, Collider& body, TriggerPhase phase);
  // Delivers a collision enter to both objects as a step does, with the given relative speed and that
  // many contact points half-way between them.
  void deliver_collision(SceneObject& a, SceneObject& b, float relative_speed, int contacts);
  // Places the object; a rigid body on it stops (velocities zeroed). False when the object has no body.
  bool teleport(SceneObject& object, Vec3 position, Quat rotation);

  // One physics step (the engine runs it each fixed step).
  void step();

  // The physics layer's own state (defined inside the layer only).
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  bool cast(Vec3 origin, Vec3 direction, RaycastHit& hit, float max_distance, int layer_mask,
            QueryTriggers triggers, const SceneObject* ignore) const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace stv
