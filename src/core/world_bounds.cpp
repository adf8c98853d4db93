#include "core/world_bounds.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/physics/rigid_body.hpp"

namespace {

constexpr float kLift = 3;         // as the reset button lifts a vehicle
constexpr float kRoadMargin = 2;   // the point lands this far inside the road's edges
constexpr float kEdgeMargin = 20;  // and this far inside the world's, so it is not out again at once

std::string text(stv::Vec3 v) {
  char out[96];
  std::snprintf(out, sizeof out, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
  return out;
}

}  // namespace

bool WorldBounds::inside(stv::Vec3 p) const {
  return p.y >= kill_height && std::fabs(p.x) <= edge && std::fabs(p.z) <= edge;
}

stv::Vec3 WorldBounds::return_point(stv::Vec3 p, std::string& road) const {
  road.clear();
  const float e = std::max(0.0f, edge - kEdgeMargin);
  const stv::Vec3 inside{std::clamp(p.x, -e, e), p.y, std::clamp(p.z, -e, e)};
  const std::optional<RoadPoint> near = roads.nearest(inside);
  // Without a road: straight above the nearest spot of the map.
  if (!near)
    return stv::Vec3{std::clamp(p.x, -edge, edge), 0, std::clamp(p.z, -edge, edge)} + stv::Vec3{0, kLift, 0};
  const RoadPiece& piece = roads.pieces()[static_cast<size_t>(near->piece)];
  road = piece.name;
  // As far across the road as the body was, short of its edge.
  const stv::Vec3 off{inside.x - near->position.x, 0, inside.z - near->position.z};
  const float room = std::max(0.0f, piece.width / 2 - kRoadMargin);
  const stv::Vec3 across = off.magnitude() > room ? off.normalized() * room : off;
  return near->position + across + stv::Vec3{0, kLift + kRoadTop, 0};
}

void WorldBounds::fixed_update() {
  for (const stv::Ref<stv::RigidBody>& ref : watched) {
    stv::RigidBody* body = ref.get();
    // A kinematic body is placed by code on purpose; only what physics carried away is brought back.
    if (!body || !body->is_active_and_enabled() || body->is_kinematic()) continue;
    if (!inside(body->transform().position())) put_back(*body);
  }
}

void WorldBounds::put_back(stv::RigidBody& body) {
  const stv::Vec3 from = body.transform().position();
  std::string road;
  const stv::Vec3 to = return_point(from, road);
  body.teleport(to, stv::Quat::euler(0, body.transform().euler_angles().y, 0), false);
  engine().log().plain("WorldBounds: '" + body.object().name() + "' left the world at " + text(from) +
                       "; put back on " + (road.empty() ? std::string("the map") : "road '" + road + "'") +
                       " at " + text(to) + ".");
}

void WorldBounds::describe(stv::TypeBuilder<WorldBounds>& t) {
  t.field("edge", &WorldBounds::edge).field("kill_height", &WorldBounds::kill_height);
}
