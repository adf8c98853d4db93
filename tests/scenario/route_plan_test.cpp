// The way drive-to plans: along the roads and round their corners, straight where the target is nearer
// than the roads, and no way between roads that do not meet.
#include "scenario/route_plan.hpp"

#include <gtest/gtest.h>

namespace scenario {
namespace {

// An L of two pieces, "south" from (0, 0) to (0, 100) and "east" from there to (100, 100), and a piece
// "island" that meets neither.
RoadGraph roads() {
  RoadGraph g;
  const int a = g.add_node("a", {0, 0, 0}), b = g.add_node("b", {0, 0, 100}),
            c = g.add_node("c", {100, 0, 100});
  g.add_piece("south", RoadKind::Straight, a, b, 12);
  g.add_piece("east", RoadKind::Straight, b, c, 12);
  const int d = g.add_node("d", {300, 0, -200}), e = g.add_node("e", {300, 0, -300});
  g.add_piece("island", RoadKind::Straight, d, e, 12);
  return g;
}

TEST(RoutePlan, FollowsTheRoadsRoundTheirCornersAndEndsAtTheTarget) {
  const RoadGraph g = roads();
  const stv::Vec3 from{20, 0, 10}, to{90, 0, 120};
  const RoutePlan plan = plan_route(&g, from, to);
  ASSERT_TRUE(plan.unreachable.empty()) << plan.unreachable;
  ASSERT_GE(plan.points.size(), 4u);
  EXPECT_EQ(plan.points.front().position, from);
  EXPECT_EQ(plan.points.back().position, to);
  // Onto the road beside the vehicle, up it to the corner, along the other piece, off it to the target.
  EXPECT_EQ(plan.points[1].piece, "the ground beside road piece \"south\"");
  bool corner = false;
  for (const RoutePoint& p : plan.points) corner |= stv::flat_distance(p.position, {0, 0, 100}) < 0.5f;
  EXPECT_TRUE(corner);
  EXPECT_EQ(plan.points[plan.points.size() - 2].piece, "road piece \"east\"");
  EXPECT_EQ(plan.points.back().piece, "the ground beside road piece \"east\"");
}

TEST(RoutePlan, TheStraightLineWhereTheTargetIsNearerThanTheRoadsOrThereAreNone) {
  const RoadGraph g = roads();
  const RoadGraph none;
  struct Case {
    const RoadGraph* roads;
    stv::Vec3 from, to;
  };
  for (const Case& c : {Case{&g, {50, 0, 40}, {60, 0, 50}}, Case{&none, {0, 0, 0}, {500, 0, 500}},
                        Case{nullptr, {0, 0, 0}, {500, 0, 500}}}) {
    const RoutePlan plan = plan_route(c.roads, c.from, c.to);
    ASSERT_EQ(plan.points.size(), 2u);
    EXPECT_EQ(plan.points[0].position, c.from);
    EXPECT_EQ(plan.points[1].position, c.to);
    EXPECT_EQ(plan.points[1].piece, "the open ground");
  }
}

TEST(RoutePlan, RoadsThatDoNotMeetLeaveNoWaySayingBetweenWhichPieces) {
  const RoadGraph g = roads();
  const RoutePlan plan = plan_route(&g, {5, 0, 50}, {310, 0, -250});
  EXPECT_TRUE(plan.points.empty());
  EXPECT_EQ(
      plan.unreachable,
      "no way along the roads from road piece \"south\" near (5.0, 0.0, 50.0) to road piece \"island\" near "
      "(310.0, 0.0, -250.0)");
}

}  // namespace
}  // namespace scenario
