// How the 3D world looks: which colour each kind of object is drawn in, which trigger volumes show, and
// the markers drawn for objects that have no shape of their own (checkpoints, rings, companions). Kinds
// are told apart by what an object is in the scene model (name, tag, layer, a component's type), so a
// game describes its world in data and the view needs no game code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.hpp"
#include "platform/render/draw_list.hpp"

namespace stv {

class SceneObject;
struct FieldInfo;
struct TypeInfo;

// Which objects an entry applies to; every condition given must hold.
struct LookMatch {
  std::string name;                     // the object's name; a prefix when it ends in '*'; empty: any
  std::string tag;                      // empty: any
  int layer = -1;                       // -1: any
  const TypeInfo* component = nullptr;  // a component of this registered type, or of one derived from it
  const FieldInfo* field = nullptr;     // with `component`: that component's registered bool field is true
  std::optional<bool> trigger;          // colliders only: a trigger (true) or a solid collider (false)

  bool matches(const SceneObject& object, std::optional<bool> collider_trigger) const;
};

// A figure's limb swinging about `pivot` (figure frame) around local `axis`: `degrees` either way, `rate`
// swings a second, starting `phase` (0..1) of a swing in. With `walk` it swings only while the object's body
// moves, the more the faster up to `full_speed` m/s; otherwise always (a wagging tail).
struct FigureSwing {
  Vec3 pivot;
  Vec3 axis = Vec3::right();
  float degrees = 0;
  float rate = 1.5f;
  float phase = 0;
  bool walk = true;
  float full_speed = 3;
};

// One part of a figure, in the figure's frame: metres at its reference `extents`, turned by `rotation`.
// Colour alpha 0 takes the colour of the look entry that drew the figure (a car's paint).
struct FigurePart {
  Solid::Shape shape = Solid::Shape::Box;
  Vec3 center;
  Vec3 size{1, 1, 1};  // as a Solid's
  Quat rotation = Quat::identity();
  Color color = Color::clear();
  Pattern pattern = Pattern::Plain;
  Color accent = Color::white();
  float period = 1;
  float share = 0.5f;
  std::optional<FigureSwing> swing;
};

// A shape made of parts that stands in for an object's collider: a car body for a chassis box, a person for
// a capsule. It is fitted to the collider: centres and upright boxes stretch with the collider's extents
// against the reference, every other part scales by the smallest of the three stretches.
struct FigureLook {
  std::string name;
  Vec3 extents{1, 1, 1};  // of the collider it was drawn for
  std::vector<FigurePart> parts;
};

// The colliders of matching objects are drawn in `color`, or not at all when `hidden`; as figure
// `figure` (an index into WorldLook::figures) instead of their own shape when it is set.
struct SolidLook {
  std::string kind;  // what the entry is for (roads, ramps...), for people reading it
  LookMatch match;
  Color color = Color::white();
  bool hidden = false;
  Pattern pattern = Pattern::Plain;
  Color accent = Color::white();
  float period = 1;
  float share = 0.5f;
  int figure = -1;
};

// A shape drawn at every matching object, in its frame: `center` before its scale, `size` as a Solid's
// (box: full extents; sphere: x the radius; capsule and cylinder: x the radius, y the height along the
// object's up axis).
struct MarkerLook {
  std::string kind;
  LookMatch match;
  Solid::Shape shape = Solid::Shape::Cylinder;
  Vec3 center;
  Vec3 size{1, 1, 1};
  Color color = Color::white();
  int figure = -1;  // drawn as this figure, fitted to `size`, instead of the shape
};

// What the view adds beside the roads (lane lines, kerbs, trees, buildings), made once per scene from the
// roads and ground the scene has. Drawn only: none of it is in the physics world.
struct SceneryLook {
  LookMatch roads;            // objects whose colliders are roads (their long axis runs along the road)
  LookMatch ground;           // the collider scenery stands on, and within
  uint32_t seed = 1;          // the same seed and roads: the same scenery
  float draw_distance = 250;  // metres from the eye
  Color line{0.95f, 0.95f, 0.9f, 1};
  float line_width = 0.15f;
  float dash = 3, dash_gap = 6;  // the centre line's dashes and gaps, metres
  float edge_inset = 0.5f;       // the edge lines from the road's sides
  Color kerb{0.8f, 0.12f, 0.1f, 1}, kerb_accent{0.95f, 0.95f, 0.95f, 1};
  float kerb_width = 0.3f, kerb_height = 0.1f, kerb_stripe = 2;
  Color trunk{0.4f, 0.27f, 0.15f, 1}, leaves{0.2f, 0.45f, 0.18f, 1};
  float tree_spacing = 14;             // along the road, metres between trees on one side
  float tree_near = 5, tree_far = 16;  // from the road's side
  std::vector<Color> buildings;        // walls; none: no buildings
  Color windows{0.25f, 0.3f, 0.38f, 1};
  float building_spacing = 40;
  float building_near = 24, building_far = 45;
  float clearance = 4;  // kept from every other collider of the scene, active or not
};

// How the chase view moves: see ChaseView.
struct ChaseLook {
  float turn_rate = 4;       // 1/s: how quickly the view swings round behind a turning vehicle
  float rise_rate = 6;       // 1/s: how quickly it follows the vehicle up and down
  float most_lag = 1.5f;     // metres the view may lag a climbing or falling vehicle
  float return_rate = 2.5f;  // 1/s: how quickly a view pulled in by a wall goes back out
  float clearance = 0.35f;   // metres kept from what the camera ray meets
  float widen = 10;          // degrees of field of view added at `widen_speed`
  float widen_speed = 160;   // km/h
};

struct WorldLook {
  Color sky{0.55f, 0.72f, 0.9f, 1};
  Color solid{0.6f, 0.6f, 0.6f, 1};  // a solid collider no entry matches
  bool unmatched_triggers = false;   // trigger volumes no entry matches are drawn (in `trigger`) or not
  Color trigger{1, 1, 1, 0.25f};
  Color wheel{0.12f, 0.12f, 0.12f, 1};
  Color wheel_hub{0.75f, 0.75f, 0.75f, 1};  // a bar across the hub that turns with the wheel; alpha 0: none
  float wheel_width = 0.25f;                // metres across the tyre
  std::vector<SolidLook> solids;            // the first entry that matches a collider decides
  std::vector<MarkerLook> markers;          // every entry that matches an object adds its marker
  std::vector<FigureLook> figures;
  float fog = 0;  // as View3::fog
  std::optional<SceneryLook> scenery;
  ChaseLook chase;

  // The entry that decides how a collider of `object` is drawn, or null for the unmatched default.
  const SolidLook* collider_entry(const SceneObject& object, bool trigger) const;
  // The colour of a collider of `object`, or nothing when it is not drawn.
  std::optional<Color> collider_color(const SceneObject& object, bool trigger) const;
};

}  // namespace stv
