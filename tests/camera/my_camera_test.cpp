// The orbit camera: its target, the pitch and zoom limits, the idle drift, retargeting by tap and the
// obstacle fade.
#include "camera/my_camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/game_state.hpp"
#include "platform/engine/camera.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "vehicle/renderer_materials.hpp"

namespace {

const stv::Vec3 kCameraAt{0, 2, -10};

// A main camera at kCameraAt looking along +z, its orbit run once per frame so steps can be counted.
struct Orbit : ::testing::Test, GameState {
  void SetUp() override {
    stv::SceneObject& o = engine.create_object("Main Camera");
    o.set_tag(stv::Camera::kMainTag);
    o.transform().set_position(kCameraAt);
    o.add_component<stv::Camera>();
    engine.begin_build();
    cam = &o.add_component<MyCamera>();
    cam->Rotation.Frame = everyFrameOptions::PerFrame;
    cam->RaysCaster.Frame = everyFrameOptions::PerFrame;
    engine.end_build();
  }
  // Runs the start frame, then lets the first glide end so the orbit follows input exactly.
  void settle() {
    frames(1);
    cam->Rotation.Arrange = false;
  }
  float yaw() const { return cam->Rotation.RoationMinMax.x; }
  float pitch() const { return cam->Rotation.RoationMinMax.y; }
  stv::Input& input() { return engine.service<stv::Input>(); }
  stv::SceneObject& box(const std::string& name, stv::Vec3 at, const std::string& tag, int layer) {
    stv::SceneObject& o = engine.create_object(name);
    o.transform().set_position(at);
    o.set_tag(tag);
    o.set_layer(layer);
    o.add_component<stv::BoxCollider>().set_size({2, 2, 2});
    return o;
  }
  // A click at the centre of the screen: the ray runs straight ahead of the camera.
  void click() {
    input().set_mouse_position({960, 540});
    input().press_mouse_button(0);
    frames(1);
    input().release_mouse_button(0);
    frames(1);
  }

  MyCamera* cam = nullptr;
};

TEST_F(Orbit, WithoutATargetOrAPlayerItOrbitsACamTargetEightUnitsAhead) {
  frames(1);
  stv::SceneObject* target = cam->Rotation.targetObject.get();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->name(), "Cam Target");
  EXPECT_LT(stv::distance(target->transform().position(), kCameraAt + stv::Vec3{0, 0, 8}), 1e-4f);
  EXPECT_FLOAT_EQ(cam->Rotation.currentDistance, 8);

  GameState other;
  stv::SceneObject& player = other.engine.create_object("Player");
  player.transform().set_position({5, 0, 5});
  other.engine.begin_build();
  auto& second = other.engine.create_object("Cam").add_component<MyCamera>();
  other.engine.end_build();
  other.frames(1);
  EXPECT_EQ(second.Rotation.targetObject.get(), &player);
  EXPECT_TRUE(other.engine.find_all("Cam Target").empty());
}

TEST_F(Orbit, PitchStaysWithinItsLimitsWhileYawTurnsWithoutBound) {
  settle();
  input().press_mouse_button(0);
  input().set_axis("Mouse Y", -50);  // far down, past the upper limit
  frames(3);
  EXPECT_FLOAT_EQ(pitch(), 25);
  input().set_axis("Mouse Y", 80);
  frames(3);
  EXPECT_FLOAT_EQ(pitch(), -3);
  input().set_axis("Mouse Y", 0);
  input().set_axis("Mouse X", 30);  // 120 degrees a step
  const float before = yaw();
  frames(10);
  EXPECT_NEAR(yaw(), before + 1200, 1e-2f);
}

TEST_F(Orbit, ScrollingKeepsTheDistanceBetweenSevenAndTwelve) {
  settle();
  for (float scroll : {5.0f, -5.0f}) {
    SCOPED_TRACE(scroll);
    input().set_axis("Mouse ScrollWheel", scroll);
    frames(200);
    const float limit = scroll > 0 ? 7 : 12;
    EXPECT_FLOAT_EQ(cam->Rotation.desiredDistance, limit);
    EXPECT_NEAR(cam->Rotation.currentDistance, limit, 1e-3f);
    const stv::Vec3 target = cam->Rotation.targetObject->transform().position();
    EXPECT_NEAR(stv::distance(cam->transform().position(), target - cam->Rotation.targetOffset), limit,
                1e-2f);
  }
}

TEST_F(Orbit, TheIdleDriftStartsAfterOneSecondOfStepsAndSpeedsUpGradually) {
  settle();
  input().press_mouse_button(0);
  input().set_axis("Mouse X", 0.5f);
  frames(2);
  EXPECT_FLOAT_EQ(cam->Rotation.idleTimer, 0);  // a drag resets the idle clock
  input().release_mouse_button(0);
  input().set_axis("Mouse X", 0);
  frames(1);  // the release takes effect
  const float still = yaw();
  int first_move = 0;
  float last_step = 0;
  for (int step = 2; step <= 80; ++step) {
    const float before = yaw();
    frames(1);
    const float moved = yaw() - before;
    if (moved > 0 && !first_move) first_move = step;
    if (first_move && step > first_move) {
      EXPECT_GT(moved, last_step) << "step " << step;
    }
    last_step = moved;
  }
  // Over 1 s of 0.02 steps the clock must exceed 1: step 51 at the earliest.
  EXPECT_GE(first_move, 51);
  EXPECT_LE(first_move, 52);
  EXPECT_GT(yaw(), still);
  EXPECT_LT(last_step, 1.0f);  // still a slow drift
}

TEST_F(Orbit, ATapRetargetsOnlyToAnotherPlayerVehicleOnLayerEight) {
  // Taps are read in the frame, the orbit moves the camera after it: each tap sees the pose set here.
  cam->Rotation.Frame = everyFrameOptions::AfterFrame;
  settle();
  stv::SceneObject& car = box("car", {0, 2, 0}, "Player", 8);
  click();
  EXPECT_EQ(cam->Rotation.targetObject.get(), &car);
  EXPECT_TRUE(cam->Rotation.Arrange);
  EXPECT_EQ(cam->RaysCaster.hitted.get(), &car);

  cam->Rotation.Arrange = false;
  cam->transform().set_position(kCameraAt);
  cam->transform().set_rotation(stv::Quat::identity());
  click();  // the target already: nothing changes
  EXPECT_FALSE(cam->Rotation.Arrange);

  struct Other {
    const char* name;
    const char* tag;
    int layer;
  };
  engine.destroy(car);
  engine.flush_destroyed();
  for (const Other& o : {Other{"wrong layer", "Player", 0}, Other{"wrong tag", "Untagged", 8}}) {
    SCOPED_TRACE(o.name);
    stv::SceneObject& other = box(o.name, {0, 2, 0}, o.tag, o.layer);
    cam->Rotation.targetObject = box("old target", {50, 0, 50}, "Untagged", 0);
    cam->Rotation.Arrange = false;
    cam->transform().set_position(kCameraAt);
    cam->transform().set_rotation(stv::Quat::identity());
    click();
    EXPECT_EQ(cam->Rotation.targetObject->name(), "old target");
    EXPECT_EQ(cam->RaysCaster.hitted.get(), &other);
    engine.destroy(other);
    engine.flush_destroyed();
  }
}

TEST_F(Orbit, AnObstacleFadesOutInTheLineOfSightFadesBackAfterwardsAndIsForgottenOnceDestroyed) {
  cam->Rotation.Enable = false;  // the camera holds still and looks along +z
  stv::SceneObject& wall = box("wall", kCameraAt + stv::Vec3{0, 0, 4}, MyCamera::kObstacleTag, 0);
  auto& renderer = wall.add_component<RendererMaterials>();
  renderer.materials.push_back({"Wall", {}, {{MyCamera::kTransparency, 1.0f}}});
  auto transparency = [&] { return renderer.materials[0].get_float(MyCamera::kTransparency); };

  frames(61);  // the first view check comes after one second
  EXPECT_EQ(cam->obstacle.get(), &wall);
  EXPECT_EQ(cam->hit.get(), &wall);
  frames(120);
  EXPECT_LT(transparency(), 0.05f);

  wall.transform().set_position({40, 0, 0});
  frames(61);
  EXPECT_FALSE(cam->hit);
  EXPECT_EQ(cam->obstacle.get(), &wall);  // kept: only its fade target changed
  float last = transparency();
  for (int i = 0; i < 30; ++i) {
    frames(1);
    EXPECT_GT(transparency(), last);
    last = transparency();
  }
  // At 60 frames a second each frame closes 1/30 of the gap.
  const float before = transparency();
  frames(1);
  EXPECT_NEAR(transparency(), before + (1 - before) * (2.0f / 60.0f), 1e-5f);

  engine.destroy(wall);
  frames(2);
  EXPECT_FALSE(cam->obstacle);
  EXPECT_EQ(error_lines(), 0);
}

TEST(OrbitAngle, ClampAngleWrapsOnceThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  for (const Case& c : {Case{-370, -400, 400, -10}, Case{370, -400, 400, 10}, Case{30, -3, 25, 25},
                        Case{-30, -3, 25, -3}, Case{10, -3, 25, 10}, Case{-730, -1000, 1000, -370}}) {
    EXPECT_FLOAT_EQ(CamRotation::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
  }
}

}  // namespace
