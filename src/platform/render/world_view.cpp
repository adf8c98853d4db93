/*
 * Fills the 3D part of the draw list in two passes over the active objects. The first finds the
 * camera and the light, which set the view and the shadows; the second, done by WorldCollector,
 * carries world poses down the tree and turns colliders, wheels and markers into solids. Each
 * solid passes through add(), which drops it when it lies beyond the camera's draw distance. Mesh
 * data stays in the draw list between frames, and finish() trims it once the walk is over. Without
 * a camera the work stops before the second pass.
 */
#include "platform/render/world_view.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/camera.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/light.hpp"
#include "platform/engine/registry.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/services/quality.hpp"
#include "platform/vehicles/wheel.hpp"

namespace stv {

namespace {

Vec3 abs3(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float max3(Vec3 v) {
  return std::max({v.x, v.y, v.z});
}

// Turns a solid's own up axis (along which capsules and cylinders lie) onto local axis 0 x, 1 y or 2 z.
Quat up_onto_axis(int axis) {
  // Either end of the shape may point along the positive axis, since capsules and cylinders look
  // the same both ways up.
  if (axis == 0) return Quat::angle_axis(-90, Vec3::forward());
  if (axis == 2) return Quat::angle_axis(90, Vec3::right());
  return Quat::identity();
}

// An object's world pose, carried down the walk so each object costs one step from its parent's instead of
// a walk up to the root per query (the transform's own queries).
struct Pose {
  // Scale is kept per axis and multiplied down the tree, apart from the rotation, so a rotated
  // child under an unevenly scaled parent is not skewed.
  Vec3 position;
  Quat rotation = Quat::identity();
  Vec3 lossy_scale = Vec3::one();

  // Scales first, then rotates, then moves. With position (10, 0, 0), scale 2 and no rotation,
  // local (1, 0, 0) lands at (12, 0, 0).
  Vec3 point(Vec3 local) const { return position + rotation * scale(lossy_scale, local); }
  Pose child(const Transform& t) const {
    return {point(t.local_position()), rotation * t.local_rotation(), scale(lossy_scale, t.local_scale())};
  }
};

// Visits a parent before its children and leaves out the whole branch below an inactive object.
template <class F>
void each_active(const SceneObject& o, const F& visit) {
  if (!o.active_in_hierarchy()) return;
  visit(o);
  for (const SceneObject* child : o.children()) each_active(*child, visit);
}

template <class F>
void each_active(const Engine& engine, const F& visit) {
  for (const SceneObject* root : engine.roots()) each_active(*root, visit);
}

// What a component is to the view. Registered types are told by their registry entry (a pointer walk);
// only a type never registered pays for a dynamic_cast.
enum class Part { Other, Camera, Light, Collider, Wheel };

// Looks up the four registry entries once, so sorting a component costs pointer comparisons. One
// instance serves both passes of a frame.
class PartTypes {
 public:
  PartTypes()
      : camera_(registry().find(typeid(Camera))),
        light_(registry().find(typeid(Light))),
        collider_(registry().find(typeid(Collider))),
        wheel_(registry().find(typeid(Wheel))) {}

  Part of(const Component& c) const {
    if (const TypeInfo* t = c.type()) {
      // Climbs from the component's own type through its bases, so a type derived from Collider
      // counts as a collider. A registered type that meets none of the four is Other, without
      // trying the casts.
      for (; t; t = t->base) {
        if (t == collider_) return Part::Collider;
        if (t == wheel_) return Part::Wheel;
        if (t == camera_) return Part::Camera;
        if (t == light_) return Part::Light;
      }
      return Part::Other;
    }
    if (dynamic_cast<const Collider*>(&c)) return Part::Collider;
    if (dynamic_cast<const Wheel*>(&c)) return Part::Wheel;
    if (dynamic_cast<const Camera*>(&c)) return Part::Camera;
    if (dynamic_cast<const Light*>(&c)) return Part::Light;
    return Part::Other;
  }

 private:
  const TypeInfo* camera_;
  const TypeInfo* light_;
  const TypeInfo* collider_;
  const TypeInfo* wheel_;
};

// Each pointer keeps the first find in walk order and stays null when there is none.
struct SceneLights {
  const Camera* main = nullptr;
  const Camera* any = nullptr;
  const Light* light = nullptr;
};

SceneLights find_camera_and_light(const Engine& engine, const PartTypes& parts) {
  SceneLights found;
  each_active(engine, [&](const SceneObject& o) {
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      const Part part = parts.of(*c);
      if (part == Part::Camera) {
        const auto* camera = static_cast<const Camera*>(c.get());
        // Any enabled camera is remembered as a fallback; the tag decides whether it also becomes
        // the main one.
        if (!found.any) found.any = camera;
        if (!found.main && o.compare_tag(Camera::kMainTag)) found.main = camera;
      } else if (part == Part::Light && !found.light) {
        found.light = static_cast<const Light*>(c.get());
      }
    }
  });
  return found;
}

// The radius of a sphere around the solid's position that holds all of it. A cylinder of radius 3
// and height 8 gives sqrt(9 + 16) = 5. For a mesh the index must already be set, as its stored
// radius is read and multiplied by the largest scale.
float bounding_radius(const Solid& s, const std::vector<MeshData>& meshes) {
  switch (s.shape) {
    case Solid::Shape::Box:
      return s.size.magnitude() / 2;
    case Solid::Shape::Sphere:
      return s.size.x;
    case Solid::Shape::Capsule:
    case Solid::Shape::Cylinder:
      return std::sqrt(s.size.x * s.size.x + s.size.y * s.size.y / 4);
    case Solid::Shape::Mesh:
      return meshes[static_cast<size_t>(s.mesh)].radius * max3(abs3(s.size));
  }
  return 0;
}

// Serves one frame: it counts the meshes used so far and keeps references to its arguments, so
// they must outlive it. Call walk() for the roots, then finish() once.
class WorldCollector {
 public:
  WorldCollector(const WorldLook& look, const PartTypes& parts, const Camera& camera, DrawList& out)
      : look_(look), parts_(parts), camera_(camera), eye_(camera.transform().position()), out_(out) {}

  // `o` is active and `parent` is its parent's world pose.
  void walk(const SceneObject& o, const Pose& parent) {
    const Pose pose = parent.child(o.transform());
    visit(o, pose);
    // Checking the child's own flag is enough, because its ancestors are known to be active here.
    for (const SceneObject* child : o.children())
      if (child->active_self()) walk(*child, pose);
  }

  void visit(const SceneObject& o, const Pose& pose) {
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      const Part part = parts_.of(*c);
      if (part == Part::Collider)
        add_collider(o, pose, static_cast<const Collider&>(*c));
      else if (part == Part::Wheel)
        add_wheel(o, static_cast<const Wheel&>(*c));
    }
    // Markers are added once for the object, after its components, and several entries may each
    // add one.
    for (const MarkerLook& marker : look_.markers)
      if (marker.match.matches(o, std::nullopt)) add_marker(o, pose, marker);
  }

  // Meshes no solid of this frame uses are dropped.
  void finish() { out_.meshes.resize(used_meshes_); }

 private:
  void add_collider(const SceneObject& o, const Pose& t, const Collider& collider) {
    // Asked first, so an undrawn collider costs no shape or mesh work.
    const std::optional<Color> color = look_.collider_color(o, collider.is_trigger());
    if (!color) return;
    const ShapeDesc d = collider.shape();
    const Vec3 lossy = t.lossy_scale;
    // Sizes take the scale without its sign, as a mirrored object still has positive extents.
    // Meshes use the signed scale instead, which keeps their mirroring.
    const Vec3 s = abs3(lossy);
    Solid solid;
    solid.color = *color;
    solid.position = t.point(d.center);
    solid.rotation = t.rotation;
    switch (d.kind) {
      case ShapeDesc::Kind::Box:
        solid.shape = Solid::Shape::Box;
        solid.size = scale(d.size, s);
        break;
      case ShapeDesc::Kind::Sphere:
        solid.shape = Solid::Shape::Sphere;
        // A sphere stays round by following the largest axis: radius 0.5 under a scale of (1, 3,
        // 2) becomes 1.5.
        solid.size = Vec3::one() * (d.radius * max3(s));
        break;
      case ShapeDesc::Kind::Capsule: {
        // Scaled as the physics world scales it.
        const CapsuleSize scaled = scaled_capsule(d, s);
        solid.shape = Solid::Shape::Capsule;
        solid.rotation = solid.rotation * up_onto_axis(d.direction);
        // The height includes both round ends, so it cannot be less than twice the radius: radius
        // 1 with height 1.5 is drawn 2 high, as a ball.
        solid.size = {scaled.radius, std::max(scaled.height, 2 * scaled.radius), scaled.radius};
        break;
      }
      case ShapeDesc::Kind::Mesh: {
        const auto* mesh = dynamic_cast<const MeshCollider*>(&collider);
        // A mesh collider without triangles adds no solid and takes no place in the mesh cache.
        if (!mesh || mesh->triangles().empty()) return;
        solid.shape = Solid::Shape::Mesh;
        // Vertices are relative to the object's origin, so the shape's centre offset set above is
        // replaced.
        solid.position = t.position;
        solid.size = lossy;
        // Must come before add(), which looks the mesh up by this index to measure its radius.
        solid.mesh = mesh_for(*mesh);
        break;
      }
    }
    add(solid, o.layer());
  }

  void add_wheel(const SceneObject& o, const Wheel& wheel) {
    const RigidBody* body = wheel.body();
    const int index = wheel.index();
    Solid solid;
    solid.shape = Solid::Shape::Cylinder;
    solid.color = look_.wheel;
    solid.size = {wheel.radius, look_.wheel_width, wheel.radius};
    Quat frame;
    float steer = 0, spin = 0;
    // The body's wheel data is read just when the index lies within its wheel count; otherwise
    // steering and spin stay 0 and the rest pose is used.
    if (body && index >= 0 && index < body->wheel_count()) {
      frame = body->object().transform().rotation();
      solid.position = body->wheel_position(index);
      steer = body->wheel_drive(index).steering_deg;
      spin = body->wheel_spin_deg(index);
    } else {  // not set up yet: hanging at rest below its mount
      frame = o.transform().rotation();
      solid.position = o.transform().position() + frame * (Vec3::down() * wheel.rest_length);
    }
    // Steering turns it about the body's up axis, rolling about its axle (the body's right axis).
    const Quat turned = frame * Quat::angle_axis(steer, Vec3::up()) * Quat::angle_axis(spin, Vec3::right());
    // The rightmost rotation applies first: the cylinder is laid along the axle, then rolled, then
    // steered, then put into the body's frame. Swapping roll and steering would tilt the steering
    // axis as the wheel turns.
    solid.rotation = turned * up_onto_axis(0);
    add(solid, o.layer());
    if (look_.wheel_hub.a <= 0) return;
    // A bar across the hub, standing out of the tyre on both sides, shows the wheel turning.
    Solid hub;
    hub.shape = Solid::Shape::Box;
    hub.color = look_.wheel_hub;
    hub.position = solid.position;
    // The box already has its width along the axle, so it takes the wheel's turn without the
    // cylinder's extra rotation.
    hub.rotation = turned;
    // For a width of 0.25 and a radius of 0.4 the bar is 0.275 by 0.56 by 0.12, which leaves
    // 0.0125 showing on each side.
    hub.size = {look_.wheel_width * 1.1f, wheel.radius * 1.4f, wheel.radius * 0.3f};
    add(hub, o.layer());
  }

  void add_marker(const SceneObject& o, const Pose& t, const MarkerLook& marker) {
    const Vec3 s = abs3(t.lossy_scale);
    Solid solid;
    solid.shape = marker.shape;
    solid.color = marker.color;
    solid.position = t.point(marker.center);
    solid.rotation = t.rotation;
    switch (marker.shape) {
      case Solid::Shape::Box:
        solid.size = scale(marker.size, s);
        break;
      case Solid::Shape::Sphere:
        solid.size = Vec3::one() * (marker.size.x * max3(s));
        break;
      default: {
        // The wider of the two cross scales keeps the section round; the height follows the up
        // axis alone.
        const float radius = marker.size.x * std::max(s.x, s.z);
        solid.size = {radius, marker.size.y * s.y, radius};
        break;
      }
    }
    add(solid, o.layer());
  }

  // Kept when some part of it lies within the camera's draw distance for the layer.
  void add(const Solid& solid, int layer) {
    const float radius = bounding_radius(solid, out_.meshes);
    const float away = distance(solid.position, eye_);
    // The point of the bounding sphere closest to the eye: at distance 100 with radius 10 it is 90
    // away. Inside the sphere the eye itself is used, which also avoids dividing by a zero
    // distance.
    const Vec3 nearest = away > radius ? solid.position + (eye_ - solid.position) * (radius / away) : eye_;
    if (camera_.within_draw_distance(nearest, layer)) out_.solids.push_back(solid);
  }

  // The meshes this frame uses so far are out.meshes[0, used_meshes_); the rest are last frame's.
  int mesh_for(const MeshCollider& collider) {
    std::vector<MeshData>& meshes = out_.meshes;
    const uint64_t key = collider.mesh_stamp();
    // Three outcomes follow: a mesh already used this frame is shared, one left from last frame is
    // moved into the used part, and an unknown one is built first.
    size_t at = 0;
    while (at < meshes.size() && meshes[at].key != key) ++at;
    if (at < used_meshes_) return static_cast<int>(at);
    if (at == meshes.size()) meshes.push_back(build_mesh(collider));
    // Only meshes no solid of this frame refers to move.
    std::swap(meshes[at], meshes[used_meshes_]);
    // With meshes A, B, C and one in use, asking for C swaps it with B and returns 1. Index 0,
    // already held by a solid, still means A.
    return static_cast<int>(used_meshes_++);
  }

  static MeshData build_mesh(const MeshCollider& collider) {
    MeshData mesh;
    mesh.key = collider.mesh_stamp();
    mesh.vertices = collider.vertices();
    mesh.indices.assign(collider.triangles().begin(), collider.triangles().end());
    // Measured from the mesh's origin, not its middle, because the solid's position is that
    // origin.
    for (Vec3 v : mesh.vertices) mesh.radius = std::max(mesh.radius, v.magnitude());
    return mesh;
  }

  const WorldLook& look_;
  const PartTypes& parts_;
  const Camera& camera_;
  Vec3 eye_;
  DrawList& out_;
  size_t used_meshes_ = 0;
};

}  // namespace

void collect_world(const Engine& engine, const WorldLook& look, DrawList& out) {
  // The meshes are left in place here, since the walk looks in them for data to reuse.
  out.solids.clear();
  View3& view = out.view;
  view.sky = look.sky;
  const PartTypes parts;
  const SceneLights scene = find_camera_and_light(engine, parts);
  const Camera* camera = scene.main ? scene.main : scene.any;
  // Without a light the direction set in an earlier frame stays.
  if (scene.light) view.light_direction = scene.light->transform().forward();
  const QualitySettings* quality = engine.find_service<QualitySettings>();
  // A missing quality service does not count as low, so shadows stay possible.
  const bool low = quality && quality->tier() == QualityTier::Low;
  view.shadows = scene.light && scene.light->shadows != LightShadows::None && !low;
  // Returning before finish() leaves the cached meshes ready for when a camera comes back.
  if (!camera) return;
  const Transform& eye = camera->transform();
  view.position = eye.position();
  view.rotation = eye.rotation();
  view.field_of_view = camera->field_of_view;
  view.near_clip = camera->near_clip;
  view.far_clip = camera->far_clip;
  WorldCollector collector(look, parts, *camera, out);
  // Roots start from an identity pose. Their active flag is tested here because walk() expects an
  // active object.
  for (const SceneObject* root : engine.roots())
    if (root->active_self()) collector.walk(*root, Pose{});
  collector.finish();
}

}  // namespace stv
