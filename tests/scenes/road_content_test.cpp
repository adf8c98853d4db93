#include <gtest/gtest.h>

#include "scenes/content_loader.hpp"
#include "support/shipped_content.hpp"

namespace {

std::string world_file() {
  return (test_support::shipped_content_dir() / "world.json").lexically_normal().string();
}

// Nodes a, b, c in a row along x, joined by pieces; `pieces` is the JSON list.
std::string roads(const std::string& pieces, const std::string& extra_node = "") {
  return R"({"nodes": [{"name": "a", "position": [0, 0, 0]}, {"name": "b", "position": [100, 0, 0]},
                       {"name": "c", "position": [200, 0, 0]})" +
         extra_node + R"(], "pieces": )" + pieces + "}";
}

GameContent load_with_roads(const std::string& json) {
  return load_game_content(test_support::shipped_content_dir(), {{"world.json", "/roads", json}});
}

TEST(RoadContent, ShippedRoadsAreOneConnectedNetwork) {
  const GameContent c = load_game_content(test_support::shipped_content_dir());
  const RoadGraph& g = c.world.roads;
  ASSERT_FALSE(g.empty());
  EXPECT_TRUE(g.unreachable_nodes().empty());
  // Between any two nodes there is a way, and it runs on the roads.
  for (const RoadNode& from : g.nodes())
    for (const RoadNode& to : g.nodes()) {
      const std::vector<stv::Vec3> line = g.path(from.position, to.position);
      ASSERT_FALSE(line.empty()) << from.name << " to " << to.name;
      for (const stv::Vec3& p : line)
        ASSERT_LT(g.nearest(p)->distance, 0.01f) << from.name << " to " << to.name;
    }
}

TEST(RoadContent, PiecesJoinNamedNodesWithTheirOwnWidthOrTheNetworksAndCurvesBend) {
  const GameContent c = load_with_roads(
      R"({"width": 9, "nodes": [{"name": "a", "position": [0, 0, 0]}, {"name": "b", "position": [100, 0, 0]},
          {"name": "c", "position": [100, 0, 100]}],
          "pieces": [{"kind": "straight", "from": "a", "to": "b", "width": 20},
                     {"name": "bend", "kind": "curve", "from": "b", "to": "c", "via": [[140, 0, 50]]}]})");
  const RoadGraph& g = c.world.roads;
  ASSERT_EQ(g.pieces().size(), 2u);
  EXPECT_EQ(g.pieces()[0].name, "a_b");
  EXPECT_EQ(g.pieces()[0].width, 20);
  EXPECT_EQ(g.pieces()[1].name, "bend");
  EXPECT_EQ(g.pieces()[1].width, 9);
  EXPECT_GT(g.pieces()[1].line.size(), 10u);
  EXPECT_NEAR(g.nearest({140, 0, 50})->distance, 0, 1e-3f);
}

struct BadRoads {
  const char* what;
  std::string json;
  const char* message;  // after "<file>: "
};

void PrintTo(const BadRoads& b, std::ostream* os) {
  *os << b.what;
}

class BrokenRoads : public testing::TestWithParam<BadRoads> {};

TEST_P(BrokenRoads, StopTheLoadNamingThePlaceAndTheProblem) {
  try {
    load_with_roads(GetParam().json);
    FAIL() << "loaded";
  } catch (const stv::ContentError& e) {
    EXPECT_EQ(e.what(), world_file() + ": " + GetParam().message);
  }
}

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
