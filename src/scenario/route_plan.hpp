// The way drive-to takes: along the roads of the world being played, from the road nearest the vehicle to
// the road nearest the target, then off the road to the target itself. A target nearer to the vehicle than
// either is to a road, and a scene without roads, get the straight line over the ground.
#pragma once

#include <string>
#include <vector>

#include "core/road_graph.hpp"
#include "scenario/route_driver.hpp"

namespace scenario {

struct RoutePlan {
  std::vector<RoutePoint> points;  // from the vehicle's place to the target, each leg named by its piece
  std::string unreachable;         // why there is no way; empty when there is one
};

// A point as the reports write it: "(x, y, z)" to a decimetre.
std::string place(stv::Vec3 p);

// `roads` may be null or empty (open ground).
RoutePlan plan_route(const RoadGraph* roads, stv::Vec3 from, stv::Vec3 to);

}  // namespace scenario
