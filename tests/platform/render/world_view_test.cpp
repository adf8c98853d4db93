#include "platform/render/world_view.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/camera.hpp"
#include "platform/engine/light.hpp"
#include "platform/engine/registry.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/services/quality.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_package_types.hpp"
#include "platform/vehicles/wheel.hpp"
#include "support/engine_fixture.hpp"
#include "support/test_world.hpp"

namespace {

using stv::Color;
using stv::Quat;
using stv::Solid;
using stv::Vec3;

// The tolerance applies to each axis by itself, not to the distance. The checks do not abort, so
// `what` has to name the case that failed.
void expect_near(Vec3 a, Vec3 b, const std::string& what, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class WorldViewTest : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  stv::WorldLook look;
  // The same list is passed to every collect() of a test, which is what lets the mesh test see
  // copies kept from one frame to the next.
  stv::DrawList out;
  stv::Camera* camera = nullptr;

  // Registration comes first because tests look types up by name, such as "SphereCollider". The
  // eye is not moved here, so the culling cases count their distances from the origin.
  void SetUp() override {
    stv::register_physics_types();
    stv::register_render_types();
    stv::register_vehicle_package_types();
    stv::SceneObject& eye = engine.create_object("Eye");
    eye.set_tag(stv::Camera::kMainTag);
    camera = &eye.add_component<stv::Camera>();
  }

  stv::SceneObject& object(const std::string& name, Vec3 at = {}, stv::SceneObject* parent = nullptr) {
    stv::SceneObject& o = engine.create_object(name, parent);
    o.transform().set_position(at);
    return o;
  }
  // Returns the object rather than the collider, so callers can chain set_layer or set_active;
  // they reach the collider through get_component.
  stv::SceneObject& box(const std::string& name, Vec3 at, Vec3 size = {1, 1, 1}) {
    stv::SceneObject& o = object(name, at);
    o.add_component<stv::BoxCollider>().set_size(size);
    return o;
  }

  void collect() { stv::collect_world(engine, look, out); }
  // The solids of this frame centred at `at`.
  std::vector<Solid> solids_at(Vec3 at) {
    // Matching by centre gives back every solid at that place, such as a tyre and its hub bar. The
    // solids are copies, so they stay usable after the next collect().
    std::vector<Solid> found;
    for (const Solid& s : out.solids)
      if (distance(s.position, at) < 1e-3f) found.push_back(s);
    return found;
  }
  bool drawn_at(Vec3 at) { return !solids_at(at).empty(); }
};

// Each collider shape, in an object turned, scaled and placed, becomes one solid of the same extent.
TEST_F(WorldViewTest, EveryColliderShapeBecomesASolidInItsObjectsFrame) {
  // This turn takes local forward (0, 0, 1) to world (1, 0, 0) and local right (1, 0, 0) to world
  // (0, 0, -1). The expected positions and up axes below follow from these two.
  const Quat yaw90 = Quat::euler(0, 90, 0);
  struct Case {
    const char* what;
    Vec3 scale;
    std::function<void(stv::SceneObject&)> add;
    Solid::Shape shape;
    Vec3 position;  // object at (0, 0, 20) turned 90 degrees to the right
    // The meaning depends on the shape: full edge lengths for a box, the radius on all axes for a
    // sphere, radius, height, radius for a capsule, and the bare scale for a mesh. The sphere case
    // gives 0.5 times its largest scale 4, so 2.
    Vec3 size;
    Vec3 up;  // where the solid's own up axis points, in the world
  };
  const std::vector<Case> cases = {
      {"box off centre",
       {2, 1, 3},
       [](stv::SceneObject& o) {
         auto& b = o.add_component<stv::BoxCollider>();
         // Edges scale axis by axis before the turn: 1 * 2, 2 * 1 and 1 * 3 give the expected size
         // {2, 2, 3}.
         b.set_size({1, 2, 1});
         b.set_center({0, 0, 1});  // scaled to 3 along the object's forward, which is the world's right
       },
       Solid::Shape::Box,
       {3, 0, 20},
       {2, 2, 3},
       {0, 1, 0}},
      {"sphere by the largest scale",
       {1, 4, 2},
       [](stv::SceneObject& o) { o.add_component<stv::SphereCollider>().set_radius(0.5f); },
       Solid::Shape::Sphere,
       {0, 0, 20},
       {2, 2, 2},
       {0, 1, 0}},
      {"upright capsule",
       {1, 1, 1},
       [](stv::SceneObject& o) {
         auto& c = o.add_component<stv::CapsuleCollider>();
         c.set_radius(0.3f);
         c.set_height(1.8f);
         c.set_center({0, 0.9f, 0});
       },
       Solid::Shape::Capsule,
       {0, 0.9f, 20},
       {0.3f, 1.8f, 0.3f},
       {0, 1, 0}},
      {"capsule along z, never shorter than its caps",
       {1, 1, 0.2f},
       [](stv::SceneObject& o) {
         // The height scales with z to 4 * 0.2 = 0.8, less than the two caps of radius 0.5 need,
         // so it is raised to 1. The radius follows the x and y scales and stays 0.5.
         auto& c = o.add_component<stv::CapsuleCollider>();
         c.set_direction(2);
         c.set_radius(0.5f);
         c.set_height(4);
       },
       Solid::Shape::Capsule,
       {0, 0, 20},
       {0.5f, 1, 0.5f},
       {1, 0, 0}},
      {"capsule along x",
       {2, 1, 1},
       [](stv::SceneObject& o) {
         // Here x is the long axis, so its scale of 2 doubles the height from 3 to 6 and leaves
         // the radius alone. Local x points to world -z after the turn.
         auto& c = o.add_component<stv::CapsuleCollider>();
         c.set_direction(0);
         c.set_radius(0.5f);
         c.set_height(3);
       },
       Solid::Shape::Capsule,
       {0, 0, 20},
       {0.5f, 6, 0.5f},
       {0, 0, -1}},
      {"mesh scaled as it is",
       {2, 1, -1},
       [](stv::SceneObject& o) {
         // The vertices are expected unscaled in the draw list, with the scale carried by the
         // solid's size. That includes the sign: z keeps its -1, which mirrors the mesh.
         o.add_component<stv::MeshCollider>().set_mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1});
       },
       Solid::Shape::Mesh,
       {0, 0, 20},
       {2, 1, -1},
       {0, 1, 0}},
  };
  for (const Case& c : cases) {
    stv::SceneObject& o = object(c.what, {0, 0, 20});
    o.transform().set_rotation(yaw90);
    o.transform().set_local_scale(c.scale);
    c.add(o);
    collect();
    // An ASSERT, because the next line reads element 0 and would be out of range on an empty list.
    ASSERT_EQ(out.solids.size(), 1u) << c.what;
    const Solid& s = out.solids[0];
    EXPECT_EQ(s.shape, c.shape) << c.what;
    expect_near(s.position, c.position, c.what);
    expect_near(s.size, c.size, c.what);
    expect_near(s.rotation * Vec3::up(), c.up, c.what);
    // A capsule is round about its own axis, so any roll around it looks the same and its forward
    // direction is left unchecked.
    if (c.shape != Solid::Shape::Capsule) expect_near(s.rotation * Vec3::forward(), {1, 0, 0}, c.what);
    if (c.shape == Solid::Shape::Mesh) {
      ASSERT_EQ(out.meshes.size(), 1u);
      EXPECT_EQ(s.mesh, 0);
      EXPECT_EQ(out.meshes[0].indices, (std::vector<uint32_t>{0, 2, 1}));
      // The radius is that of the unscaled mesh: the farthest vertex lies 1 from the mesh's
      // origin, even though this solid is stretched by 2 along x.
      EXPECT_FLOAT_EQ(out.meshes[0].radius, 1);
    }
    // The object has to be gone before the next case, which expects exactly one solid in the
    // scene. The flush completes the removal at once instead of leaving it to a later frame.
    engine.destroy(o);
    engine.flush_destroyed();
  }
}

// A collider of a type the registry never heard of is drawn all the same.
class UnlistedCollider : public stv::BoxCollider {};

TEST_F(WorldViewTest, CollidersOfUnregisteredTypesAreDrawnToo) {
  object("Unlisted", {0, 0, 5}).add_component<UnlistedCollider>().set_size({2, 2, 2});
  // Guards the premise of the test: with no type information on the collider, it can only be drawn
  // if collecting does not depend on the registry.
  ASSERT_EQ(engine.find("Unlisted")->get_component<UnlistedCollider>()->type(), nullptr);
  collect();
  ASSERT_EQ(out.solids.size(), 1u);
  EXPECT_EQ(out.solids[0].size, (Vec3{2, 2, 2}));
}

// A solid is drawn when some part of it lies within the far clip, or within its layer's cull distance
// where the camera has one.
TEST_F(WorldViewTest, SolidsBeyondTheDrawDistanceOfTheirLayerAreLeftOut) {
  camera->far_clip = 100;
  // Only layer 8 gets a distance of its own. Layer 9 has none and falls back to the far clip, so
  // its box at 40 is drawn while the one on layer 8 is not.
  camera->layer_cull_distances[8] = 30;
  struct Case {
    // Two cases use x = 2 so that their centres differ from another case at the same z; drawn_at
    // could not tell them apart otherwise. The large box at z = 110 reaches back to 110 - 15 = 95,
    // inside the clip of 100.
    Vec3 at;
    Vec3 size;
    int layer;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {{0, 0, 90}, {1, 1, 1}, 0, true},     {{0, 0, 110}, {1, 1, 1}, 0, false},
      {{2, 0, 110}, {30, 30, 30}, 0, true},  // its near face is inside
      {{0, 0, -95}, {1, 1, 1}, 0, true},     // behind the camera: only the distance counts here
      {{0, 0, 25}, {1, 1, 1}, 8, true},     {{0, 0, 40}, {1, 1, 1}, 8, false},
      {{2, 0, 40}, {1, 1, 1}, 9, true},
  };
  for (size_t i = 0; i < cases.size(); ++i)
    box("Box" + std::to_string(i), cases[i].at, cases[i].size).set_layer(cases[i].layer);
  collect();
  for (const Case& c : cases)
    EXPECT_EQ(drawn_at(c.at), c.drawn) << c.at.x << ", " << c.at.z << " on layer " << c.layer;
}

TEST_F(WorldViewTest, InactiveObjectsDisabledCollidersAndUnlistedTriggersAreNotDrawn) {
  box("Shown", {0, 0, 5});
  box("Inactive", {0, 0, 6}).set_active(false);
  stv::SceneObject& parent = object("HiddenParent");
  parent.set_active(false);
  // The child is active itself and is left out only because its parent is not.
  object("Child", {0, 0, 7}, &parent).add_component<stv::BoxCollider>();
  box("Disabled", {0, 0, 8}).get_component<stv::BoxCollider>()->set_enabled(false);
  box("Trigger", {0, 0, 9}).get_component<stv::BoxCollider>()->set_trigger(true);
  collect();
  EXPECT_TRUE(drawn_at({0, 0, 5}));
  for (float z : {6.0f, 7.0f, 8.0f, 9.0f}) EXPECT_FALSE(drawn_at({0, 0, z})) << z;

  // With this switch on, a trigger that no look entry matches is drawn in the look's trigger
  // colour.
  look.unmatched_triggers = true;
  collect();
  ASSERT_TRUE(drawn_at({0, 0, 9}));
  EXPECT_EQ(solids_at({0, 0, 9})[0].color, look.trigger);
}

// The first entry whose every condition holds colours a collider; a hidden entry keeps it out.
TEST_F(WorldViewTest, TheFirstMatchingLookEntryColoursACollider) {
  const Color road{0.2f, 0.2f, 0.2f, 1}, ramp{0.9f, 0.5f, 0.1f, 1}, pole{1, 1, 0, 1}, start{0, 1, 0, 0.3f};
  const stv::TypeInfo* sphere_type = stv::registry().find("SphereCollider");
  const stv::TypeInfo* collider_type = stv::registry().find("Collider");
  ASSERT_TRUE(sphere_type && collider_type);
  // Tag and trigger must both hold, so this entry hides the walker's reach sphere but not its
  // capsule, which is no trigger.
  stv::SolidLook hidden;
  hidden.match.tag = "Character";
  hidden.match.trigger = true;
  hidden.hidden = true;
  stv::SolidLook starts;
  // The trailing star makes the name a prefix. Without it the whole name has to match, so "Ramp"
  // does not take "Ramp2".
  starts.match.name = "Start*";
  starts.match.trigger = true;
  starts.color = start;
  stv::SolidLook roads;
  roads.match.name = "Road*";
  roads.color = road;
  stv::SolidLook ramps;
  ramps.match.name = "Ramp";
  ramps.color = ramp;
  stv::SolidLook balls;
  // Type and layer are tested together: the sphere on layer 4 takes this colour, while the box on
  // layer 4 keeps the default.
  balls.match.component = sphere_type;
  balls.match.layer = 4;
  balls.color = pole;
  stv::SolidLook any_collider;  // derived types match their registered base
  any_collider.match.component = collider_type;
  any_collider.match.layer = 5;
  any_collider.color = Color::red();
  // The entries are copied into the look here in order of precedence, so changing the locals after
  // this line would have no effect.
  look.solids = {hidden, starts, roads, ramps, balls, any_collider};

  box("Road0", {0, 0, 1});
  box("Road12", {0, 0, 2});
  box("Ramp", {0, 0, 3});
  box("Ramp2", {0, 0, 4});  // no prefix pattern: the default colour
  stv::SceneObject& ball = object("Ball", {0, 0, 5});
  ball.set_layer(4);
  ball.add_component<stv::SphereCollider>();
  box("OnLayer4", {0, 0, 6}).set_layer(4);
  box("OnLayer5", {0, 0, 7}).set_layer(5);
  stv::SceneObject& walker = object("Walker", {0, 0, 8});
  walker.set_tag("Character");
  walker.add_component<stv::CapsuleCollider>();
  auto& reach = walker.add_component<stv::SphereCollider>();
  reach.set_trigger(true);
  reach.set_radius(2);
  box("StartPoint", {0, 0, 9}).get_component<stv::BoxCollider>()->set_trigger(true);
  box("StartWall", {0, 0, 10});  // not a trigger: the start entry does not take it
  collect();

  const std::vector<std::pair<float, Color>> expected = {
      {1, road},       {2, road},         {3, ramp},       {4, look.solid}, {5, pole},
      {6, look.solid}, {7, Color::red()}, {8, look.solid}, {9, start},      {10, look.solid}};
  for (auto [z, color] : expected) {
    const std::vector<Solid> at = solids_at({0, 0, z});
    ASSERT_EQ(at.size(), 1u) << z;  // at 8 the character's reach trigger stays hidden
    EXPECT_EQ(at[0].color, color) << z;
  }
  // Shows that the solid left at the walker's place is the body, not the reach trigger.
  EXPECT_EQ(solids_at({0, 0, 8})[0].shape, Solid::Shape::Capsule);
}

// A component whose registered flag says which kind of thing its object is.
class Flagged : public stv::Component {
 public:
  bool lit = false;
  // Gives the flag a name in the type's description, which is how find_field("lit") reaches it
  // below.
  static void describe(stv::TypeBuilder<Flagged>& t) { t.field("lit", &Flagged::lit); }
};

TEST_F(WorldViewTest, AFieldConditionHoldsWhileTheComponentsFlagIsTrue) {
  const stv::TypeInfo& flagged = stv::registry().add<Flagged>("WorldViewTestFlagged");
  stv::SolidLook lit;
  lit.match.component = &flagged;
  lit.match.field = flagged.find_field("lit");
  lit.color = Color::red();
  look.solids = {lit};
  stv::SceneObject& lamp = box("Lamp", {0, 0, 5});
  Flagged& flag = lamp.add_component<Flagged>();
  collect();
  EXPECT_EQ(out.solids.at(0).color, look.solid);
  // Only the component's value changes, not the look, so the new colour shows that the flag is
  // read again on each collect.
  flag.lit = true;
  collect();
  EXPECT_EQ(out.solids.at(0).color, Color::red());
}

// Markers need no collider: the objects here are bare, and of the four only the near, active one
// with a matching name yields a solid.
TEST_F(WorldViewTest, MarkersAreDrawnInTheFrameAndScaleOfEveryMatchingObject) {
  stv::MarkerLook ring;
  ring.match.name = "Checkpoint*";
  ring.shape = Solid::Shape::Cylinder;
  ring.center = {0, 1, 0};
  // Radius, height and an unused third value. With the scale {3, 2, 1} the radius becomes 2 * 3 =
  // 6 on both sides and the height 0.2 * 2 = 0.4; the centre rises to 1 * 2 = 2.
  ring.size = {2, 0.2f, 0};
  ring.color = Color::green();
  look.markers = {ring};
  stv::SceneObject& near = object("Checkpoint0", {0, 0, 10});
  near.transform().set_local_scale({3, 2, 1});
  object("Checkpoint1", {0, 0, 2000});  // beyond the far clip
  object("Checkpoint2", {0, 0, 30}).set_active(false);
  object("Other", {0, 0, 40});
  collect();
  ASSERT_EQ(out.solids.size(), 1u);
  const Solid& s = out.solids[0];
  EXPECT_EQ(s.shape, Solid::Shape::Cylinder);
  EXPECT_EQ(s.color, Color::green());
  expect_near(s.position, {0, 2, 10}, "centre scaled");
  expect_near(s.size, {6, 0.4f, 6}, "radius by the wider side scale");
}

TEST_F(WorldViewTest, TheViewIsTheMainCameraElseAnyActiveCamera) {
  stv::Transform& eye = camera->transform();
  eye.set_position({1, 2, 3});
  eye.set_euler_angles({10, 20, 0});
  camera->field_of_view = 50;
  camera->near_clip = 0.5f;
  camera->far_clip = 700;
  stv::SceneObject& other = object("OtherCamera", {9, 9, 9});
  // The short clip makes the box at z = 600 tell the cameras apart: it is within the main camera's
  // 700 but far beyond this one's 50.
  other.add_component<stv::Camera>().far_clip = 50;
  box("Far", {0, 0, 600});
  collect();
  expect_near(out.view.position, {1, 2, 3}, "position");
  // Rotations are compared by the angle between them, since a quaternion and its negative stand
  // for the same rotation.
  EXPECT_LT(angle(out.view.rotation, eye.rotation()), 0.01f);
  EXPECT_EQ(out.view.field_of_view, 50);
  EXPECT_EQ(out.view.near_clip, 0.5f);
  EXPECT_EQ(out.view.far_clip, 700);
  EXPECT_EQ(out.view.sky, look.sky);
  EXPECT_TRUE(drawn_at({0, 0, 600}));

  // Untagged cameras are used when no main camera is active, and without any camera nothing is drawn.
  camera->object().set_active(false);
  collect();
  expect_near(out.view.position, {9, 9, 9}, "the other camera");
  EXPECT_FALSE(drawn_at({0, 0, 600}));
  // The main camera went out through its object, this one through its component; either way a
  // camera stops counting.
  other.get_component<stv::Camera>()->set_enabled(false);
  collect();
  EXPECT_TRUE(out.solids.empty());
}

TEST_F(WorldViewTest, ShadowsNeedACastingLightAndAQualityTierAboveLow) {
  collect();
  EXPECT_FALSE(out.view.shadows) << "no light";
  stv::SceneObject& sun = object("Sun");
  // A pitch of 90 degrees turns the forward axis straight down, hence the expected direction (0,
  // -1, 0). It is checked in the cases without shadows too.
  sun.transform().set_euler_angles({90, 0, 0});
  auto& light = sun.add_component<stv::Light>();
  struct Case {
    stv::LightShadows shadows;
    stv::QualityTier tier;
    bool on;
  };
  for (const Case& c : {Case{stv::LightShadows::Soft, stv::QualityTier::High, true},
                        {stv::LightShadows::Hard, stv::QualityTier::Medium, true},
                        {stv::LightShadows::Soft, stv::QualityTier::Low, false},
                        {stv::LightShadows::None, stv::QualityTier::High, false}}) {
    light.shadows = c.shadows;
    engine.service<stv::QualitySettings>().set_tier(c.tier);
    collect();
    EXPECT_EQ(out.view.shadows, c.on) << static_cast<int>(c.shadows) << " " << static_cast<int>(c.tier);
    expect_near(out.view.light_direction, {0, -1, 0}, "the light shines along its forward axis");
  }
}

// A mesh is copied once and kept while its collider keeps it; one no solid uses is dropped.
TEST_F(WorldViewTest, MeshesAreKeptAcrossFramesWhileTheirCollidersKeepThem) {
  auto mesh = [&](const std::string& name, Vec3 at) -> stv::MeshCollider& {
    auto& m = object(name, at).add_component<stv::MeshCollider>();
    // Both colliders get the same geometry, yet their keys must differ below: a copy belongs to
    // the mesh stamp of its collider, not to equal contents.
    m.set_mesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 2, 1});
    return m;
  };
  stv::MeshCollider& ground = mesh("Ground", {0, 0, 5});
  collect();
  ASSERT_EQ(out.meshes.size(), 1u);
  const uint64_t key = out.meshes[0].key;
  // The address of the vertex buffer serves as proof that nothing was copied. Moving a vector
  // keeps its buffer, so the check still holds if out.meshes reallocates as it grows.
  const Vec3* copied = out.meshes[0].vertices.data();
  stv::MeshCollider& ramp = mesh("Ramp", {0, 0, 9});
  collect();
  collect();
  ASSERT_EQ(out.meshes.size(), 2u);
  EXPECT_EQ(out.meshes[0].key, key);
  EXPECT_EQ(out.meshes[0].vertices.data(), copied) << "the ground was copied again";
  EXPECT_NE(out.meshes[1].key, key);
  // A solid refers to its mesh by index into out.meshes, so the test follows the index and
  // compares stamps rather than relying on the order of the solids.
  for (const Solid& s : out.solids)
    EXPECT_EQ(out.meshes[static_cast<size_t>(s.mesh)].key,
              distance(s.position, {0, 0, 5}) < 1e-3f ? ground.mesh_stamp() : ramp.mesh_stamp());

  // A new mesh on the ground replaces its copy; a hidden ramp's copy goes.
  ground.set_mesh({{0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {2, 0, 2}}, {0, 2, 1, 1, 2, 3});
  ramp.object().set_active(false);
  collect();
  ASSERT_EQ(out.meshes.size(), 1u);
  ASSERT_EQ(out.solids.size(), 1u);
  EXPECT_EQ(out.meshes[0].key, ground.mesh_stamp());
  EXPECT_EQ(out.meshes[0].vertices.size(), 4u);
  // Indices belong to one frame's list: with the ramp's copy gone, the ground's mesh must be found
  // at 0.
  EXPECT_EQ(out.solids[0].mesh, 0);
}

// Adds a built test world with a player vehicle to the base fixture. The base SetUp has to run
// first, since it registers the types and makes the camera; the 50 fixed steps then let the car
// settle, so that a test can take its first reading as the resting pose.
class WorldViewVehicleTest : public WorldViewTest {
 protected:
  stv::TestWorld world;

  void SetUp() override {
    WorldViewTest::SetUp();
    world = stv::build_test_world(engine);
    frames(50, stv::Time::kFixedDeltaTime);
  }
  // The name must be that of a child of the player's object that carries a wheel, because the
  // results are dereferenced unchecked.
  stv::Wheel& wheel(const char* name) {
    return *world.player->object().find_child(name)->get_component<stv::Wheel>();
  }
  // The tyre, and the bar across its hub.
  Solid wheel_solid(const stv::Wheel& w, Solid::Shape shape = Solid::Shape::Cylinder) {
    // Collects afresh, so the solid matches the body's present pose and the callers need not call
    // collect() after stepping. If the shape is missing, a failure is recorded and a default solid
    // returned.
    collect();
    const Vec3 centre = w.body()->wheel_position(w.index());
    const std::vector<Solid> at = solids_at(centre);
    EXPECT_EQ(at.size(), 2u) << w.object().name();
    for (const Solid& s : at)
      if (s.shape == shape) return s;
    ADD_FAILURE() << w.object().name() << " has no solid of shape " << static_cast<int>(shape);
    return {};
  }
};

// Wheels are cylinders across the body at their suspension's place: they roll about the axle as the
// vehicle moves and turn about the body's up axis as they steer.
TEST_F(WorldViewVehicleTest, WheelsRollWithTheVehicleAndTheFrontOnesSteer) {
  const stv::Wheel& front = wheel("WheelFL");
  const stv::Wheel& rear = wheel("WheelRL");
  const Solid resting = wheel_solid(rear);
  EXPECT_EQ(resting.shape, Solid::Shape::Cylinder);
  EXPECT_EQ(resting.color, look.wheel);
  expect_near(resting.size, {front.radius, look.wheel_width, front.radius}, "radius and width");
  const Quat body = world.player->object().transform().rotation();
  expect_near(resting.rotation * Vec3::up(), body * Vec3::right(), "axis along the axle", 0.02f);

  world.player->drive({1, 0, 0, 0, 0});
  frames(20, stv::Time::kFixedDeltaTime);
  const stv::RigidBody& car = *world.player->rigid_body();
  // The lean of the wheel's top shows the direction only between 0 and 180 degrees, where the sine
  // is positive, so the spin is bounded before it is used.
  const float spin = car.wheel_spin_deg(rear.index());
  ASSERT_GT(spin, 1) << "the wheel did not turn forward";
  ASSERT_LT(spin, 180) << "too far to tell the direction";
  const Solid rolled = wheel_solid(rear);
  const Quat frame = world.player->object().transform().rotation();
  // Rolling forward carries the top of the wheel forward, by the spin angle about the axle.
  const Vec3 top = rolled.rotation * (resting.rotation.inverse() * (body * Vec3::up()));
  EXPECT_GT(dot(top, frame * Vec3::forward()), 0.01f);
  EXPECT_NEAR(angle(rolled.rotation,
                    frame * Quat::angle_axis(spin, Vec3::right()) * (body.inverse() * resting.rotation)),
              0, 0.5f);
  // The hub's bar, upright at rest, leans forward at its top as the tyre does.
  const Solid hub = wheel_solid(rear, Solid::Shape::Box);
  EXPECT_EQ(hub.color, look.wheel_hub);
  // The lean is the sine of the spin, so 30 degrees would give 0.5. It is taken against the body's
  // present frame, to keep the body's own pitch out of it.
  EXPECT_NEAR(dot(hub.rotation * Vec3::up(), frame * Vec3::forward()), std::sin(spin * stv::kDeg2Rad), 0.02f);

  world.player->drive({0, 0, 1, 0, 0});
  frames(30, stv::Time::kFixedDeltaTime);
  const float steer = car.wheel_drive(front.index()).steering_deg;
  ASSERT_GT(steer, 10);
  const Solid steered = wheel_solid(front);
  const Quat now = world.player->object().transform().rotation();
  const Vec3 axle = steered.rotation * Vec3::up();
  // Steering right: the wheel rolls toward the body's right, by the steering angle.
  const Vec3 rolls = cross(axle, now * Vec3::up()).normalized();
  EXPECT_NEAR(dot(rolls, now * Vec3::right()), std::sin(steer * stv::kDeg2Rad), 0.02f);
  // The sine alone could not tell a steering angle of 30 degrees from 150, so the forward part has
  // to be positive as well.
  EXPECT_GT(dot(rolls, now * Vec3::forward()), 0);
  EXPECT_NEAR((steered.position - car.wheel_position(front.index())).magnitude(), 0, 1e-3f);
}

// Before the controller puts the wheels on the body, they hang at rest below their mounts.
TEST_F(WorldViewTest, AWheelNotYetOnItsBodyHangsBelowItsMount) {
  stv::SceneObject& mount = object("Mount", {0, 1, 10});
  auto& w = mount.add_component<stv::Wheel>();
  // The wheel hangs one rest length below its mount: 1 - 0.3 = 0.7.
  w.rest_length = 0.3f;
  // A hub colour with zero alpha yields no solid, so one is expected here instead of tyre and bar.
  look.wheel_hub.a = 0;  // the tyre alone
  collect();
  ASSERT_EQ(out.solids.size(), 1u);
  EXPECT_EQ(out.solids[0].shape, Solid::Shape::Cylinder);
  expect_near(out.solids[0].position, {0, 0.7f, 10}, "at rest");
  w.set_enabled(false);
  collect();
  EXPECT_TRUE(out.solids.empty());
}

// A collider whose look names a figure is drawn as the figure's parts in the collider's frame: centres and
// upright boxes stretched by its extents against the figure's, other parts by the least stretch; the body's
// colour where a part has none; its own shape not at all; far off, its small parts not either.
TEST_F(WorldViewTest, AFigureStandsInForTheColliderFittedToItsExtents) {
  stv::FigureLook figure;
  figure.name = "block person";
  figure.extents = {1, 2, 1};
  stv::FigurePart body;  // painted as the body
  body.center = {0, 0.5f, 0};
  body.size = {1, 1, 0.5f};
  stv::FigurePart head;
  head.shape = Solid::Shape::Sphere;
  head.center = {0, 0.9f, 0.1f};
  head.size = {0.2f, 0.2f, 0.2f};
  head.color = Color::red();
  figure.parts = {body, head};
  look.figures.push_back(figure);
  stv::SolidLook entry;
  entry.match.name = "Walker";
  entry.color = Color::green();
  entry.figure = 0;
  look.solids.push_back(entry);

  stv::SceneObject& o = object("Walker", {0, 0, 10});
  o.transform().set_rotation(Quat::euler(0, 90, 0));
  auto& collider = o.add_component<stv::BoxCollider>();
  collider.set_size({2, 4, 1});  // twice as wide and tall as the figure, as deep
  collider.set_center({0, 2, 0});
  collect();
  ASSERT_EQ(out.solids.size(), 2u);
  const Solid& b = out.solids[0];
  EXPECT_EQ(b.shape, Solid::Shape::Box);
  EXPECT_EQ(b.color, Color::green());
  expect_near(b.size, {2, 2, 0.5f}, "the body stretches with the collider");
  expect_near(b.position, {0, 3, 10}, "the body's centre, in the object's frame");
  const Solid& h = out.solids[1];
  EXPECT_EQ(h.color, Color::red());
  EXPECT_NEAR(h.size.x, 0.2f, 1e-4f) << "a round part keeps its shape (the least stretch is 1)";
  expect_near(h.position, {0.1f, 3.8f, 10}, "the head, forward of the middle where the object faces +x");

  // Far off, the head would be a pixel or two across and is left out; the body stays.
  o.transform().set_position({0, 0, 400});
  collect();
  ASSERT_EQ(out.solids.size(), 1u);
  EXPECT_EQ(out.solids[0].color, Color::green());

  // Out of reach, the figure goes whole.
  o.transform().set_position({0, 0, 10});
  camera->far_clip = 5;
  collect();
  EXPECT_TRUE(out.solids.empty());
}

// A walking swing turns its limb only while the body under the figure moves; a time swing always.
TEST_F(WorldViewTest, WalkingLimbsSwingOnlyWhileTheBodyMoves) {
  stv::FigureLook figure;
  figure.extents = {1, 1, 1};
  stv::FigurePart leg;
  leg.center = {0, -0.25f, 0};
  leg.size = {0.1f, 0.5f, 0.1f};
  leg.swing = stv::FigureSwing{.pivot = {0, 0, 0}, .degrees = 30, .rate = 1, .phase = 0.25f};
  stv::FigurePart tail = leg;
  tail.swing->walk = false;
  figure.parts = {leg, tail};
  look.figures.push_back(figure);
  stv::SolidLook entry;
  entry.match.name = "Dog";
  entry.figure = 0;
  look.solids.push_back(entry);
  stv::SceneObject& dog = object("Dog", {0, 0.5f, 10});
  dog.add_component<stv::BoxCollider>();
  auto& body = dog.add_component<stv::RigidBody>();
  body.set_use_gravity(false);
  frames(1, stv::Time::kFixedDeltaTime);
  collect();
  ASSERT_EQ(out.solids.size(), 2u);
  const float t = static_cast<float>(engine.time().time);
  const float expected_tail = 30 * std::sin(2 * stv::kPi * (t + 0.25f));
  EXPECT_NEAR(angle(out.solids[0].rotation, Quat::identity()), 0, 0.01f) << "standing still, the leg swung";
  EXPECT_NEAR(angle(out.solids[1].rotation, Quat::identity()), std::fabs(expected_tail), 0.5f);

  body.set_velocity({0, 0, 3});  // at its full speed
  frames(1, stv::Time::kFixedDeltaTime);
  collect();
  const float now = static_cast<float>(engine.time().time);
  EXPECT_NEAR(angle(out.solids[0].rotation, Quat::identity()),
              std::fabs(30 * std::sin(2 * stv::kPi * (now + 0.25f))), 0.5f);
  // The leg turns about its pivot at the hip: its foot end moves, its top stays.
  const Vec3 top = out.solids[0].position + out.solids[0].rotation * Vec3{0, 0.25f, 0};
  expect_near(top, dog.transform().position(), "the hip", 1e-3f);
}

}  // namespace
