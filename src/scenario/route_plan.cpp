/*
 * Builds the list of points between two places that the route driver follows, labelling each leg
 * with the ground it crosses. It looks up the road nearest to both ends, chooses between a
 * straight line and a road path, then thins the path and closes it at the target. When the search
 * finds no way, the points stay empty and a reason is given instead.
 */
#include "scenario/route_plan.hpp"

#include <cstdio>
#include <optional>

namespace scenario {

namespace {

constexpr const char* kOpenGround = "the open ground";
// Points of the way closer together than this are one.
constexpr float kSamePoint = 0.5f;

// The road piece a leg runs along, or the ground beside it.
std::string piece_of_leg(const RoadGraph& roads, stv::Vec3 a, stv::Vec3 b) {
  // The midpoint alone decides the label, so a leg running from one piece onto another is named by
  // the piece nearest its middle.
  const std::optional<RoadPoint> at = roads.nearest((a + b) * 0.5f);
  if (!at) return kOpenGround;
  const RoadPiece& piece = roads.pieces()[static_cast<size_t>(at->piece)];
  if (at->beyond_edge(piece.width / 2) > 0) return "the ground beside road piece \"" + piece.name + "\"";
  return "road piece \"" + piece.name + "\"";
}

}  // namespace

std::string place(stv::Vec3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return text;
}

RoutePlan plan_route(const RoadGraph* roads, stv::Vec3 from, stv::Vec3 to) {
  RoutePlan plan;
  const std::optional<RoadPoint> start = roads ? roads->nearest(from) : std::nullopt;
  const std::optional<RoadPoint> end = roads ? roads->nearest(to) : std::nullopt;
  const float straight = stv::flat_distance(from, to);
  // With roads 30 m from the start and 40 m from the target, a gap of 70 m or less goes straight.
  // Below this branch `roads` is not null and both lookups hold a value.
  if (!start || !end || straight <= start->distance + end->distance) {
    plan.points = {{from, kOpenGround}, {to, kOpenGround}};
    return plan;
  }
  const std::vector<stv::Vec3> way = roads->path(from, to);
  if (way.empty()) {
    plan.unreachable = "no way along the roads from road piece \"" +
                       roads->pieces()[static_cast<size_t>(start->piece)].name + "\" near " + place(from) +
                       " to road piece \"" + roads->pieces()[static_cast<size_t>(end->piece)].name +
                       "\" near " + place(to);
    return plan;
  }
  plan.points.push_back({from, kOpenGround});
  // Measured from the last point kept, not the last one seen, so steps of 0.2 m still yield a
  // point at 0.6 m.
  auto add = [&](stv::Vec3 p) {
    const stv::Vec3 last = plan.points.back().position;
    if (stv::flat_distance(p, last) < kSamePoint) return;
    plan.points.push_back({p, piece_of_leg(*roads, last, p)});
  };
  for (stv::Vec3 p : way) add(p);
  // The way ends at the target itself.
  if (plan.points.size() > 1 && stv::flat_distance(to, plan.points.back().position) < kSamePoint)
    plan.points.back().position = to;
  else
    plan.points.push_back({to, piece_of_leg(*roads, plan.points.back().position, to)});
  return plan;
}

}  // namespace scenario
