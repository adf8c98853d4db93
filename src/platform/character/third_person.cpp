/*
 * Walks a character in fixed steps and trails a camera behind a target. input() merges axes and
 * keys into a turn and a walk; fixed_update() turns first, then builds the ground velocity from
 * the new heading and has blocked_by_vehicles() take out the part that presses into a vehicle.
 * FollowCamera computes its goal from the target's pose and eases towards it. Both use only the
 * yaw of a rotation, so a tilted body does not tilt the walk or the camera's place.
 */
#include "platform/character/third_person.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/engine/registry.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/rigid_body.hpp"

namespace stv {

namespace {

// The heading of a rotation's forward axis on the ground, as a rotation about the vertical.
Quat yaw_of(Quat rotation) {
  const Vec3 f = rotation * Vec3::forward();
  // A forward axis pointing straight up or down has no heading, and atan2 would only turn rounding
  // noise into one.
  if (f.x * f.x + f.z * f.z < 1e-8f) return Quat::identity();
  // With x first, the angle is measured from the z axis: a forward of x = 1, z = 0 gives 90
  // degrees.
  return Quat::angle_axis(std::atan2(f.x, f.z) * kRad2Deg, Vec3::up());
}

// Rays ahead of the walk, at shin, waist and head height and fanned to the sides, reach this far past the
// capsule's skin.
constexpr float kHeights[] = {0.2f, 0.5f, 0.85f};  // shares of the capsule's height
constexpr float kFan[] = {-40.0f, 0.0f, 40.0f};    // degrees either side of the walk
constexpr float kReachBeyond = 0.1f;

}  // namespace

Vec3 ThirdPersonCharacter::blocked_by_vehicles(Vec3 walk) const {
  const float speed = walk.magnitude();
  if (speed <= 0) return walk;
  float radius = 0.3f, height = 1.8f;
  Vec3 base = transform().position();
  if (const auto* capsule = get_component<CapsuleCollider>()) {
    radius = capsule->radius();
    height = capsule->height();
    // Ray heights count from the capsule's bottom, which need not be the object's origin.
    base = transform().transform_point(capsule->center()) - Vec3::up() * (height / 2);
  }
  PhysicsWorld& physics = engine().service<PhysicsWorld>();
  // Rays start on the capsule's axis, so the reach covers its radius, one fixed step of walking
  // and the margin: 0.3 + 5 * 0.02 + 0.1 = 0.5 at speed 5.
  const float reach = radius + speed * engine().time().fixed_delta_time + kReachBeyond;
  const Vec3 ahead = walk / speed;
  for (float share : kHeights)
    for (float fan : kFan) {
      RaycastHit hit;
      const Vec3 from = base + Vec3::up() * (height * share);
      if (!physics.raycast(from, Quat::angle_axis(fan, Vec3::up()) * ahead, hit, reach, kDefaultRaycastLayers,
                           QueryTriggers::Ignore, &object()))
        continue;
      const RigidBody* other = hit.rigidbody.get();
      // Only bodies with wheels limit the walk; other hits are passed over.
      if (!other || other->wheel_count() == 0) continue;
      Vec3 into = hit.normal;
      into.y = 0;
      into = into.normalized();
      const float toward = dot(walk, into);
      // The normal faces the walker, so a negative value means walking into the surface. A walk of
      // (3, 0, 4) against (0, 0, -1) gives -4 and becomes (3, 0, 0), a slide along the side. Later
      // rays test the reduced walk, so the same face is not subtracted twice.
      if (toward < 0) walk = walk - into * toward;
    }
  return walk;
}

Vec2 ThirdPersonCharacter::input() const {
  const Input& in = engine().service<Input>();
  Vec2 v{std::clamp(in.get_axis("Horizontal"), -1.0f, 1.0f),
         std::clamp(in.get_axis("Vertical"), -1.0f, 1.0f)};
  if (keyboard) {
    auto held = [&](Key a, Key b) { return in.get_key(a) || in.get_key(b) ? 1.0f : 0.0f; };
    const float turn = held(Key::Right, Key::D) - held(Key::Left, Key::A);
    const float walk = held(Key::Up, Key::W) - held(Key::Down, Key::S);
    // A key overrides its axis only when it gives a direction; opposite keys held together cancel
    // to 0 and leave the axis value.
    if (turn != 0) v.x = turn;
    if (walk != 0) v.y = walk;
  }
  return v;
}

void ThirdPersonCharacter::fixed_update() {
  RigidBody* body = get_component<RigidBody>();
  if (!body || body->is_kinematic()) return;
  const Vec2 in = input();
  const float dt = engine().time().delta_time;
  if (in.x != 0)
    transform().set_rotation(
        yaw_of(Quat::angle_axis(in.x * turn_speed * dt, Vec3::up()) * transform().rotation()));
  const Vec3 velocity = body->velocity();
  if (in.y != 0) {
    const Vec3 along = blocked_by_vehicles(yaw_of(transform().rotation()) * Vec3::forward() *
                                           (in.y * (in.y > 0 ? walk_speed : back_speed)));
    // The vertical speed is kept so that falling goes on while walking.
    body->set_velocity({along.x, velocity.y, along.z});
    walking_ = true;
  } else if (walking_) {
    // Done once, on the step the walk ends; after that, a push from something else is not
    // cancelled.
    body->set_velocity({0, velocity.y, 0});
    walking_ = false;
  }
}

void ThirdPersonCharacter::describe(TypeBuilder<ThirdPersonCharacter>& t) {
  t.field("walk_speed", &ThirdPersonCharacter::walk_speed)
      .field("back_speed", &ThirdPersonCharacter::back_speed)
      .field("turn_speed", &ThirdPersonCharacter::turn_speed)
      .field("keyboard", &ThirdPersonCharacter::keyboard)
      .property("walking", &ThirdPersonCharacter::walking);
}

void FollowCamera::goal(Vec3& position, Vec3& look_at) const {
  const Transform& t = target->transform();
  const Vec3 behind = yaw_of(t.rotation()) * Vec3::back();
  look_at = t.position() + Vec3::up() * look_height;
  position = t.position() + behind * distance + Vec3::up() * height;
}

void FollowCamera::late_update() {
  if (!target) return;
  Vec3 place, look_at;
  goal(place, look_at);
  const float dt = engine().time().delta_time;
  // The camera jumps on first placement, with smoothing off, or when the goal is over four follow
  // distances away, as after a teleport.
  const bool jump = !placed_ || follow <= 0 || stv::distance(transform().position(), place) > 4 * distance;
  // The exponential makes the easing independent of frame rate: with follow 5, one step of 0.02 s
  // covers 9.5% of the gap, the same as two of 0.01 s.
  const Vec3 at = jump ? place : lerp(transform().position(), place, 1 - std::exp(-follow * dt));
  placed_ = true;
  const Vec3 ahead = look_at - at;
  // With the camera on the look point there is no direction to face, so the old pose stays.
  if (ahead.sqr_magnitude() < 1e-8f) return;
  transform().set_position_and_rotation(at, Quat::look_rotation(ahead));
}

void FollowCamera::describe(TypeBuilder<FollowCamera>& t) {
  t.field("distance", &FollowCamera::distance)
      .field("height", &FollowCamera::height)
      .field("look_height", &FollowCamera::look_height)
      .field("follow", &FollowCamera::follow);
}

void register_character_types() {
  registry().add<ThirdPersonCharacter>("ThirdPersonCharacter");
  registry().add<FollowCamera>("FollowCamera");
}

}  // namespace stv
