/*
 * Checks the road graph against a small town of straight roads and one curve whose distances can
 * be worked out by hand. The fixture builds nodes first and then the pieces that join them,
 * because a piece names its ends by the numbers add_node returned. The tests go from single points
 * to whole trips: nearest() puts a position on a centre line, and path() and path_length() join
 * two such points along the roads. A last test uses a network in separate parts, where the answers
 * are an empty path and no length.
 */
#include "core/road_graph.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Adds up the straight steps between neighbouring points. Writing i + 1 < size() rather than i <
// size() - 1 matters for an empty line, where the unsigned subtraction would wrap; an empty or
// one-point line gives 0.
float length_of(const std::vector<stv::Vec3>& line) {
  float length = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) length += stv::distance(line[i], line[i + 1]);
  return length;
}

// A block 100 m square (a, b, c, d anticlockwise from the origin), a spur east from b, and a curve
// from c bending out to the north-east.
//
//   d ---- c ~~ (curve to f)
//   |      |
//   a ---- b ---- e
struct Block : testing::Test {
  RoadGraph g;
  int a, b, c, d, e, f;
  void SetUp() override {
    a = g.add_node("a", {0, 0, 0});
    b = g.add_node("b", {100, 0, 0});
    c = g.add_node("c", {100, 0, 100});
    d = g.add_node("d", {0, 0, 100});
    e = g.add_node("e", {200, 0, 0});
    f = g.add_node("f", {200, 0, 200});
    g.add_piece("ab", RoadKind::Straight, a, b, 10);
    g.add_piece("bc", RoadKind::Straight, b, c, 10);
    g.add_piece("cd", RoadKind::Straight, c, d, 10);
    g.add_piece("da", RoadKind::Straight, d, a, 10);
    g.add_piece("be", RoadKind::Straight, b, e, 10);
    // Added sixth, so it is pieces()[5], the index by which the curve tests find it; a piece
    // inserted before it would shift that index.
    g.add_piece("cf", RoadKind::Curve, c, f, 10, {{170, 0, 130}});
  }
};

// The second case lies 40 from cd, 50 from bc and da and 60 from ab, so cd must win. At the
// outside corner, ab and da tie at a, and the distance is the square root of 10² + 10², about
// 14.142.
TEST_F(Block, TheNearestRoadPointIsOnTheNearestCentreLineMeasuredFlat) {
  struct Case {
    stv::Vec3 p;
    const char* piece;  // none: either piece that meets there
    stv::Vec3 on;
    float distance;
  } cases[] = {
      {{30, 5, 4}, "ab", {30, 0, 0}, 4},             // height does not count
      {{50, 0, 60}, "cd", {50, 0, 100}, 40},         // inside the block, nearer the far side
      {{-10, 0, -10}, nullptr, {0, 0, 0}, 14.142f},  // beyond a corner: the corner itself
      {{150, 0, -3}, "be", {150, 0, 0}, 3},
  };
  for (const Case& c : cases) {
    const std::optional<RoadPoint> p = g.nearest(c.p);
    ASSERT_TRUE(p);
    const RoadPiece& piece = g.pieces()[static_cast<size_t>(p->piece)];
    if (c.piece) {
      EXPECT_EQ(piece.name, c.piece);
    }
    EXPECT_NEAR(stv::distance(p->position, c.on), 0, 1e-3f) << piece.name;
    EXPECT_NEAR(p->distance, c.distance, 1e-3f) << piece.name;
    // Goes the other way too: the stored distance along the piece must lead back to the same
    // position.
    EXPECT_NEAR(stv::distance(point_along(piece, p->along), p->position), 0, 1e-3f) << piece.name;
  }
  // A point 8 from the centre line is 3 beyond a limit of 5; one at 4 is inside it and gives 0,
  // not -1.
  EXPECT_FLOAT_EQ(g.nearest({30, 0, 8})->beyond_edge(5), 3);
  EXPECT_FLOAT_EQ(g.nearest({30, 0, 4})->beyond_edge(5), 0);
  EXPECT_FALSE(RoadGraph().nearest({0, 0, 0}));
}

TEST_F(Block, ACurveRunsFromItsNodeThroughItsViaPointsToItsOtherNodeInShortSteps) {
  const RoadPiece& curve = g.pieces()[5];
  EXPECT_EQ(curve.line.front(), (stv::Vec3{100, 0, 100}));
  EXPECT_EQ(curve.line.back(), (stv::Vec3{200, 0, 200}));
  float through = 1e9f;
  // Measures to the points of the line and not to its segments, so the via point itself must be
  // one of them, not merely close by.
  for (const stv::Vec3& p : curve.line) through = std::min(through, stv::distance(p, {170, 0, 130}));
  EXPECT_LT(through, 1e-3f);
  for (size_t i = 0; i + 1 < curve.line.size(); ++i)
    EXPECT_LE(stv::distance(curve.line[i], curve.line[i + 1]), RoadGraph::kStep + 0.5f);
  // Longer than the chord, and its length is the length of its line.
  EXPECT_GT(curve.length, stv::distance({100, 0, 100}, {200, 0, 200}));
  EXPECT_NEAR(curve.length, length_of(curve.line), 1e-2f);
}

// The short way round is 10 + 100 + 10 = 120, against 90 + 100 + 90 = 280 through a and d. The
// spur trip is 50 + 100 + 50 = 200.
TEST_F(Block, ThePathTakesTheShorterWayRoundFromRoadPointToRoadPoint) {
  struct Case {
    const char* what;
    stv::Vec3 from, to;
    float length;
    std::vector<stv::Vec3> corners;  // nodes the path must pass, in order
  } cases[] = {
      {"along one piece", {20, 0, 3}, {80, 0, -3}, 60, {}},
      {"round one corner", {50, 0, 0}, {100, 0, 50}, 100, {{100, 0, 0}}},
      {"the short way round the block", {90, 0, 0}, {90, 0, 100}, 120, {{100, 0, 0}, {100, 0, 100}}},
      {"out along the spur", {0, 0, 50}, {150, 0, 0}, 200, {{0, 0, 0}, {100, 0, 0}}},
      {"backwards along a piece", {90, 0, 0}, {10, 0, 0}, 80, {}},
  };
  for (const Case& c : cases) {
    const std::vector<stv::Vec3> line = g.path(c.from, c.to);
    ASSERT_GE(line.size(), 2u) << c.what;
    EXPECT_NEAR(stv::distance(line.front(), g.nearest(c.from)->position), 0, 1e-3f) << c.what;
    EXPECT_NEAR(stv::distance(line.back(), g.nearest(c.to)->position), 0, 1e-3f) << c.what;
    EXPECT_NEAR(length_of(line), c.length, 1e-2f) << c.what;
    EXPECT_NEAR(*g.path_length(c.from, c.to), c.length, 1e-2f) << c.what;
    // Advances when the next expected corner is met, so corners passed out of order leave it
    // short, while extra points between corners do no harm.
    size_t next = 0;
    for (const stv::Vec3& p : line)
      if (next < c.corners.size() && stv::distance(p, c.corners[next]) < 1e-3f) ++next;
    EXPECT_EQ(next, c.corners.size()) << c.what;
    // Every point of the path lies on a road.
    for (const stv::Vec3& p : line) EXPECT_LT(g.nearest(p)->distance, 1e-3f) << c.what;
  }
}

TEST_F(Block, ThePathFollowsACurveRatherThanCuttingAcross) {
  const std::vector<stv::Vec3> line = g.path({100, 0, 50}, {200, 0, 195});
  // 50 up bc to c, then the curve less about 5 at its far end. The end of the curve does not run
  // exactly along z, hence the wide tolerance.
  EXPECT_NEAR(length_of(line), 50 + g.pieces()[5].length - 5, 0.5f);
  for (const stv::Vec3& p : line) EXPECT_LT(g.nearest(p)->distance, 1e-3f);
}

TEST(RoadGraph, APartOfTheNetworkNoPieceReachesIsUnreachableAndHasNoPath) {
  RoadGraph g;
  const int a = g.add_node("a", {0, 0, 0}), b = g.add_node("b", {100, 0, 0});
  const int c = g.add_node("c", {0, 0, 500}), d = g.add_node("d", {100, 0, 500});
  g.add_node("lone", {900, 0, 900});
  g.add_piece("ab", RoadKind::Straight, a, b, 10);
  g.add_piece("cd", RoadKind::Straight, c, d, 10);
  // Both parts have two nodes; the one holding the first node counts as reached. The lone node is
  // 4 because nodes are numbered from 0 in the order they are added.
  EXPECT_EQ(g.unreachable_nodes(), (std::vector<int>{c, d, 4}));
  EXPECT_TRUE(g.path({10, 0, 0}, {10, 0, 500}).empty());
  EXPECT_FALSE(g.path_length({10, 0, 0}, {10, 0, 500}));
  EXPECT_EQ(g.path({10, 0, 500}, {90, 0, 500}).size(), 2u);  // within one part there is a way

  // One joining piece makes the far part reachable: 90 to b, 500 to d and 90 back gives 680. The
  // lone node still has no piece.
  g.add_piece("bd", RoadKind::Straight, b, d, 10);
  EXPECT_EQ(g.unreachable_nodes(), std::vector<int>{4});
  EXPECT_NEAR(*g.path_length({10, 0, 0}, {10, 0, 500}), 90 + 500 + 90, 1e-2f);
  EXPECT_TRUE(RoadGraph().path({0, 0, 0}, {1, 0, 1}).empty());
}

}  // namespace
