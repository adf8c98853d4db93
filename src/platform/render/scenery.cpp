/*
 * Dresses the ground beside the roads with markings, kerbs, buildings and trees, worked out from
 * the scene's colliders. make_scenery sorts the colliders into roads, ground and obstacles, then
 * fills evenly spaced slots along both sides of each road, dropping what would stand in the way.
 * Its random numbers come from the look's seed, so the same scene and look give the same result.
 * Scenery::refresh does this work when the scene or look changes and stores the solids patch by
 * patch; append then copies the patches near the eye, so refresh has to come first.
 */
#include "platform/render/scenery.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"

namespace stv {

namespace {

// Scenery is cut into patches of ground this wide, so a view far from most of it draws only what is near.
constexpr float kPatch = 64;
// Lines and kerbs are cut into pieces of about this length (a whole number of their pattern's periods).
constexpr float kPiece = 45;
// Metres along x or z; a trigger wider than this does not keep scenery away.
constexpr float kWideTrigger = 60;

// An upright rectangle over world x and z. A turned collider gets the box around its points, so it
// may claim more ground than it covers.
struct Box2 {
  float min_x, min_z, max_x, max_z;
  bool near(Vec3 p, float margin) const {
    return p.x > min_x - margin && p.x < max_x + margin && p.z > min_z - margin && p.z < max_z + margin;
  }
};

// A road as a strip on the ground: its middle, its direction and the way across, half its length and width.
struct Strip {
  Vec3 centre;  // on the road's top
  // Unit vectors, both level, so at() and off() do not depend on a point's height.
  Vec3 along, across;
  float half_length, half_width;
  // Where a point lies: metres along from the middle, and across.
  float at(Vec3 p) const { return dot(p - centre, along); }
  float off(Vec3 p) const { return dot(p - centre, across); }
  // The margin is added to each axis separately, so the widened area keeps square corners.
  bool covers(Vec3 p, float margin) const {
    return std::fabs(at(p)) < half_length + margin && std::fabs(off(p)) < half_width + margin;
  }
};

// The same numbers for the same seed, place and purpose: splitmix64.
struct Dice {
  // Each call to next() moves this on, so adding or reordering draws changes the later numbers of
  // the same item, but not those of items with their own Dice.
  uint64_t state;
  // `a` fills the high half and `b` the low half, so different pairs give different states as long
  // as both fit in 32 bits.
  Dice(uint32_t seed, uint64_t a, uint64_t b) : state(seed * 0x9E3779B97F4A7C15ull ^ (a << 32) ^ b) {}
  float next() {  // [0, 1)
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The 24 bits kept fit a float exactly, so the largest result is just under 1 and does not
    // round up to it.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  }
  float between(float lo, float hi) { return lo + (hi - lo) * next(); }
};

// The collider's corners (or enough points of it) in the world.
void world_points(const SceneObject& o, const Collider& c, std::vector<Vec3>& out) {
  // The caller reuses one vector for all colliders. A mesh without vertices leaves it empty, which
  // the caller must check before box_of.
  out.clear();
  const ShapeDesc d = c.shape();
  const Transform& t = o.transform();
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the sides: 5 is binary 101, giving +x, -y, +z.
        const Vec3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        out.push_back(t.transform_point(d.center + scale(d.size, corner)));
      }
      break;
    case ShapeDesc::Kind::Mesh:
      if (d.vertices)
        for (Vec3 v : *d.vertices) out.push_back(t.transform_point(v));
      break;
    default: {
      const Vec3 s = t.lossy_scale();
      // The largest scale is applied to the larger of radius and half height, so the cube holds
      // the shape however it is turned. Two opposite corners are then enough for box_of: radius
      // 0.5 and height 2 at scale 1 reach 1 each way.
      const float r = std::max(d.radius, d.kind == ShapeDesc::Kind::Capsule ? d.height / 2 : 0.0f) *
                      std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
      const Vec3 c0 = t.transform_point(d.center);
      out.push_back(c0 - Vec3::one() * r);
      out.push_back(c0 + Vec3::one() * r);
    }
  }
}

Box2 box_of(const std::vector<Vec3>& points, float& top) {
  // Starts inside out so that the first point sets every side; without points it would stay that
  // way.
  Box2 b{1e30f, 1e30f, -1e30f, -1e30f};
  top = -1e30f;
  for (Vec3 p : points) {
    b.min_x = std::min(b.min_x, p.x);
    b.max_x = std::max(b.max_x, p.x);
    b.min_z = std::min(b.min_z, p.z);
    b.max_z = std::max(b.max_z, p.z);
    top = std::max(top, p.y);
  }
  return b;
}

// The strip a road's collider covers: its long side runs along the road.
bool strip_of(const SceneObject& o, const Collider& c, Strip& out) {
  const ShapeDesc d = c.shape();
  Vec3 lo, hi;
  if (d.kind == ShapeDesc::Kind::Box) {
    lo = d.center - d.size * 0.5f;
    hi = d.center + d.size * 0.5f;
  } else if (d.kind == ShapeDesc::Kind::Mesh && d.vertices && !d.vertices->empty()) {
    lo = hi = d.vertices->front();
    for (Vec3 v : *d.vertices) {
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
  } else {
    return false;
  }
  const Transform& t = o.transform();
  const Vec3 mid = (lo + hi) * 0.5f;
  const Vec3 top = t.transform_point({mid.x, hi.y, mid.z});
  // From the middle of the top to the middle of its +x and +z sides, so the lengths are half
  // extents in the world with the object's scale and rotation included.
  const Vec3 x = t.transform_point({hi.x, hi.y, mid.z}) - top,
             z = t.transform_point({mid.x, hi.y, hi.z}) - top;
  const Vec3 flat_x{x.x, 0, x.z}, flat_z{z.x, 0, z.z};
  // The longer level side gives the direction: a box 8 wide and 100 long becomes half_length 50
  // and half_width 4.
  const bool along_x = flat_x.magnitude() > flat_z.magnitude();
  const Vec3 half_long = along_x ? flat_x : flat_z, half_wide = along_x ? flat_z : flat_x;
  // Turns away patches under 2 metres long or 1 wide, and keeps a zero vector from being
  // normalized below.
  if (half_long.magnitude() < 1 || half_wide.magnitude() < 0.5f) return false;
  out.centre = top;
  out.along = half_long.normalized();
  out.across = cross(Vec3::up(), out.along).normalized();
  out.half_length = half_long.magnitude();
  out.half_width = half_wide.magnitude();
  return true;
}

// The stretches of [from, to] along `road` that no other road crosses.
std::vector<std::pair<float, float>> open_stretches(const Strip& road, const std::vector<Strip>& roads,
                                                    float margin) {
  std::vector<std::pair<float, float>> cut;
  for (const Strip& other : roads) {
    // Compared by address, so `road` must be an element of `roads`; a copy would be cut by its own
    // original and come out with no open stretch.
    if (&other == &road) continue;
    float lo = 1e30f, hi = -1e30f, off_lo = 1e30f, off_hi = -1e30f;
    for (float a : {-1.0f, 1.0f})
      for (float b : {-1.0f, 1.0f}) {
        // The other road's four corners are measured along and across this one. A road crossing at
        // a slant therefore cuts out the full length its corners span.
        const Vec3 corner =
            other.centre + other.along * (a * other.half_length) + other.across * (b * other.half_width);
        lo = std::min(lo, road.at(corner));
        hi = std::max(hi, road.at(corner));
        off_lo = std::min(off_lo, road.off(corner));
        off_hi = std::max(off_hi, road.off(corner));
      }
    if (off_hi < -road.half_width - margin || off_lo > road.half_width + margin) continue;
    cut.emplace_back(lo - margin, hi + margin);
  }
  // Sorted by start, overlapping cuts merge in one sweep. On a road from -50 to 50, cuts (-10, 10)
  // and (5, 20) leave (-50, -10) and (20, 50).
  std::sort(cut.begin(), cut.end());
  std::vector<std::pair<float, float>> open;
  float from = -road.half_length;
  for (const auto& [lo, hi] : cut) {
    if (lo > from) open.emplace_back(from, std::min(lo, road.half_length));
    // The max keeps a short cut lying inside a longer one from moving the start back.
    from = std::max(from, hi);
  }
  if (from < road.half_length) open.emplace_back(from, road.half_length);
  return open;
}

// Holds references to the look and the output vector, so both must outlive it.
struct Maker {
  const SceneryLook& look;
  std::vector<Solid>& out;

  // A strip of boxes along `road` over [from, to], `off` metres across, from `base` up `height` metres.
  void strip(const Strip& road, float from, float to, float off, float base, float width, float height,
             Color color, Pattern pattern, Color accent, float period, float share = 0.5f) {
    // A whole number of periods per piece, so no pattern is broken off at a joint: period 6 gives
    // 8 periods, 48 metres. A period too long for that rounds to 0 and becomes the step itself. It
    // must be above zero.
    const float step = std::max(period, std::round(kPiece / period) * period);
    // The small allowance stops float rounding from adding a sliver at the end.
    for (float a = from; a < to - 0.01f; a += step) {
      const float b = std::min(a + step, to);
      Solid s;
      s.shape = Solid::Shape::Box;
      s.position =
          road.centre + road.along * ((a + b) / 2) + road.across * off + Vec3::up() * (base + height / 2);
      s.rotation = Quat::look_rotation(road.along);
      s.size = {width, height, b - a};
      s.color = color;
      s.pattern = pattern;
      s.accent = accent;
      s.period = period;
      s.share = share;
      out.push_back(s);
    }
  }

  void markings(const Strip& road, const std::vector<Strip>& roads) {
    const float kerb = look.kerb_width;
    // The kerb's width as margin makes lines and kerbs stop clear of the crossing road's edge.
    for (const auto& [from, to] : open_stretches(road, roads, kerb)) {
      // One period is a dash and its gap, and the share is the drawn part: a dash of 3 with a gap
      // of 6 gives period 9 and share 1/3.
      strip(road, from, to, 0, 0, look.line_width, 0.02f, look.line, Pattern::Dashes, look.line,
            look.dash + look.dash_gap, look.dash / (look.dash + look.dash_gap));
      for (float side : {-1.0f, 1.0f}) {
        const float edge = road.half_width - look.edge_inset;
        // Closer in than this, the edge lines would touch the middle line, so a narrow road goes
        // without them.
        if (edge > look.line_width)
          strip(road, from, to, side * edge, 0, look.line_width, 0.02f, look.line, Pattern::Plain, look.line,
                1);
        // Sunk 0.05 below the road's top and made taller by as much, so no gap shows beneath and
        // the top still stands at kerb_height.
        strip(road, from, to, side * (road.half_width + kerb / 2), -0.05f, kerb, look.kerb_height + 0.05f,
              look.kerb, Pattern::Stripes, look.kerb_accent, 2 * look.kerb_stripe);
      }
    }
  }

  // `tall` scales every part, so trunk and crown keep their proportions: at 1 the trunk is 3 high
  // and the crown's centre is at 3.9.
  void tree(Vec3 ground, Dice& dice) {
    const float tall = dice.between(0.8f, 1.4f);
    Solid trunk;
    trunk.shape = Solid::Shape::Cylinder;
    trunk.size = {0.22f * tall, 3.0f * tall, 0.22f * tall};
    trunk.position = ground + Vec3::up() * (trunk.size.y / 2);
    trunk.color = look.trunk;
    out.push_back(trunk);
    const float shade = dice.between(0.8f, 1.15f);
    Solid crown;
    crown.shape = Solid::Shape::Sphere;
    crown.size = Vec3::one() * (1.9f * tall);
    crown.position = ground + Vec3::up() * (trunk.size.y + 0.9f * tall);
    crown.color = {look.leaves.r * shade, look.leaves.g * shade, look.leaves.b * shade, 1};
    out.push_back(crown);
    Solid top = crown;
    top.size = Vec3::one() * (1.3f * tall);
    top.position = crown.position + Vec3{0.4f * tall, 1.4f * tall, -0.3f * tall};
    out.push_back(top);
  }

  void building(Vec3 ground, const Strip& road, Vec3 size, Dice& dice) {
    Solid b;
    b.shape = Solid::Shape::Box;
    b.size = size;
    b.position = ground + Vec3::up() * (size.y / 2);
    b.rotation = Quat::look_rotation(road.along);
    // Needs at least one building colour, which make_scenery checks before placing any; the
    // remainder keeps the index in range.
    b.color = look.buildings[static_cast<size_t>(dice.next() * static_cast<float>(look.buildings.size())) %
                             look.buildings.size()];
    b.pattern = Pattern::Windows;
    b.accent = look.windows;
    // Heights come in multiples of 3, so the walls hold whole storeys.
    b.period = 3;
    out.push_back(b);
    Solid roof = b;
    // The slab sticks out 0.2 on each side, and its centre, 0.2 above the walls, puts its
    // underside right on them.
    roof.size = {size.x + 0.4f, 0.4f, size.z + 0.4f};
    roof.position = ground + Vec3::up() * (size.y + 0.2f);
    roof.color = {b.color.r * 0.6f, b.color.g * 0.6f, b.color.b * 0.6f, 1};
    roof.pattern = Pattern::Plain;
    out.push_back(roof);
  }
};

}  // namespace

// Needs world.scenery to be set; refresh tests it before calling.
std::vector<Solid> make_scenery(const Engine& engine, const WorldLook& world) {
  const SceneryLook& look = *world.scenery;
  std::vector<Strip> roads;
  std::vector<Box2> obstacles;
  Box2 ground{0, 0, 0, 0};
  float ground_y = 0;
  bool has_ground = false;
  std::vector<Vec3> points;
  for (const SceneObject* o : engine.objects_in_hierarchy_order()) {
    for (const Collider* c : o->get_components<Collider>()) {
      // Roads are tested first: a matching collider is not ground or an obstacle either, even when
      // strip_of refuses it.
      if (look.roads.matches(*o, c->is_trigger())) {
        Strip s;
        if (strip_of(*o, *c, s)) roads.push_back(s);
        continue;
      }
      world_points(*o, *c, points);
      if (points.empty()) continue;
      float top = 0;
      const Box2 box = box_of(points, top);
      // A trigger is in the way only where it shows (a start point), not as a wide area nothing draws.
      if (c->is_trigger() && (!world.collider_color(*o, true) || box.max_x - box.min_x > kWideTrigger ||
                              box.max_z - box.min_z > kWideTrigger))
        continue;
      if (look.ground.matches(*o, c->is_trigger())) {
        // The first ground collider in hierarchy order sets the area and height; later ones are
        // passed over without becoming obstacles.
        if (!has_ground) {
          ground = box;
          ground_y = top;
          has_ground = true;
        }
        continue;
      }
      obstacles.push_back(box);
    }
  }
  std::vector<Solid> out;
  // Without both ground and a road nothing is made, not even markings.
  if (!has_ground || roads.empty()) return out;
  Maker make{look, out};
  for (const Strip& road : roads) make.markings(road, roads);

  auto on_ground = [&](Vec3 p, float margin) {
    return p.x > ground.min_x + margin && p.x < ground.max_x - margin && p.z > ground.min_z + margin &&
           p.z < ground.max_z - margin;
  };
  auto off_roads = [&](Vec3 p, float margin) {
    return std::none_of(roads.begin(), roads.end(), [&](const Strip& r) { return r.covers(p, margin); });
  };
  // Looks at the obstacles as they are at the time of the call, so buildings added further down
  // count at once.
  auto clear = [&](Vec3 p, float margin) {
    return std::none_of(obstacles.begin(), obstacles.end(), [&](const Box2& b) { return b.near(p, margin); });
  };
  for (size_t r = 0; r < roads.size(); ++r) {
    const Strip& road = roads[r];
    for (int side = 0; side < 2; ++side) {
      const float sign = side ? 1.0f : -1.0f;
      // Slots run while their middle lies on the road: 100 metres at spacing 30 gives middles 15,
      // 45 and 75, so three. The lower limit on spacing also bounds the loop.
      if (!look.buildings.empty() && look.building_spacing > 1)
        for (int i = 0; (static_cast<float>(i) + 0.5f) * look.building_spacing < 2 * road.half_length; ++i) {
          // Numbers depend on seed, road, side and slot, so a skipped slot does not shift its
          // neighbours. The offset keeps buildings off the trees' numbers.
          Dice dice(look.seed, r * 2 + side, 0x100000u + static_cast<uint64_t>(i));
          if (dice.next() < 0.25f) continue;  // gaps between the blocks
          // Braces draw left to right, so the order of the numbers is fixed. The height is 2 to 7
          // storeys: a draw of 4.6 gives 12 metres.
          const Vec3 size{dice.between(10, 18), 3 * std::floor(dice.between(2, 8)), dice.between(10, 16)};
          const float along =
              -road.half_length + (static_cast<float>(i) + dice.between(0.3f, 0.7f)) * look.building_spacing;
          // Half the width is added so the near wall, not the middle, keeps building_near from the
          // road's edge. The max copes with a far limit below the near one.
          const float off = road.half_width + look.building_near + size.x / 2 +
                            dice.next() * std::max(look.building_far - look.building_near, 0.0f);
          Vec3 at = road.centre + road.along * along + road.across * (sign * off);
          at.y = ground_y;
          // Half the diagonal covers the footprint at any heading: 12 by 16 gives 10.
          const float reach = 0.5f * std::sqrt(size.x * size.x + size.z * size.z);
          if (!on_ground(at, reach) || !off_roads(at, reach + 2) || !clear(at, reach + look.clearance))
            continue;
          make.building(at, road, size, dice);
          // Later buildings and trees must avoid this one, which is why a side's buildings are
          // placed before its trees.
          obstacles.push_back({at.x - reach, at.z - reach, at.x + reach, at.z + reach});
        }
      if (look.tree_spacing > 1)
        for (int i = 0; (static_cast<float>(i) + 0.5f) * look.tree_spacing < 2 * road.half_length; ++i) {
          Dice dice(look.seed, r * 2 + side, static_cast<uint64_t>(i));
          const float along =
              -road.half_length + (static_cast<float>(i) + dice.between(0.2f, 0.8f)) * look.tree_spacing;
          const float off =
              road.half_width + dice.between(look.tree_near, std::max(look.tree_near, look.tree_far));
          Vec3 at = road.centre + road.along * along + road.across * (sign * off);
          at.y = ground_y;
          constexpr float kCrown = 2.5f;
          // One metre less than tree_near, so rounding cannot reject a tree standing at exactly
          // that distance from its own road.
          if (!on_ground(at, kCrown) || !off_roads(at, look.tree_near - 1) ||
              !clear(at, kCrown + look.clearance))
            continue;
          make.tree(at, dice);
        }
    }
  }
  return out;
}

void Scenery::refresh(const Engine& engine, const WorldLook& look) {
  // The look is recognised by its address, so changing one in place does not cause a rebuild.
  if (engine.active_scene_id() == scene_ && &look == look_) return;
  scene_ = engine.active_scene_id();
  look_ = &look;
  solids_.clear();
  patches_.clear();
  // The old solids are already cleared, so a look without scenery leaves append nothing to copy.
  if (!look.scenery) return;
  draw_distance_ = look.scenery->draw_distance;
  std::vector<Solid> made = make_scenery(engine, look);
  // Patch by patch, in a fixed order of patches.
  std::map<std::pair<int, int>, std::vector<Solid>> by_patch;
  // Floor, not a plain cast: x = -10 belongs to cell -1, while a cast would put it in cell 0 and
  // make that patch twice as wide.
  for (const Solid& s : made)
    by_patch[{static_cast<int>(std::floor(s.position.x / kPatch)),
              static_cast<int>(std::floor(s.position.z / kPatch))}]
        .push_back(s);
  for (const auto& [cell, list] : by_patch) {
    Patch p;
    p.centre = {(static_cast<float>(cell.first) + 0.5f) * kPatch, 0,
                (static_cast<float>(cell.second) + 0.5f) * kPatch};
    p.radius = 0;
    p.begin = static_cast<uint32_t>(solids_.size());
    for (const Solid& s : list) {
      const Vec3 flat{s.position.x - p.centre.x, 0, s.position.z - p.centre.z};
      // A sphere's or cylinder's size.x is a radius, which half the diagonal can miss: radius 2
      // gives 1.73. Adding size.x makes the circle large enough for those too.
      p.radius = std::max(p.radius, flat.magnitude() + s.size.magnitude() / 2 + s.size.x);
      solids_.push_back(s);
    }
    p.end = static_cast<uint32_t>(solids_.size());
    patches_.push_back(p);
  }
}

void Scenery::append(Vec3 eye, std::vector<Solid>& out) const {
  if (solids_.empty()) return;
  out.reserve(out.size() + solids_.size());
  for (const Patch& p : patches_) {
    const Vec3 flat{eye.x - p.centre.x, 0, eye.z - p.centre.z};
    // Measured level to the patch's nearest possible edge: 400 away with radius 50 is 350, skipped
    // at a draw distance of 300. A patch within reach is copied whole.
    if (flat.magnitude() - p.radius > draw_distance_) continue;
    out.insert(out.end(), solids_.begin() + p.begin, solids_.begin() + p.end);
  }
}

}  // namespace stv
