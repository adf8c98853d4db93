/*
 * Checks the roads of the shipped world by loading the content directory with parts of world.json
 * overridden through JSON pointers. Loads that succeed are judged on the resulting RoadGraph: its
 * nodes, its pieces and the lines between them. Loads that must fail are two tables of cases, each
 * fed to a parameterised test that catches stv::ContentError and compares its whole text. That
 * makes the wording, the indices and the rounded distances in the tables part of what is checked.
 */
#include <gtest/gtest.h>

#include "scenes/content_loader.hpp"
#include "support/shipped_content.hpp"

namespace {

// The result begins each expected message and is compared character for character, so it has to be
// spelled the way the loader spells the path, hence the normalising.
std::string world_file() {
  return (test_support::shipped_content_dir() / "world.json").lexically_normal().string();
}

// Nodes a, b, c in a row along x, joined by pieces; `pieces` is the JSON list.
std::string roads(const std::string& pieces, const std::string& extra_node = "") {
  // The nodes array stays open after "c", so `extra_node` must begin with its own comma. The node
  // it adds gets index 3.
  return R"({"nodes": [{"name": "a", "position": [0, 0, 0]}, {"name": "b", "position": [100, 0, 0]},
                       {"name": "c", "position": [200, 0, 0]})" +
         extra_node + R"(], "pieces": )" + pieces + "}";
}

// Replaces the whole "/roads" value, so the shipped nodes and pieces are gone and indices in the
// error messages count within the test's own JSON.
GameContent load_with_roads(const std::string& json) {
  return load_game_content(test_support::shipped_content_dir(), {{"world.json", "/roads", json}});
}

TEST(RoadContent, ShippedRoadsAreOneConnectedNetwork) {
  const GameContent c = load_game_content(test_support::shipped_content_dir());
  const RoadGraph& g = c.world.roads;
  // Stops the test on an empty graph; the loops below would otherwise pass without checking
  // anything.
  ASSERT_FALSE(g.empty());
  EXPECT_TRUE(g.unreachable_nodes().empty());
  // Between any two nodes there is a way, and it runs on the roads.
  for (const RoadNode& from : g.nodes())
    for (const RoadNode& to : g.nodes()) {
      // Pairs are taken in both directions and include a node with itself, for which a non-empty
      // line is expected too.
      const std::vector<stv::Vec3> line = g.path(from.position, to.position);
      ASSERT_FALSE(line.empty()) << from.name << " to " << to.name;
      // Only the points of the line are measured, not the stretches between them.
      for (const stv::Vec3& p : line)
        ASSERT_LT(g.nearest(p)->distance, 0.01f) << from.name << " to " << to.name;
    }
}

TEST(RoadContent, PiecesJoinNamedNodesWithTheirOwnWidthOrTheNetworksAndCurvesBend) {
  // Two pieces more out of the east end of the shipped network.
  const GameContent c = load_game_content(
      test_support::shipped_content_dir(),
      {{"world.json", "/roads/width", "9"},
       {"world.json", "/roads/nodes/-", R"({"name": "far_a", "position": [1000, 0, 100]})"},
       {"world.json", "/roads/nodes/-", R"({"name": "far_b", "position": [900, 0, 200]})"},
       {"world.json", "/roads/pieces/-",
        R"({"kind": "straight", "from": "e1000", "to": "far_a", "width": 20})"},
       {"world.json", "/roads/pieces/-",
        R"({"name": "bend", "kind": "curve", "from": "far_a", "to": "far_b", "via": [[970, 0, 170]]})"}});
  const RoadGraph& g = c.world.roads;
  // Both pieces were appended with "/-", so they are the last two, in the order of the overrides.
  const RoadPiece& straight = g.pieces()[g.pieces().size() - 2];
  const RoadPiece& bend = g.pieces().back();
  // The JSON gives this piece no name; it gets one made of its two node names.
  EXPECT_EQ(straight.name, "e1000_far_a");
  EXPECT_EQ(straight.width, 20);
  EXPECT_EQ(bend.name, "bend");
  // The bend sets no width and takes the 9 overridden at "/roads/width", while the straight keeps
  // its own 20.
  EXPECT_EQ(bend.width, 9);
  // The two ends and the via point alone would make 3 points, so more than 10 shows that the curve
  // was sampled.
  EXPECT_GT(bend.line.size(), 10u);
  EXPECT_NEAR(g.nearest({970, 0, 170})->distance, 0, 1e-3f);
}

// Each case moves one placed object of the shipped world (or puts a building down) where it must not be.
struct Misplaced {
  // JSON pointer into world.json; a final "-" appends to the array instead of replacing a value.
  const char* pointer;
  const char* json;
  const char* message;  // after "<file>: "
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type.
void PrintTo(const Misplaced& m, std::ostream* os) {
  *os << m.pointer;
}

class MisplacedObjects : public testing::TestWithParam<Misplaced> {};

TEST_P(MisplacedObjects, AreRefusedNamingTheObjectAndHowFarOffTheRoadItLies) {
  try {
    load_game_content(test_support::shipped_content_dir(),
                      {{"world.json", GetParam().pointer, GetParam().json}});
    // FAIL records the failure and returns, so a load that wrongly succeeds ends here.
    FAIL() << "loaded";
  } catch (const stv::ContentError& e) {
    EXPECT_EQ(e.what(), world_file() + ": " + GetParam().message);
  }
}

// The west avenue runs along z = 0, 14 m wide; its edge lies 7 m from its middle.
const Misplaced kMisplaced[] = {
    {"/startPoints/race/0/position", "[-300, 1, 60]",
     "/startPoints/race/0: the start point lies 53.0 m beyond the edge of the nearest road "
     "(\"avenue_west_3\"); "
     "at most 0.0 m is allowed"},
    {"/startPoints/jump/2/position", "[7.5, 1, 450]",
     "/startPoints/jump/2: the start point lies 0.5 m beyond the edge of the nearest road "
     "(\"avenue_north_4\"); "
     "at most 0.0 m is allowed"},
    {"/parkingSpots/1/position", "[-40, 0.5, 52]",
     "/parkingSpots/1: the parking spot lies 5.0 m beyond the edge of the nearest road (\"street_n40_2\"); "
     "at most 4.0 m is allowed"},
    {"/busStops/1/position", "[-95, 0, -60]",
     "/busStops/1: the bus stop lies 8.0 m beyond the edge of the nearest road (\"street_w80_2\"); "
     "at most 0.0 m is allowed"},
    {"/speedCameras/0/position", "[20, 2, 60]",
     "/speedCameras/0: the speed camera lies 13.0 m beyond the edge of the nearest road "
     "(\"avenue_north_2\"); "
     "at most 0.0 m is allowed"},
    {"/pickups/0/position", "[-40, 1, 52]",
     "/pickups/0: the pickup lies 5.0 m beyond the edge of the nearest road (\"street_n40_2\"); "
     "at most 4.0 m is allowed"},
    {"/buildings/-", R"({"position": [30, 5, 20], "size": [20, 10, 20]})",
     "/buildings/44: the building stands on the road \"avenue_east_1\" (its middle is 20.0 m from the road's "
     "centre line, at least 21.1 m is needed)"},
};

// In the building case, 21.1 m matches half the diagonal of a 20 by 20 footprint (about 14.1) plus
// a 7 m half width. The middle, 20.0 m away, is too close even though the near side at z = 10
// clears the edge at 7. Its index 44 is the number of shipped buildings, so it shifts when one is
// added or removed.
INSTANTIATE_TEST_SUITE_P(Cases, MisplacedObjects, testing::ValuesIn(kMisplaced));

struct BadRoads {
  const char* what;
  // A std::string because roads() assembles it at run time; the other two fields point at
  // literals.
  std::string json;
  const char* message;  // after "<file>: "
};

void PrintTo(const BadRoads& b, std::ostream* os) {
  *os << b.what;
}

class BrokenRoads : public testing::TestWithParam<BadRoads> {};

// The shipped objects stay in place while the roads shrink to a few nodes, so these cases also
// rely on road mistakes being reported before objects lying off the road.
TEST_P(BrokenRoads, StopTheLoadNamingThePlaceAndTheProblem) {
  try {
    load_with_roads(GetParam().json);
    FAIL() << "loaded";
  } catch (const stv::ContentError& e) {
    EXPECT_EQ(e.what(), world_file() + ": " + GetParam().message);
  }
}

// Reachability is counted from the first node, "a". In "separate networks" a and d are joined, b
// and c are both cut off, and the message names only b, the lower index.
const BadRoads kBadRoads[] = {
    {"unknown node", roads(R"([{"kind": "straight", "from": "a", "to": "x"}])"),
     "/roads/pieces/0/to: no road node is named \"x\""},
    {"node named twice",
     roads(R"([{"kind": "straight", "from": "a", "to": "b"}])", R"(, {"name": "b", "position": [5, 0, 5]})"),
     "/roads/nodes/3/name: node \"b\" is named twice"},
    {"piece to itself", roads(R"([{"kind": "straight", "from": "a", "to": "a"}])"),
     "/roads/pieces/0/to: a piece joins two different nodes"},
    {"straight with via", roads(R"([{"kind": "straight", "from": "a", "to": "b", "via": [[50, 0, 9]]}])"),
     "/roads/pieces/0/via: only a curve passes through via points"},
    {"curve without via", roads(R"([{"kind": "curve", "from": "a", "to": "b"}])"),
     "/roads/pieces/0/via: required field is missing"},
    {"unknown kind", roads(R"([{"kind": "bridge", "from": "a", "to": "b"}])"),
     "/roads/pieces/0/kind: \"bridge\" is not a kind of road piece (straight, curve or runUp)"},
    {"run-up into a junction",
     roads(R"([{"kind": "runUp", "from": "a", "to": "b"}, {"kind": "straight", "from": "b", "to": "c"}])"),
     "/roads/pieces/0/to: a run-up ends at its ramp, but node \"b\" joins other pieces"},
    {"node no piece reaches", roads(R"([{"kind": "straight", "from": "a", "to": "b"}])"),
     "/roads/nodes/2: node \"c\" cannot be reached along the roads from \"a\""},
    {"separate networks",
     roads(R"([{"kind": "straight", "from": "b", "to": "c"}, {"kind": "straight", "from": "d", "to": "a"}])",
           R"(, {"name": "d", "position": [0, 0, 50]})"),
     "/roads/nodes/1: node \"b\" cannot be reached along the roads from \"a\""},
    {"too narrow", roads(R"([{"kind": "straight", "from": "a", "to": "b", "width": 1}])"),
     "/roads/pieces/0/width: 1 is out of range 3..60"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrokenRoads, testing::ValuesIn(kBadRoads));

}  // namespace
