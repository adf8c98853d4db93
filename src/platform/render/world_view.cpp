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

// A figure's part smaller than this share of its distance from the eye is not drawn: at the player's
// field of view it would cover two or three pixels of a 720-row window.
constexpr float kSmallestPartPerMetre = 1.0f / 250;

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

class WorldCollector {
 public:
  WorldCollector(const WorldLook& look, const PartTypes& parts, const Camera& camera, double now,
                 DrawList& out)
      : look_(look),
        parts_(parts),
        camera_(camera),
        eye_(camera.transform().position()),
        now_(now),
        out_(out) {}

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
    const SolidLook* entry = look_.collider_entry(o, collider.is_trigger());
    Solid solid;
    if (entry) {
      if (entry->hidden) return;
      solid.color = entry->color;
      solid.pattern = entry->pattern;
      solid.accent = entry->accent;
      solid.period = entry->period;
      solid.share = entry->share;
    } else {
      if (collider.is_trigger() && !look_.unmatched_triggers) return;
      solid.color = collider.is_trigger() ? look_.trigger : look_.solid;
    }
    const ShapeDesc d = collider.shape();
    const Vec3 lossy = t.lossy_scale;
    const Vec3 s = abs3(lossy);
    solid.position = t.point(d.center);
    solid.rotation = t.rotation;
    switch (d.kind) {
      case ShapeDesc::Kind::Box:
        solid.shape = Solid::Shape::Box;
        solid.size = scale(d.size, s);
        if (entry && entry->figure >= 0) return add_figure(o, solid, solid.size, entry->figure);
        break;
      case ShapeDesc::Kind::Sphere:
        solid.shape = Solid::Shape::Sphere;
        solid.size = Vec3::one() * (d.radius * max3(s));
        if (entry && entry->figure >= 0) return add_figure(o, solid, solid.size * 2, entry->figure);
        break;
      case ShapeDesc::Kind::Capsule: {
        // Scaled as the physics world scales it.
        const CapsuleSize scaled = scaled_capsule(d, s);
        solid.shape = Solid::Shape::Capsule;
        solid.rotation = solid.rotation * up_onto_axis(d.direction);
        solid.size = {scaled.radius, std::max(scaled.height, 2 * scaled.radius), scaled.radius};
        if (entry && entry->figure >= 0)
          return add_figure(o, solid, {2 * solid.size.x, solid.size.y, 2 * solid.size.x}, entry->figure);
        break;
      }
      case ShapeDesc::Kind::Mesh: {
        const auto* mesh = dynamic_cast<const MeshCollider*>(&collider);
        if (!mesh || mesh->triangles().empty()) return;
        solid.shape = Solid::Shape::Mesh;
        solid.position = t.position;
        solid.size = lossy;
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
    Vec3 extents;
    switch (marker.shape) {
      case Solid::Shape::Box:
        solid.size = scale(marker.size, s);
        extents = solid.size;
        break;
      case Solid::Shape::Sphere:
        solid.size = Vec3::one() * (marker.size.x * max3(s));
        extents = solid.size * 2;
        break;
      default: {
        const float radius = marker.size.x * std::max(s.x, s.z);
        solid.size = {radius, marker.size.y * s.y, radius};
        extents = {2 * radius, solid.size.y, 2 * radius};
        break;
      }
    }
    if (marker.figure >= 0) return add_figure(o, solid, extents, marker.figure);
    add(solid, o.layer());
  }

  // The figure's parts in place of `frame` (the collider's or marker's own solid), fitted to `extents`.
  void add_figure(const SceneObject& o, const Solid& frame, Vec3 extents, int index) {
    const FigureLook& figure = look_.figures[static_cast<size_t>(index)];
    auto ratio = [](float have, float reference) { return reference > 0 ? have / reference : 1.0f; };
    const Vec3 stretch{ratio(extents.x, figure.extents.x), ratio(extents.y, figure.extents.y),
                       ratio(extents.z, figure.extents.z)};
    const float least = std::min({stretch.x, stretch.y, stretch.z});
    // The figure stands within its collider's box, give or take a wheel: it is kept or left out whole.
    if (!within_reach(frame.position, extents.magnitude(), o.layer())) return;
    // Parts that would come out a pixel or two across (lamps, ears) are left out far off.
    const float smallest = distance(frame.position, eye_) * kSmallestPartPerMetre;
    float walking = -1;  // how much of a walk the body shows, found when a part first asks
    for (const FigurePart& part : figure.parts) {
      Solid solid;
      solid.shape = part.shape;
      solid.color = part.color.a > 0 ? part.color : frame.color;
      solid.pattern = part.pattern;
      solid.accent = part.accent;
      solid.period = part.period;
      solid.share = part.share;
      const bool upright = part.rotation == Quat::identity() &&
                           (part.shape == Solid::Shape::Box || part.shape == Solid::Shape::Cabin);
      solid.size = upright ? scale(part.size, stretch) : part.size * least;
      if (max3(solid.size) < smallest) continue;
      Vec3 at = scale(part.center, stretch);
      Quat turn = part.rotation;
      if (part.swing) {
        const FigureSwing& swing = *part.swing;
        float amount = 1;
        if (swing.walk) {
          if (walking < 0) walking = walk_speed(o);
          amount = swing.full_speed > 0 ? std::min(walking / swing.full_speed, 1.0f) : 1.0f;
        }
        if (amount > 0) {
          const double turns = static_cast<double>(swing.rate) * now_ + swing.phase;
          const float angle =
              swing.degrees * amount * static_cast<float>(std::sin(2 * 3.14159265358979 * turns));
          const Quat swung = Quat::angle_axis(angle, swing.axis);
          const Vec3 pivot = scale(swing.pivot, stretch);
          at = pivot + swung * (at - pivot);
          turn = swung * turn;
        }
      }
      solid.position = frame.position + frame.rotation * at;
      solid.rotation = frame.rotation * turn;
      out_.solids.push_back(solid);
    }
  }

  // The speed over the ground of the body the object rides on, m/s; 0 without one.
  static float walk_speed(const SceneObject& o) {
    const RigidBody* body = o.get_component_in_parent<RigidBody>();
    if (!body) return 0;
    const Vec3 v = body->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
  }

  // Kept when some part of it lies within the camera's draw distance for the layer.
  void add(const Solid& solid, int layer) {
    if (within_reach(solid.position, bounding_radius(solid, out_.meshes), layer))
      out_.solids.push_back(solid);
  }
  bool within_reach(Vec3 centre, float radius, int layer) const {
    const float away = distance(centre, eye_);
    const Vec3 nearest = away > radius ? centre + (eye_ - centre) * (radius / away) : eye_;
    return camera_.within_draw_distance(nearest, layer);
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
  double now_;
  DrawList& out_;
  size_t used_meshes_ = 0;
};

}  // namespace

const Camera* collect_world(const Engine& engine, const WorldLook& look, DrawList& out) {
  out.solids.clear();
  View3& view = out.view;
  view.sky = look.sky;
  view.fog = look.fog;
  const PartTypes parts;
  const SceneLights scene = find_camera_and_light(engine, parts);
  const Camera* camera = scene.main ? scene.main : scene.any;
  if (scene.light) view.light_direction = scene.light->transform().forward();
  const QualitySettings* quality = engine.find_service<QualitySettings>();
  const bool low = quality && quality->tier() == QualityTier::Low;
  view.shadows = scene.light && scene.light->shadows != LightShadows::None && !low;
  if (!camera) return nullptr;
  const Transform& eye = camera->transform();
  view.position = eye.position();
  view.rotation = eye.rotation();
  view.field_of_view = camera->field_of_view;
  view.near_clip = camera->near_clip;
  view.far_clip = camera->far_clip;
  WorldCollector collector(look, parts, *camera, engine.time().time, out);
  for (const SceneObject* root : engine.roots())
    if (root->active_self()) collector.walk(*root, Pose{});
  collector.finish();
  return camera;
}

void WorldView::collect(const Engine& engine, const WorldLook& look, DrawList& out) {
  const Camera* camera = collect_world(engine, look, out);
  chase_.apply(engine, camera, look.chase, out.view);
  scenery_.refresh(engine, look);
  if (camera) scenery_.append(out.view.position, out.solids);
}

}  // namespace stv
