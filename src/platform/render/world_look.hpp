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

// The colliders of matching objects are drawn in `color`, or not at all when `hidden`.
struct SolidLook {
  std::string kind;  // what the entry is for (roads, ramps...), for people reading it
  LookMatch match;
  Color color = Color::white();
  bool hidden = false;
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

  // The colour of a collider of `object`, or nothing when it is not drawn.
  std::optional<Color> collider_color(const SceneObject& object, bool trigger) const;
};

}  // namespace stv
