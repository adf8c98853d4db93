// The 2D overlap layer (the fortune wheel): trigger shapes and colliders in the x-y plane of their
// objects, and bodies that move with their transforms. Each physics step, a body's shapes that start to
// overlap another object's shape deliver on_trigger_enter_2d (when either is a trigger) or
// on_collision_enter_2d, to the components of both objects.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"
#include "platform/engine/registration.hpp"

namespace stv {

class Engine;
class Rigidbody2D;

// A shape in world x-y coordinates: a convex polygon or a circle.
struct Shape2D {
  bool circle = false;
  Vec2 center;
  float radius = 0;
  std::vector<Vec2> points;
};

bool overlaps(const Shape2D& a, const Shape2D& b);

class Collider2D : public Component {
 public:
  bool is_trigger = false;
  Vec2 offset;

  virtual Shape2D world_shape() const = 0;
  Rigidbody2D* attached_rigidbody() const;

  void on_enable() override;
  void on_disable() override;

  static void describe(TypeBuilder<Collider2D>& t);

 protected:
  Vec2 to_world(Vec2 local) const;

 private:
  friend class Physics2D;
  uint64_t serial_ = 0;
};

class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  // A convex outline of at least 3 points, in either winding; anything else is refused with an error
  // line naming the object, and the previous outline stays.
  bool set_points(std::vector<Vec2> points);
  Shape2D world_shape() const override;
  static void describe(TypeBuilder<PolygonCollider2D>& t);

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  Shape2D world_shape() const override;
  static void describe(TypeBuilder<CircleCollider2D>& t);
};

// A body that follows its transform; its velocity is measured from how far it moved in the last step.
class Rigidbody2D : public Component {
 public:
  Vec2 velocity() const { return velocity_; }

  void on_enable() override;
  void on_disable() override;

  static void describe(TypeBuilder<Rigidbody2D>& t);

 private:
  friend class Physics2D;
  Vec2 velocity_;
  Vec2 last_position_;
  bool placed_ = false;
};

struct Collision2D {
  Ref<Collider2D> collider;        // the other object's shape
  Ref<Collider2D> other_collider;  // this object's shape
  Ref<Rigidbody2D> rigidbody;      // the other object's body, if any
  Ref<SceneObject> object;         // the other object
  Vec2 relative_velocity;          // this side's velocity minus the other's
  int contact_count = 1;
};

class Physics2D {
 public:
  explicit Physics2D(Engine& engine);
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  void step();

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct Pair {
    uint64_t a, b;  // serials, a < b
    friend bool operator<(const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
  };
  void add(Collider2D& c);
  void remove(Collider2D& c);
  void add(Rigidbody2D& b);
  void remove(Rigidbody2D& b);
  void deliver(Collider2D& self, Collider2D& other, bool trigger);

  Engine& engine_;
  Registration system_;
  uint64_t next_serial_ = 1;
  std::vector<SlotId> colliders_;
  std::vector<SlotId> bodies_;
  std::vector<Pair> pairs_;  // sorted
};

}  // namespace stv
