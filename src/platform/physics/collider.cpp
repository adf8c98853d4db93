/*
 * Each collider keeps its own shape numbers, and its setters store them and then mark the shape
 * stale instead of touching Bullet. The world is told through a dirty flag and reads the numbers
 * back through shape(), which describes them before the object's scale. Enabling a collider joins
 * it to the world and disabling takes it out, while setters also work when there is no world.
 */
#include "platform/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/world_impl.hpp"

namespace stv {

// The scale must already be absolute, since max would otherwise pick the wrong side axis. With
// direction 1, radius 0.5, height 2 and scale (2, 3, 1), the sides give max(2, 1) = 2, so the
// result is radius 1 and height 6. The height is not held to twice the radius: scale (4, 1, 1)
// gives radius 2 and height 2.
CapsuleSize scaled_capsule(const ShapeDesc& d, Vec3 s) {
  const float axis_scale = d.direction == 0 ? s.x : (d.direction == 1 ? s.y : s.z);
  const float side_scale =
      d.direction == 0 ? std::max(s.y, s.z) : (d.direction == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
  return {d.radius * side_scale, d.height * axis_scale};
}

Collider::Collider() : native_(std::make_unique<Native>()) {}
// Defined here because destroying the unique_ptr needs the complete Native, which the header only
// declares.
Collider::~Collider() = default;

void Collider::on_enable() {
  engine().service<PhysicsWorld>().impl().add_collider(*this);
}

void Collider::on_disable() {
  // The world is looked up, not required as in on_enable: without one there is nothing to leave.
  if (PhysicsWorld* w = engine().find_service<PhysicsWorld>()) w->impl().remove_collider(*this);
}

void Collider::set_trigger(bool on) {
  // Setting the same value again must not cost a rebuild.
  if (is_trigger_ == on) return;
  is_trigger_ = on;
  shape_changed();
}

RigidBody* Collider::attached_rigidbody() const {
  if (PhysicsWorld* w = engine().find_service<PhysicsWorld>()) return w->impl().attached(*this);
  return nullptr;
}

// Only flags are set, so several setters in a row share one pending rebuild. Without a world the
// collider's own flag stays set.
void Collider::shape_changed() {
  native_->shape_dirty = true;
  // A shape refused earlier gets a fresh try, and can be reported again.
  native_->refused = false;
  if (PhysicsWorld* w = engine().find_service<PhysicsWorld>()) w->impl().mark_dirty();
}

void Collider::describe(TypeBuilder<Collider>& t) {
  t.property("is_trigger", &Collider::is_trigger, &Collider::set_trigger);
}

// ---------------------------------------------------------------- box, sphere, capsule

void BoxCollider::set_center(Vec3 c) {
  center_ = c;
  shape_changed();
}

void BoxCollider::set_size(Vec3 s) {
  // A negative extent counts as its length, so (-2, 1, 1) is stored and read back as (2, 1, 1).
  size_ = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  shape_changed();
}

ShapeDesc BoxCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.center = center_;
  d.size = size_;
  return d;
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  t.property("center", &BoxCollider::center, &BoxCollider::set_center)
      .property("size", &BoxCollider::size, &BoxCollider::set_size);
}

void SphereCollider::set_center(Vec3 c) {
  center_ = c;
  shape_changed();
}

void SphereCollider::set_radius(float r) {
  radius_ = std::fabs(r);
  shape_changed();
}

ShapeDesc SphereCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  d.center = center_;
  d.radius = radius_;
  return d;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  t.property("center", &SphereCollider::center, &SphereCollider::set_center)
      .property("radius", &SphereCollider::radius, &SphereCollider::set_radius);
}

void CapsuleCollider::set_center(Vec3 c) {
  center_ = c;
  shape_changed();
}

void CapsuleCollider::set_radius(float r) {
  radius_ = std::fabs(r);
  shape_changed();
}

void CapsuleCollider::set_height(float h) {
  height_ = std::fabs(h);
  shape_changed();
}

void CapsuleCollider::set_direction(int axis) {
  if (axis < 0 || axis > 2) {
    engine().log().error("CapsuleCollider on '" + object().path() + "': direction must be 0, 1 or 2, got " +
                         std::to_string(axis) + ".");
    // The previous axis stays and no rebuild is asked for.
    return;
  }
  direction_ = axis;
  shape_changed();
}

ShapeDesc CapsuleCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.center = center_;
  d.radius = radius_;
  d.height = height_;
  d.direction = direction_;
  return d;
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  t.property("center", &CapsuleCollider::center, &CapsuleCollider::set_center)
      .property("radius", &CapsuleCollider::radius, &CapsuleCollider::set_radius)
      .property("height", &CapsuleCollider::height, &CapsuleCollider::set_height)
      .property("direction", &CapsuleCollider::direction, &CapsuleCollider::set_direction);
}

// ---------------------------------------------------------------- mesh

bool MeshCollider::set_mesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  auto refuse = [&](const std::string& why) {
    engine().log().error("MeshCollider on '" + object().path() + "': " + why + "; the mesh is not changed.");
    return false;
  };
  // Emptiness needs its own test, as 0 % 3 is 0.
  if (triangles.empty() || triangles.size() % 3 != 0)
    return refuse("the triangle list holds " + std::to_string(triangles.size()) +
                  " indices, not a positive multiple of 3");
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
      return refuse("index " + std::to_string(i) + " names vertex " + std::to_string(triangles[i]) + " of " +
                    std::to_string(vertices.size()));
  // Vertices that no triangle uses are checked too.
  for (size_t i = 0; i < vertices.size(); ++i)
    if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z))
      return refuse("vertex " + std::to_string(i) + " is not a finite point");
  // Nothing is stored until every check has passed, so a refusal leaves the old mesh and its stamp
  // intact.
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  // One counter serves all mesh colliders; it is raised before use, so the first mesh gets 1.
  static uint64_t last_stamp = 0;
  mesh_stamp_ = ++last_stamp;
  shape_changed();
  return true;
}

// The description points into this collider's own vectors, so it must not outlive the collider,
// and a later set_mesh changes what it shows. Before any mesh is set the pointers are not null but
// lead to empty lists.
ShapeDesc MeshCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Mesh;
  d.vertices = &vertices_;
  d.triangles = &triangles_;
  return d;
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
  t.property<int>("vertex_count", [](const MeshCollider& c) {
     return static_cast<int>(c.vertices().size());
   }).property<int>("triangle_count", [](const MeshCollider& c) {
    return static_cast<int>(c.triangles().size() / 3);
  });
}

}  // namespace stv
