/*
 * Places colliders at known positions, casts rays through the physics world and compares whether,
 * where and on which object they hit with values worked out by hand. No test here runs a
 * simulation step, so a query has to see colliders as they stand right after being created, moved,
 * reparented or switched off. Where a table's cases each need their own scene, the loop builds a
 * fresh engine and takes the world from it; the other tests share the fixture's engine and world,
 * and what they place stays for the later rays of the same test.
 */
#include <cmath>
#include <functional>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using stv::Vec3;

// Unit length, so multiplying it by a number gives the point at exactly that distance from the
// origin.
const Vec3 kDiagonal = Vec3{1, 1, 1}.normalized();

// A ball whose near surface lies `gap` units along the diagonal from the origin.
stv::SceneObject& ball_at(PhysicsTest& t, stv::Engine& engine, float gap) {
  (void)t;
  stv::SceneObject& o = engine.create_object("Ball");
  // The centre lies one radius beyond the near surface: a gap of 8.9 puts it 9.4 units along the
  // diagonal.
  o.transform().set_position(kDiagonal * (gap + 0.5f));
  o.add_component<stv::SphereCollider>().set_radius(0.5f);
  return o;
}

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, NineUnitDiagonalRayReachesOnlyWhatLiesWithinNine) {
  struct Case {
    float gap;
    bool hit;
  } cases[] = {{8.9f, true}, {9.1f, false}};
  for (const Case& c : cases) {
    // Hides the fixture's engine, so each case starts with an empty scene and the ball at 8.9
    // cannot answer for the one at 9.1.
    stv::Engine engine;
    stv::PhysicsWorld& w = engine.service<stv::PhysicsWorld>();
    ball_at(*this, engine, c.gap);
    stv::RaycastHit hit;
    // The direction is 3 units long on purpose: the reach counts world units, not multiples of the
    // direction. Scaled by it, 9 would become 27 and the ball at 9.1 would be hit.
    EXPECT_EQ(w.raycast({0, 0, 0}, kDiagonal * 3.0f, hit, 9.0f), c.hit) << "gap " << c.gap;
    if (c.hit) {
      EXPECT_NEAR(hit.distance, c.gap, 1e-3f);
      EXPECT_NEAR(distance(hit.point, kDiagonal * c.gap), 0, 1e-3f);
      // The ray runs through the ball's centre, so the outward normal at the entry point is
      // exactly opposite to it.
      EXPECT_NEAR(dot(hit.normal, kDiagonal), -1, 1e-3f);
      EXPECT_EQ(hit.object->name(), "Ball");
    }
  }
}

TEST_F(RaycastTest, UnboundedRayReachesFarObjectsAndZeroDirectionHitsNothing) {
  sphere("Far", {0, 0, 5000}, 1);
  stv::RaycastHit hit;
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The near side of a ball of radius 1 at 5000. Floats of this size lie about 0.0005 apart, so
  // the 1e-3 allowed on short rays would leave room for barely two rounding steps.
  EXPECT_NEAR(hit.distance, 4999, 0.05f);
  // A zero direction cannot be normalized; the query must answer with a plain miss. The ray after
  // it points away from the ball, so an unbounded reach must not extend behind the origin.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, -1}, hit));
}

TEST_F(RaycastTest, LongRaysReportTheNearestHitWhereverItLies) {
  // Walls 1 thick, by the distance of their near faces; unbounded and 1000-unit rays alike.
  struct Case {
    // Created in the order listed, which is not always near to far: in {800, 300, 99} the nearest
    // comes last. In {49.5, 50.5} the first wall's far face touches the second's near face.
    std::vector<float> walls;
    float nearest;
  } cases[] = {
      {{3, 120}, 3}, {{49.5f, 50.5f}, 49.5f}, {{120, 50.5f}, 50.5f}, {{800, 300, 99}, 99}, {{640}, 640},
  };
  for (const Case& c : cases)
    for (float reach : {stv::kUnboundedDistance, 1000.0f}) {
      stv::Engine engine;
      stv::PhysicsWorld& w = engine.service<stv::PhysicsWorld>();
      for (float at : c.walls) {
        stv::SceneObject& o = engine.create_object("Wall");
        // The box is centred on its object, so half its thickness is added: a near face at 640
        // needs the centre at 640.5.
        o.transform().set_position({0, 0, at + 0.5f});
        o.add_component<stv::BoxCollider>().set_size({4, 4, 1});
      }
      stv::RaycastHit hit;
      ASSERT_TRUE(w.raycast({0, 0, 0}, {0, 0, 1}, hit, reach)) << c.nearest;
      EXPECT_NEAR(hit.distance, c.nearest, 1e-3f) << c.nearest << " within " << reach;
    }
}

TEST_F(RaycastTest, LayerMasksChooseWhatTheRaySees) {
  struct Case {
    // A layer is an index from 0, while the mask holds one bit per layer; layer_bit turns the
    // first into the second. Layer 31 covers the top bit of a 32-bit mask.
    int layer;
    int mask;
    bool hit;
  } cases[] = {
      {0, stv::kDefaultRaycastLayers, true},
      {stv::kIgnoreRaycastLayer, stv::kDefaultRaycastLayers, false},
      {stv::kIgnoreRaycastLayer, stv::kAllLayers, true},
      {8, stv::layer_bit(8), true},
      {8, stv::layer_bit(9), false},
      {31, stv::layer_bit(31), true},
  };
  for (const Case& c : cases) {
    stv::Engine engine;
    stv::PhysicsWorld& w = engine.service<stv::PhysicsWorld>();
    stv::SceneObject& o = engine.create_object("Target");
    o.set_layer(c.layer);
    // Well within the reach of 10 used below, so only the layer and the mask can decide the
    // result.
    o.transform().set_position({0, 0, 5});
    o.add_component<stv::BoxCollider>();
    EXPECT_EQ(w.raycast({0, 0, 0}, {0, 0, 1}, 10.0f, c.mask), c.hit)
        << "layer " << c.layer << " mask " << c.mask;
  }
}

TEST_F(RaycastTest, TriggersAreSeenOnlyWhenAskedFor) {
  // The trigger's near face is at 2 and the wall's at 7.5, so the trigger is in front. By default
  // the ray must pass through it to the wall; with Collide it becomes the nearest hit.
  box("Volume", {0, 0, 3}, {2, 2, 2}, true);
  box("Wall", {0, 0, 8}, {2, 2, 1});
  stv::RaycastHit hit;
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.object->name(), "Wall");
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, stv::kUnboundedDistance, stv::kDefaultRaycastLayers,
                            stv::QueryTriggers::Collide));
  EXPECT_EQ(hit.object->name(), "Volume");
  EXPECT_NEAR(hit.distance, 2, 1e-3f);
}

TEST_F(RaycastTest, HitOnABodysChildColliderNamesTheChildAndTheBody) {
  stv::SceneObject& car = engine.create_object("Car");
  car.transform().set_position({0, 0, 10});
  car.add_component<stv::RigidBody>().set_use_gravity(false);
  // The position is relative to the car: 10 - 2 puts the centre at 8 and the near face at 7.5. The
  // car has no collider of its own, so a hit can only come from this child.
  stv::SceneObject& bumper = box("Bumper", {0, 0, -2}, {2, 1, 1}, false, &car);
  bumper.set_layer(9);
  stv::RaycastHit hit;
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.object.get(), &bumper);
  // The body is found on the parent, although the collider that was hit belongs to the child.
  EXPECT_EQ(hit.rigidbody.get(), car.get_component<stv::RigidBody>());
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  // The child's own layer decides, not the body's.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, ~stv::layer_bit(9)));
}

TEST_F(RaycastTest, RayStartingInsideAColliderPassesOutThroughIt) {
  // A vehicle's own ground probe starts inside its chassis and must find the ground below.
  stv::SceneObject& car = engine.create_object("Car");
  car.transform().set_position({0, 2, 0});
  car.add_component<stv::RigidBody>().set_use_gravity(false);
  box("Hull", {0, 0, 0}, {2, 1, 4}, false, &car);
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  stv::RaycastHit hit;
  // The ray starts at the hull's centre, whose underside is at y = 1.5. Reporting the way out of
  // the hull would give 0.5; the ground's top at y = 0 gives 2.
  ASSERT_TRUE(world.raycast({0, 2, 0}, {0, -1, 0}, hit, 500));
  EXPECT_EQ(hit.object->name(), "Ground");
  EXPECT_NEAR(hit.distance, 2, 1e-3f);
}

TEST_F(RaycastTest, RayFollowsTransformsMovedByCodeAndIgnoresDisabledColliders) {
  stv::SceneObject& wall = box("Wall", {0, 0, 5}, {2, 2, 1});
  stv::RaycastHit hit;
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  wall.transform().set_position({0, 0, 20});
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
  // Moving a parent, or moving under another parent, moves the collider too.
  stv::SceneObject& street = engine.create_object("Street");
  wall.set_parent(&street);
  // The wall keeps its own z of 20 under the street, so its centre moves to 30 and its near face
  // to 29.5.
  street.transform().set_position({0, 0, 10});
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
  stv::SceneObject& square = engine.create_object("Square");
  square.transform().set_position({0, 0, -15});
  // Reparenting keeps the local position, not the place in the world: 20 under a parent at -15
  // gives a centre at 5 and a near face at 4.5. Had the world position been kept, the distance
  // would still be 29.5.
  wall.set_parent(&square);
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  wall.get_component<stv::BoxCollider>()->set_enabled(false);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  // Enabled again first, so that the next miss is due to the inactive object alone.
  wall.get_component<stv::BoxCollider>()->set_enabled(true);
  wall.set_active(false);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(RaycastTest, TurnedBoxesAreHitOnTheFaceTheRayMeets) {
  // A 2-unit cube 10 along the ray, turned: the ray through its centre enters through the face whose
  // axis lies nearest the ray, 1 / |cos| of their angle before the centre, with that face's outward
  // normal. Alone, and as a body's child.
  struct Case {
    const char* name;
    Vec3 euler;
    bool on_body;
  } cases[] = {
      {"about y", {0, 30, 0}, false},         {"about x", {40, 0, 0}, false},
      {"about y and x", {-25, 20, 0}, false}, {"side face", {0, 60, 0}, false},
      {"child about x", {40, 0, 0}, true},    {"child side face", {0, -65, 10}, true},
  };
  for (const Case& c : cases) {
    stv::Engine engine;
    stv::PhysicsWorld& w = engine.service<stv::PhysicsWorld>();
    stv::SceneObject* parent = nullptr;
    if (c.on_body) {
      parent = &engine.create_object("Car");
      parent->transform().set_position({0, 0, 10});
      parent->add_component<stv::RigidBody>().set_use_gravity(false);
    }
    stv::SceneObject& cube = engine.create_object("Cube", parent);
    // Under a car the cube stays at the parent's origin, which is already 10 along the ray.
    if (!parent) cube.transform().set_position({0, 0, 10});
    cube.transform().set_euler_angles(c.euler);
    cube.add_component<stv::BoxCollider>().set_size({2, 2, 2});
    const stv::Transform& t = cube.transform();
    // Picks the cube axis with the largest z part. For "side face", turned 60 degrees, forward has
    // 0.5 and right about 0.866, so right wins.
    Vec3 face = t.forward();
    for (Vec3 axis : {t.right(), t.up()})
      if (std::fabs(axis.z) > std::fabs(face.z)) face = axis;
    // An axis may point either way along its line; the sign is chosen so that the normal looks
    // back towards the ray's origin.
    const Vec3 normal = face * (face.z > 0 ? -1.0f : 1.0f);
    stv::RaycastHit hit;
    ASSERT_TRUE(w.raycast({0, 0, 0}, {0, 0, 1}, hit, 50)) << c.name;
    EXPECT_EQ(hit.object.get(), &cube) << c.name;
    // The half size is 1, so at 30 degrees the entry lies 1 / 0.866 = 1.155 before the centre, at
    // about 8.845.
    EXPECT_NEAR(hit.distance, 10 - 1 / std::fabs(face.z), 1e-4f) << c.name;
    EXPECT_NEAR(hit.point.z, hit.distance, 1e-4f) << c.name;
    EXPECT_NEAR(distance(hit.normal, normal), 0, 1e-4f) << c.name;
  }
}

TEST_F(RaycastTest, StaticMeshesAreHitOnTheirTriangles) {
  stv::SceneObject& ramp = engine.create_object("Ramp");
  ramp.transform().set_position({0, 0, 10});
  // A slope rising from z = 0 (height 0) to z = 10 (height 5), 4 wide.
  ASSERT_TRUE(ramp.add_component<stv::MeshCollider>().set_mesh(
      {{-2, 0, 0}, {2, 0, 0}, {2, 5, 10}, {-2, 5, 10}}, {0, 3, 2, 0, 2, 1}));
  stv::RaycastHit hit;
  // World z = 15 is 5 along the slope, hence height 2.5. The point is also the middle of the edge
  // between vertices 0 and 2 that both triangles share, so no gap may open there.
  ASSERT_TRUE(world.raycast({0, 10, 15}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 2 / std::sqrt(5.0f), 1e-3f);
  // The slope climbs 1 for every 2 along z, so its upward normal is (0, 2, -1) divided by the
  // square root of 5.
  EXPECT_NEAR(hit.normal.z, -1 / std::sqrt(5.0f), 1e-3f);
}

TEST_F(RaycastTest, FewAndManyTriangleMeshesAnswerAlike) {
  // The same tilted 8 x 8 plate as 1 quad (cut triangle by triangle) and as 12 x 12 quads (through the
  // mesh's tree): every ray meets both at the same point with the same normal, facing the ray.
  auto plate = [&](const std::string& name, int cells, float x) {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    for (int j = 0; j <= cells; ++j)
      for (int i = 0; i <= cells; ++i) {
        const float u = -4 + 8.0f * static_cast<float>(i) / static_cast<float>(cells);
        const float w = -4 + 8.0f * static_cast<float>(j) / static_cast<float>(cells);
        vertices.push_back({u, 0.25f * w, w});
      }
    for (int j = 0; j < cells; ++j)
      for (int i = 0; i < cells; ++i) {
        // Vertices are stored row by row, cells + 1 to a row; a and b are neighbours in one row, c
        // and d those above them in the next. One cell gives the triangles 0 2 1 and 1 2 3.
        const int a = j * (cells + 1) + i, b = a + 1, c = a + cells + 1, d = c + 1;
        triangles.insert(triangles.end(), {a, c, b, b, c, d});
      }
    stv::SceneObject& o = engine.create_object(name);
    o.transform().set_position({x, 0, 0});
    o.transform().set_euler_angles({0, 30, 0});
    // A failed ASSERT leaves only this lambda, not the test, and the rays below would still be
    // cast.
    ASSERT_TRUE(o.add_component<stv::MeshCollider>().set_mesh(vertices, triangles));
  };
  plate("Few", 1, 0);
  // 100 apart along x, so rays with a reach of 50 cannot meet the other plate.
  plate("Many", 12, 100);
  struct Case {
    Vec3 from, direction;
    bool hit;
  } cases[] = {
      {{0.3f, 6, 0.7f}, {0, -1, 0}, true},        // from above
      {{-1.2f, -5, 2.1f}, {0, 1, 0}, true},       // from below: the back face
      {{2, 3, -2}, Vec3{-0.4f, -1, 0.3f}, true},  // slanted
      {{0, 3, 0}, Vec3{0.01f, -1, 0.02f}, true},  // near the quad's diagonal
      {{6, 3, 0}, {0, -1, 0}, false},             // beside the plate
      {{0, 3, 0}, {0, 1, 0}, false},              // away from it
  };
  for (const Case& c : cases) {
    stv::RaycastHit few, many;
    const bool hit_few = world.raycast(c.from, c.direction, few, 50);
    const bool hit_many = world.raycast(c.from + Vec3{100, 0, 0}, c.direction, many, 50);
    EXPECT_EQ(hit_few, c.hit);
    EXPECT_EQ(hit_many, c.hit);
    if (!hit_few || !hit_many) continue;
    EXPECT_EQ(few.object->name(), "Few");
    EXPECT_EQ(many.object->name(), "Many");
    EXPECT_NEAR(few.distance, many.distance, 1e-4f);
    EXPECT_NEAR(distance(few.point + Vec3{100, 0, 0}, many.point), 0, 1e-4f);
    EXPECT_NEAR(distance(few.normal, many.normal), 0, 1e-4f);
    // Holds for the ray from below too: the reported normal is turned towards the ray, whichever
    // way the triangle is wound.
    EXPECT_LT(dot(few.normal, c.direction), 0);
  }
}

TEST_F(RaycastTest, AFewTriangleMeshIsCutWhereAndAsItIsNow) {
  // The cut keeps a small mesh's triangles and the inverse of its pose between rays: each change of
  // the object or its mesh must show in the next ray.
  stv::SceneObject& o = engine.create_object("Plate");
  auto& mesh = o.add_component<stv::MeshCollider>();
  auto plate_at = [&](float y) {
    return mesh.set_mesh({{-2, y, -2}, {2, y, -2}, {2, y, 2}, {-2, y, 2}}, {0, 3, 2, 0, 2, 1});
  };
  ASSERT_TRUE(plate_at(0));
  const auto keep = [] {};
  const auto move_up = [&] { o.transform().set_position({0, 3, 0}); };
  const auto tilt = [&] { o.transform().set_euler_angles({0, 0, 45}); };
  const auto remesh = [&] {
    o.transform().set_euler_angles({0, 0, 0});
    EXPECT_TRUE(plate_at(1));
  };
  struct Case {
    // The cases build on one another, so their order matters. The plate stays at height 3 after
    // "moved up"; tilted by 45 degrees it is at 3 + 1 = 4 over x = 1, and the last mesh, level
    // again, is at 3 + 1 as well.
    const char* name;
    std::function<void()> change;
    float x;  // the ray goes straight down at (x, 0)
    bool hit;
    float height;  // where it meets the plate
  } cases[] = {
      {"as made", keep, 1, true, 0},          {"moved up", move_up, 1, true, 3},
      {"beyond its edge", keep, 5, false, 0}, {"tilted", tilt, 1, true, 4},
      {"another mesh", remesh, 1, true, 4},
  };
  for (const Case& c : cases) {
    c.change();
    stv::RaycastHit hit;
    ASSERT_EQ(world.raycast({c.x, 20, 0}, {0, -1, 0}, hit), c.hit) << c.name;
    if (c.hit) {
      EXPECT_NEAR(hit.point.y, c.height, 1e-3f) << c.name;
    }
  }
}

TEST_F(RaycastTest, BadMeshesAreRefusedWithTheirReason) {
  stv::SceneObject& o = engine.create_object("Track");
  auto& mesh = o.add_component<stv::MeshCollider>();
  struct Case {
    std::vector<stv::Vec3> vertices;
    std::vector<int> triangles;
    const char* reason;
  } cases[] = {
      {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}, "not a positive multiple of 3"},
      {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}, "names vertex 3 of 3"},
      {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, -1}, "names vertex -1 of 3"},
      {{{0, 0, 0}, {NAN, 0, 0}, {0, 0, 1}}, {0, 1, 2}, "vertex 1 is not a finite point"},
  };
  for (const Case& c : cases) {
    // Counted before each attempt, so that a refusal must add exactly one line, and the last line
    // is known to be its own.
    size_t before = engine.log().lines().size();
    EXPECT_FALSE(mesh.set_mesh(c.vertices, c.triangles));
    ASSERT_EQ(engine.log().lines().size(), before + 1);
    EXPECT_NE(engine.log().lines().back().text.find(c.reason), std::string::npos)
        << engine.log().lines().back().text;
    EXPECT_NE(engine.log().lines().back().text.find("'Track'"), std::string::npos);
  }
  // The refused meshes have a corner at the origin, right under this ray; a miss shows that none
  // of them was left in the world.
  EXPECT_FALSE(world.raycast({0, 5, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace physics_test
