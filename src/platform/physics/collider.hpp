// Colliders: the shapes of an object in the physics world. A collider belongs to the nearest enabled
// rigid body on its object or a parent; without one it is static. A trigger detects overlaps with
// colliders of rigid bodies instead of colliding.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"
#include "platform/physics/physics_world.hpp"

namespace stv {

class RigidBody;

// What a collider's shape is, in its object's local frame (before the object's scale).
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center;
  Vec3 size{1, 1, 1};                           // box: full extents
  float radius = 0.5f;                          // sphere, capsule
  float height = 2.0f;                          // capsule: end to end, caps included
  int direction = 1;                            // capsule axis: 0 x, 1 y, 2 z
  const std::vector<Vec3>* vertices = nullptr;  // mesh
  const std::vector<int>* triangles = nullptr;  // mesh: three vertex indices per triangle
};

// A capsule under an object's scale (absolute values): its height scales along its axis, its radius by the
// larger of the two other axes.
struct CapsuleSize {
  float radius;
  float height;  // end to end, caps included
};
CapsuleSize scaled_capsule(const ShapeDesc& capsule, Vec3 scale);

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool is_trigger() const { return is_trigger_; }
  void set_trigger(bool on);
  // The rigid body this collider moves with, or null for a static collider.
  RigidBody* attached_rigidbody() const;

  virtual ShapeDesc shape() const = 0;

  void on_enable() override;
  void on_disable() override;

  static void describe(TypeBuilder<Collider>& t);

 protected:
  // A subclass calls this when its shape changed, so the world rebuilds it.
  void shape_changed();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  struct Native;
  std::unique_ptr<Native> native_;
  bool is_trigger_ = false;
};

class BoxCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  Vec3 size() const { return size_; }
  void set_center(Vec3 c);
  void set_size(Vec3 s);
  ShapeDesc shape() const override;
  static void describe(TypeBuilder<BoxCollider>& t);

 private:
  Vec3 center_;
  Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  float radius() const { return radius_; }
  void set_center(Vec3 c);
  void set_radius(float r);
  ShapeDesc shape() const override;
  static void describe(TypeBuilder<SphereCollider>& t);

 private:
  Vec3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void set_center(Vec3 c);
  void set_radius(float r);
  void set_height(float h);
  // 0 x, 1 y, 2 z; other values are refused with an error line.
  void set_direction(int axis);
  ShapeDesc shape() const override;
  static void describe(TypeBuilder<CapsuleCollider>& t);

 private:
  Vec3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A static triangle mesh (ground, ramps, track pieces). Under a rigid body it is refused with an error
// line: moving bodies use boxes, spheres and capsules.
class MeshCollider : public Collider {
 public:
  // Three vertex indices per triangle. A mesh with a bad index list is refused with an error line
  // naming the object, and the collider keeps its previous mesh.
  bool set_mesh(std::vector<Vec3> vertices, std::vector<int> triangles);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  // Names the mesh it holds: a new value for every mesh set anywhere in the process, so a copy of the
  // mesh made elsewhere (a front end's) is known to be current while the stamps agree. 0 before any.
  uint64_t mesh_stamp() const { return mesh_stamp_; }
  ShapeDesc shape() const override;
  static void describe(TypeBuilder<MeshCollider>& t);

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
  uint64_t mesh_stamp_ = 0;
};

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // from the other object toward this one
  float separation = 0;
};

// A collision as one of the two objects sees it.
struct Collision {
  Ref<Collider> collider;    // the other object's collider
  Ref<RigidBody> rigidbody;  // its rigid body, if any
  Ref<SceneObject> object;   // the other object (the collider's object)
  Vec3 relative_velocity;    // this side's velocity minus the other's, before the impact
  std::vector<ContactPoint> contacts;

  float relative_speed() const { return relative_velocity.magnitude(); }
  int contact_count() const { return static_cast<int>(contacts.size()); }
};

}  // namespace stv
