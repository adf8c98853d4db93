// Scenery beside the roads of a small world: two crossing roads on a ground with a ramp beside one of
// them. Lines and kerbs run along the roads and stop at the crossing; trees and buildings stand off the
// roads, on the ground, clear of every collider; the same world gets the same scenery; a view far off
// draws none of it.
#include "platform/render/scenery.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/collider.hpp"
#include "platform/physics/physics_types.hpp"
#include "support/engine_fixture.hpp"

namespace {

using stv::Pattern;
using stv::Solid;
using stv::Vec3;

class SceneryTest : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  stv::WorldLook look;

  void SetUp() override {
    stv::register_physics_types();
    look.scenery.emplace();
    look.scenery->roads.name = "Road*";
    look.scenery->ground.name = "Ground";
    look.scenery->buildings = {{0.8f, 0.7f, 0.6f, 1}};
    surface("Ground", {0, 0, 0}, 400, 400);
    surface("RoadNS", {0, 0.01f, 0}, 10, 400);  // along z
    surface("RoadEW", {0, 0.01f, 0}, 400, 10);  // along x
    ramp = &box("Ramp", {20, 1, 60}, {12, 2, 20});
  }

  stv::SceneObject* ramp = nullptr;

  void surface(const std::string& name, Vec3 at, float width, float length) {
    stv::SceneObject& o = engine.create_object(name);
    o.transform().set_position(at);
    const float x = width / 2, z = length / 2;
    o.add_component<stv::MeshCollider>().set_mesh({{-x, 0, -z}, {x, 0, -z}, {-x, 0, z}, {x, 0, z}},
                                                  {0, 2, 1, 1, 2, 3});
  }
  stv::SceneObject& box(const std::string& name, Vec3 at, Vec3 size) {
    stv::SceneObject& o = engine.create_object(name);
    o.transform().set_position(at);
    o.add_component<stv::BoxCollider>().set_size(size);
    return o;
  }
  static bool is_line_or_kerb(const Solid& s) {
    return s.pattern == Pattern::Dashes || s.pattern == Pattern::Stripes || s.size.y <= 0.03f;
  }
  static bool is_tree_or_building(const Solid& s) { return !is_line_or_kerb(s); }
};

TEST_F(SceneryTest, LinesAndKerbsRunAlongEachRoadAndStopWhereTheOtherCrosses) {
  const std::vector<Solid> made = stv::make_scenery(engine, look);
  size_t dashes = 0, kerbs = 0, cut_short = 0;
  for (const Solid& s : made) {
    if (!is_line_or_kerb(s)) continue;
    const Vec3 along = s.rotation * Vec3::forward();
    // Along one road or the other, never across.
    EXPECT_NEAR(std::fabs(along.x) + std::fabs(along.z), 1, 1e-3f);
    const bool north_south = std::fabs(along.z) > 0.5f;
    const float across = north_south ? s.position.x : s.position.z;
    const float at = north_south ? s.position.z : s.position.x;
    // Nothing of it lies inside the other road.
    EXPECT_GT(std::fabs(at) - s.size.z / 2, 5 - 1e-3f) << "a piece runs through the crossing";
    EXPECT_LT(std::fabs(across), 5 + look.scenery->kerb_width + 1e-3f);
    if (s.pattern == Pattern::Dashes) {
      ++dashes;
      EXPECT_NEAR(across, 0, 1e-3f) << "the dashed line is off the middle";
      EXPECT_NEAR(s.period, look.scenery->dash + look.scenery->dash_gap, 1e-4f);
      // Pieces are whole periods, so the dashes run on from one piece to the next; only the last of a
      // stretch may end short.
      const float periods = s.size.z / s.period;
      cut_short += std::fabs(periods - std::round(periods)) > 1e-3f;
    }
    if (s.pattern == Pattern::Stripes) {
      ++kerbs;
      EXPECT_NEAR(std::fabs(across), 5 + look.scenery->kerb_width / 2, 1e-3f);
      EXPECT_GT(s.position.y + s.size.y / 2, 0.01f) << "the kerb stands below the road";
    }
  }
  // Each road: a dashed middle and two kerbs, on both sides of the crossing, 195 m each, in pieces.
  EXPECT_GE(dashes, 4u);
  EXPECT_LE(cut_short, 4u);
  EXPECT_GE(kerbs, 8u);
}

TEST_F(SceneryTest, TreesAndBuildingsStandOffTheRoadsOnTheGroundAndClearOfColliders) {
  const std::vector<Solid> made = stv::make_scenery(engine, look);
  size_t trees = 0, buildings = 0;
  const float clear = look.scenery->clearance;
  for (const Solid& s : made) {
    if (!is_tree_or_building(s)) continue;
    if (s.shape == Solid::Shape::Cylinder) ++trees;
    if (s.pattern == Pattern::Windows) ++buildings;
    const float reach = s.shape == Solid::Shape::Box ? std::hypot(s.size.x, s.size.z) / 2 : s.size.x;
    EXPECT_GT(std::fabs(s.position.x) - reach, 5) << "on the north-south road";
    EXPECT_GT(std::fabs(s.position.z) - reach, 5) << "on the east-west road";
    EXPECT_LT(std::fabs(s.position.x), 200);
    EXPECT_LT(std::fabs(s.position.z), 200);
    EXPECT_GE(s.position.y, 0) << "below the ground";
    const bool in_ramp =
        std::fabs(s.position.x - 20) < 6 + clear && std::fabs(s.position.z - 60) < 10 + clear;
    EXPECT_FALSE(in_ramp) << "in the ramp's way at " << s.position.x << ", " << s.position.z;
  }
  EXPECT_GT(trees, 40u);
  EXPECT_GT(buildings, 5u);
  EXPECT_EQ(made.size(), stv::make_scenery(engine, look).size()) << "the same world, other scenery";
  const std::vector<Solid> again = stv::make_scenery(engine, look);
  for (size_t i = 0; i < made.size(); ++i) ASSERT_EQ(made[i].position, again[i].position) << i;
}

// No ground or no road: no scenery. Trigger volumes are in the way only where they show and are no wider
// than a start point: a wide area nothing draws (or any wide area) leaves the scenery as it is.
TEST_F(SceneryTest, WithoutRoadsOrGroundThereIsNoneAndOnlyShownVolumesAreInTheWay) {
  const size_t without = stv::make_scenery(engine, look).size();
  box("Area", {0, 0, 0}, {300, 20, 300}).get_component<stv::BoxCollider>()->set_trigger(true);
  box("Start", {-30, 1, 30}, {24, 4, 24}).get_component<stv::BoxCollider>()->set_trigger(true);
  EXPECT_EQ(stv::make_scenery(engine, look).size(), without);

  look.unmatched_triggers = true;  // now they show: the start point stays clear, the area changes nothing
  size_t in_start = 0, made = 0;
  for (const Solid& s : stv::make_scenery(engine, look)) {
    made += is_tree_or_building(s);
    in_start +=
        is_tree_or_building(s) && std::fabs(s.position.x + 30) < 12 && std::fabs(s.position.z - 30) < 12;
  }
  EXPECT_EQ(in_start, 0u);
  EXPECT_GT(made, 40u);

  look.scenery->roads.name = "Lane*";
  EXPECT_TRUE(stv::make_scenery(engine, look).empty());
  look.scenery->roads.name = "Road*";
  look.scenery->ground.name = "Field";
  EXPECT_TRUE(stv::make_scenery(engine, look).empty());
}

// Only the patches near the eye are drawn, and room for all of it is kept, so frames allocate nothing.
TEST_F(SceneryTest, AViewDrawsOnlyTheSceneryNearIt) {
  stv::Scenery scenery;
  scenery.refresh(engine, look);
  ASSERT_FALSE(scenery.solids().empty());
  std::vector<Solid> near, far;
  const Vec3 corner{190, 2, 190};
  scenery.append(corner, near);
  scenery.append({5000, 2, 5000}, far);
  EXPECT_TRUE(far.empty());
  EXPECT_FALSE(near.empty());
  for (const Solid& s : near)
    EXPECT_LT(std::hypot(s.position.x - corner.x, s.position.z - corner.z),
              look.scenery->draw_distance + 100);
  EXPECT_LT(near.size(), scenery.solids().size()) << "the far corner is drawn from this one";
  const size_t room = near.capacity();
  near.clear();
  scenery.append(corner, near);
  EXPECT_EQ(near.capacity(), room);
}

}  // namespace
