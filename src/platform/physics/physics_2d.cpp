/*
 * Once per fixed step, finds which 2D shapes overlap and reports the overlaps that have just
 * begun. Colliders and bodies list themselves by slot id when enabled and leave when disabled. The
 * step measures body velocities from how far the transforms moved, builds the world shapes, and
 * tests those that have a body against shapes of another body or of none. The sorted result is
 * compared with the pairs kept from the step before, and new pairs are delivered to both sides.
 * Handlers may disable or destroy things, so receivers and pairs are looked up again during
 * delivery.
 */
#include "platform/physics/physics_2d.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/engine/engine.hpp"

namespace stv {

namespace {

float dot2(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
float cross2(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
Vec2 xy(Vec3 v) {
  return {v.x, v.y};
}

// Gives the interval the shape covers along `axis`, which need not have unit length: corner
// projections grow with that length, so the radius is multiplied by it too. On axis (0, 2) a
// circle of radius 1 at (0, 3) covers 4 to 8. A polygon needs at least one point; overlaps()
// checks that first.
void project(const Shape2D& s, Vec2 axis, float& lo, float& hi) {
  if (s.circle) {
    const float c = dot2(s.center, axis);
    const float r = s.radius * std::sqrt(dot2(axis, axis));
    lo = c - r;
    hi = c + r;
    return;
  }
  lo = hi = dot2(s.points[0], axis);
  for (Vec2 p : s.points) {
    const float d = dot2(p, axis);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

// Turns every edge, the closing one included, by 90 degrees. The normals keep the edge's length,
// which is harmless because both shapes are projected on the same axis.
void add_edge_normals(const Shape2D& s, std::vector<Vec2>& axes) {
  if (s.circle) return;
  for (size_t i = 0; i < s.points.size(); ++i) {
    Vec2 e = s.points[(i + 1) % s.points.size()] - s.points[i];
    axes.push_back({-e.y, e.x});
  }
}

// For a circle against a polygon: the axis through the circle's centre and the polygon's nearest corner.
void add_corner_axis(const Shape2D& circle, const Shape2D& polygon, std::vector<Vec2>& axes) {
  // Edge normals alone miss a gap across a corner. A circle of radius 0.5 at (0.9, 0.9) overlaps
  // the unit square around the origin on both x and y, yet the corner (0.5, 0.5) is about 0.57
  // away; this axis finds the gap.
  if (!circle.circle || polygon.circle) return;
  Vec2 best = polygon.points[0];
  for (Vec2 p : polygon.points)
    if (dot2(p - circle.center, p - circle.center) < dot2(best - circle.center, best - circle.center))
      best = p;
  axes.push_back(best - circle.center);
}

}  // namespace

// Separating-axis test for convex shapes: one axis on which the intervals are apart proves a gap,
// and finding none means overlap. Shapes that just touch count as overlapping.
bool overlaps(const Shape2D& a, const Shape2D& b) {
  if ((!a.circle && a.points.empty()) || (!b.circle && b.points.empty())) return false;
  if (a.circle && b.circle) {
    const Vec2 d = a.center - b.center;
    const float r = a.radius + b.radius;
    return dot2(d, d) <= r * r;
  }
  std::vector<Vec2> axes;
  add_edge_normals(a, axes);
  add_edge_normals(b, axes);
  add_corner_axis(a, b, axes);
  add_corner_axis(b, a, axes);
  for (Vec2 axis : axes) {
    // A repeated corner, or a circle centred on a corner, gives a zero axis, which projects
    // everything to 0 and can tell nothing.
    if (axis.x == 0 && axis.y == 0) continue;
    float a_lo, a_hi, b_lo, b_hi;
    project(a, axis, a_lo, a_hi);
    project(b, axis, b_lo, b_hi);
    if (a_hi < b_lo || b_hi < a_lo) return false;
  }
  return true;
}

// ---------------------------------------------------------------- shapes

Vec2 Collider2D::to_world(Vec2 local) const {
  return xy(transform().transform_point({local.x + offset.x, local.y + offset.y, 0}));
}

// Searches from the collider's own object upward. A disabled body does not end the search, so a
// body further up can take over.
Rigidbody2D* Collider2D::attached_rigidbody() const {
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (Rigidbody2D* b = o->get_component<Rigidbody2D>(); b && b->is_active_and_enabled()) return b;
  return nullptr;
}

void Collider2D::on_enable() {
  engine().service<Physics2D>().add(*this);
}

void Collider2D::on_disable() {
  if (Physics2D* p = engine().find_service<Physics2D>()) p->remove(*this);
}

void Collider2D::describe(TypeBuilder<Collider2D>& t) {
  t.field("is_trigger", &Collider2D::is_trigger);
}

bool PolygonCollider2D::set_points(std::vector<Vec2> points) {
  auto refuse = [&](const std::string& why) {
    engine().log().error("PolygonCollider2D on '" + object().path() + "': " + why +
                         "; the outline is not changed.");
    return false;
  };
  if (points.size() < 3)
    return refuse("an outline needs at least 3 points, got " + std::to_string(points.size()));
  // Holds the turning direction of the first corner that is not straight; later corners must turn
  // the same way. Straight corners count as 0 and are accepted, so extra points along an edge do
  // no harm.
  int sign = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2 a = points[i], b = points[(i + 1) % points.size()], c = points[(i + 2) % points.size()];
    const float turn = cross2(b - a, c - b);
    // Must come before the sign is taken: NaN is neither above nor below 0 and would pass as a
    // straight corner.
    if (!std::isfinite(turn)) return refuse("point " + std::to_string(i) + " is not a finite point");
    const int s = turn > 0 ? 1 : (turn < 0 ? -1 : 0);
    if (s != 0 && sign != 0 && s != sign)
      return refuse("the outline is not convex at point " + std::to_string((i + 1) % points.size()));
    if (s != 0) sign = s;
  }
  if (sign == 0) return refuse("the points lie on one line");
  points_ = std::move(points);
  return true;
}

Shape2D PolygonCollider2D::world_shape() const {
  Shape2D s;
  for (Vec2 p : points_) s.points.push_back(to_world(p));
  return s;
}

void PolygonCollider2D::describe(TypeBuilder<PolygonCollider2D>& t) {
  t.property<int>("point_count",
                  [](const PolygonCollider2D& c) { return static_cast<int>(c.points().size()); });
}

Shape2D CircleCollider2D::world_shape() const {
  Shape2D s;
  s.circle = true;
  s.center = to_world({0, 0});
  const Vec3 scale = transform().lossy_scale();
  // The shape stays a circle under uneven scale by taking the larger of the two: radius 0.5 at
  // scale (2, -3) becomes 1.5.
  s.radius = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
  return s;
}

void CircleCollider2D::describe(TypeBuilder<CircleCollider2D>& t) {
  t.field("radius", &CircleCollider2D::radius);
}

void Rigidbody2D::on_enable() {
  engine().service<Physics2D>().add(*this);
}

void Rigidbody2D::on_disable() {
  if (Physics2D* p = engine().find_service<Physics2D>()) p->remove(*this);
}

void Rigidbody2D::describe(TypeBuilder<Rigidbody2D>& t) {
  t.property<Vec3>("velocity", [](const Rigidbody2D& b) { return Vec3{b.velocity().x, b.velocity().y, 0}; });
}

// ---------------------------------------------------------------- world

Physics2D::Physics2D(Engine& engine)
    : engine_(engine), system_(engine.add_system(Phase::FixedStep, [this] { step(); })) {}

void Physics2D::add(Collider2D& c) {
  // A fresh serial on each enable puts a re-enabled collider last in delivery order and makes its
  // overlaps count as new.
  c.serial_ = next_serial_++;
  colliders_.push_back(c.slot_id());
}

void Physics2D::remove(Collider2D& c) {
  std::erase(colliders_, c.slot_id());
  // Dropping the pairs at once is what lets a running step() see that a pair has ended. Erasing
  // keeps the rest sorted.
  std::erase_if(pairs_, [&](const Pair& p) { return p.a == c.serial_ || p.b == c.serial_; });
}

void Physics2D::add(Rigidbody2D& b) {
  // Makes the first step after enabling report zero velocity instead of a jump from wherever the
  // body was last measured.
  b.placed_ = false;
  bodies_.push_back(b.slot_id());
}

void Physics2D::remove(Rigidbody2D& b) {
  std::erase(bodies_, b.slot_id());
}

void Physics2D::deliver(Collider2D& self, Collider2D& other, bool trigger) {
  Rigidbody2D* own_body = self.attached_rigidbody();
  Rigidbody2D* other_body = other.attached_rigidbody();
  // Ids are collected before any handler runs, because handlers may change the component lists;
  // each id is resolved again just before its call.
  std::vector<SlotId> ids;
  for (Component* c : self.object().get_components<Component>()) ids.push_back(c->slot_id());
  // The body's object is added only when it is a different one, so no component is called twice.
  if (own_body && &own_body->object() != &self.object())
    for (Component* c : own_body->object().get_components<Component>()) ids.push_back(c->slot_id());
  Collision2D collision{
      &other,
      &self,
      other_body,
      &other.object(),
      (own_body ? own_body->velocity() : Vec2{}) - (other_body ? other_body->velocity() : Vec2{}),
      1};
  const Ref<Collider2D> other_ref(other);
  for (SlotId id : ids) {
    Component* c = engine_.resolve_component(id);
    Collider2D* o = other_ref.get();
    if (!c || !o) continue;
    if (trigger)
      c->on_trigger_enter_2d(*o);
    else
      c->on_collision_enter_2d(collision);
  }
}

void Physics2D::step() {
  const float dt = engine_.time().fixed_delta_time;
  for (SlotId id : bodies_) {
    auto* b = static_cast<Rigidbody2D*>(engine_.resolve_component(id));
    if (!b) continue;
    const Vec2 p = xy(b->transform().position());
    // Distance moved over step time: 0.1 units in a 0.02 s step reads as 5 units per second.
    b->velocity_ = b->placed_ ? (p - b->last_position_) * (1.0f / dt) : Vec2{};
    b->last_position_ = p;
    b->placed_ = true;
  }

  struct Item {
    Collider2D* collider;
    Rigidbody2D* body;
    Shape2D shape;
  };
  std::vector<Item> items;
  for (SlotId id : colliders_)
    if (auto* c = static_cast<Collider2D*>(engine_.resolve_component(id)))
      items.push_back({c, c->attached_rigidbody(), c->world_shape()});

  std::vector<Pair> now;
  for (const Item& mover : items) {
    if (!mover.body) continue;
    for (const Item& other : items) {
      // Shapes of one body do not meet each other, and this also skips the shape itself. Two
      // shapes that both lack a body are not tested at all.
      if (other.body == mover.body || !overlaps(mover.shape, other.shape)) continue;
      const uint64_t a = mover.collider->serial_, b = other.collider->serial_;
      // Two overlapping shapes with different bodies are found from both sides; ordering the
      // serials makes both finds equal, so 7 against 3 and 3 against 7 both give {3, 7} and the
      // duplicate goes below.
      now.push_back({std::min(a, b), std::max(a, b)});
    }
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end(), [](auto& x, auto& y) { return x.a == y.a && x.b == y.b; }),
            now.end());
  std::vector<Pair> begun;
  std::set_difference(now.begin(), now.end(), pairs_.begin(), pairs_.end(), std::back_inserter(begun));
  // Stored before delivery, so that a handler disabling a collider edits the list checked in the
  // loop below.
  pairs_ = now;

  auto find = [&](uint64_t serial) -> Ref<Collider2D> {
    for (const Item& i : items)
      if (i.collider->serial_ == serial) return i.collider;
    return nullptr;
  };
  for (const Pair& p : begun) {
    // A handler may have switched a shape off, which drops its pairs.
    if (!std::binary_search(pairs_.begin(), pairs_.end(), p)) continue;
    Ref<Collider2D> a = find(p.a), b = find(p.b);
    if (!a || !b) continue;
    const bool trigger = a->is_trigger || b->is_trigger;
    deliver(*a, *b, trigger);
    // The first delivery may have destroyed either collider, so both references are tested again.
    if (a && b) deliver(*b, *a, trigger);
  }
}

}  // namespace stv
