// The desktop's chase view in the small test world: a steady distance behind a vehicle at speed, never
// inside a collider, still while the game is paused, and out of the way of every other view.
#include "platform/render/chase_view.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/camera.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render/world_view.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_package_types.hpp"
#include "support/engine_fixture.hpp"
#include "support/test_world.hpp"

namespace {

using stv::Vec3;

class ChaseViewTest : public ::testing::Test, protected test_support::EngineFixture {
 public:
  stv::TestWorld world;
  stv::WorldLook look;
  stv::DrawList out;
  stv::WorldView view;

  void SetUp() override {
    stv::register_physics_types();
    stv::register_render_types();
    stv::register_vehicle_package_types();
    world = stv::build_test_world(engine);
    stv::SceneObject& eye = world.camera->object();
    eye.set_tag(stv::Camera::kMainTag);
    eye.add_component<stv::Camera>();
  }

  stv::VehicleController& car() const { return *world.player; }
  stv::ChaseCamera& chase() { return *world.camera; }
  stv::SceneObject& box(const std::string& name, Vec3 at, Vec3 size, float yaw = 0) {
    stv::SceneObject& o = engine.create_object(name);
    o.transform().set_position(at);
    o.transform().set_euler_angles({0, yaw, 0});
    o.add_component<stv::BoxCollider>().set_size(size);
    return o;
  }
  // One frame played and drawn.
  void frame() {
    frames(1);
    view.collect(engine, look, out);
  }
  float from_car() const { return distance(out.view.position, car().transform().position()); }
  // Whether the point lies inside any box collider of the scene other than the car's.
  bool inside_a_box(Vec3 p) const {
    for (const stv::SceneObject* o : engine.objects_in_hierarchy_order()) {
      if (o == &world.player->object()) continue;
      for (const stv::BoxCollider* b : o->get_components<stv::BoxCollider>()) {
        if (b->is_trigger()) continue;
        const Vec3 local = o->transform().inverse_transform_point(p) - b->center();
        const Vec3 half = b->size() * 0.5f;
        if (std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z)
          return true;
      }
    }
    return false;
  }
};

// Driving flat out, the chase camera's own place falls back by its speed; the view stays on its boom.
TEST_F(ChaseViewTest, AtSpeedTheViewKeepsTheCamerasDistanceWhereTheCameraFallsBehind) {
  car().drive({.throttle = 1});
  float own_most = 0;
  for (int i = 0; i < 60 * 4; ++i) {
    frame();
    if (i < 30) continue;  // the start, while the boom swings in
    const Vec3 to_view = out.view.position - car().transform().position();
    const float flat = std::sqrt(to_view.x * to_view.x + to_view.z * to_view.z);
    ASSERT_NEAR(flat, chase().TPSDistance, 0.25f) << "frame " << i << " at " << car().speed() << " km/h";
    EXPECT_LT(dot(to_view, car().transform().forward()), 0) << "the view is not behind the car";
    own_most = std::max(own_most, distance(chase().transform().position(), car().transform().position()));
  }
  EXPECT_GT(car().speed(), 60) << "the car did not get up to speed";
  EXPECT_GT(own_most, chase().TPSDistance + 2) << "the camera's own place kept up: nothing was shown";
  // Faster shows wider, a little.
  stv::Camera* camera = world.camera->object().get_component<stv::Camera>();
  EXPECT_GT(out.view.field_of_view, camera->field_of_view + 2);
  EXPECT_LE(out.view.field_of_view, camera->field_of_view + look.chase.widen + 1e-3f);
}

// Whatever stands behind the car, the view ends short of it from the first step that has it: the ray along
// the boom pulls it in at once, and lets it out again gently once the way is clear.
TEST_F(ChaseViewTest, TheViewNeverEndsInsideAColliderBehindTheCar) {
  struct Case {
    const char* what;
    std::function<void(ChaseViewTest&, Vec3 car)> place;
    float reach_below;  // the boom's reach is shorter than this while it stands
  };
  const std::vector<Case> cases = {
      {"a wall across the road three metres back",
       [](ChaseViewTest& t, Vec3 c) {
         t.box("Block", c + Vec3{0, 1, -3}, {20, 6, 0.5f});
       },
       3},
      {"a wall turned across it at an angle",
       [](ChaseViewTest& t, Vec3 c) {
         t.box("Block", c + Vec3{0, 1, -2.5f}, {20, 6, 0.5f}, 35);
       },
       4},
      {"a low roof over the place the camera would stand",
       [](ChaseViewTest& t, Vec3 c) {
         t.box("Block", c + Vec3{0, 2.6f, -5}, {6, 1.5f, 4});
       },
       5},
      {"a box the size of the whole boom",
       [](ChaseViewTest& t, Vec3 c) {
         t.box("Block", c + Vec3{0, 2, -6}, {8, 8, 6});
       },
       3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 30; ++i) frame();  // settled behind the parked car
    ASSERT_NEAR(from_car(), std::hypot(chase().TPSDistance, chase().TPSHeight), 0.3f);
    c.place(*this, car().transform().position());
    frames(2);  // a physics step has taken it in
    for (int i = 0; i < 10; ++i) {
      frame();
      EXPECT_FALSE(inside_a_box(out.view.position)) << "frame " << i;
      EXPECT_LT(distance(out.view.position, car().transform().position()),
                std::hypot(chase().TPSDistance, chase().TPSHeight) - 0.5f)
          << "frame " << i;
    }
    // Gone: the boom goes back out, not in one jump.
    engine.destroy(*engine.find("Block"));
    engine.flush_destroyed();
    const float pulled_in = from_car();
    frame();
    EXPECT_LT(from_car(), pulled_in + 1.5f);
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_NEAR(from_car(), std::hypot(chase().TPSDistance, chase().TPSHeight), 0.3f);
  }
}

// The view's ray leaves the physics world as it is: a box moved by code since the last step is still met
// where that step left it (the next step moves it, as it would without any view), where the game's own
// rays move it first.
TEST_F(ChaseViewTest, TheViewsRayMovesNothingInThePhysicsWorld) {
  stv::SceneObject& block = box("Block", {0, 1, -30}, {4, 4, 1});
  frames(3);
  block.transform().set_position({0, 1, -25});
  stv::PhysicsWorld& physics = engine.service<stv::PhysicsWorld>();
  auto reach = [&](bool as_stepped) {
    stv::RaycastHit hit;
    const bool met =
        as_stepped ? physics.raycast_as_stepped({0, 1, -20}, {0, 0, -1}, hit, 20, stv::kDefaultRaycastLayers,
                                                stv::QueryTriggers::Ignore, nullptr)
                   : physics.raycast({0, 1, -20}, {0, 0, -1}, hit, 20);
    return met ? hit.distance : -1.0f;
  };
  EXPECT_NEAR(reach(true), 9.5f, 1e-3f);
  EXPECT_NEAR(reach(false), 4.5f, 1e-3f);
  EXPECT_NEAR(reach(true), 4.5f, 1e-3f);
}

// Paused, the view holds still; another view of the chase camera, or another camera, is its own.
TEST_F(ChaseViewTest, APausedGameHoldsTheViewAndOtherViewsAreLeftAlone) {
  car().drive({.throttle = 1});
  for (int i = 0; i < 60; ++i) frame();
  engine.set_time_scale(0);
  const Vec3 held = out.view.position;
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(out.view.position, held);
  engine.set_time_scale(1);

  chase().set_mode(stv::ChaseCamera::kHood);
  frame();
  EXPECT_EQ(out.view.position, chase().transform().position());
  chase().set_mode(stv::ChaseCamera::kThirdPerson);
  chase().set_enabled(false);
  frame();
  EXPECT_EQ(out.view.position, chase().transform().position());
}

}  // namespace
