// The depth-of-field focus (following what the camera looks at, and the focus pull), the memory tiers of
// the draw distance and the per-layer cull distances.
#include <gtest/gtest.h>

#include <string>

#include "camera/auto_dof.hpp"
#include "camera/graphs_control.hpp"
#include "camera/lerp_dof.hpp"
#include "core/game_state.hpp"
#include "platform/engine/camera.hpp"
#include "platform/engine/depth_of_field.hpp"
#include "platform/engine/light.hpp"
#include "platform/engine/terrain.hpp"
#include "platform/physics/collider.hpp"
#include "platform/sim/device.hpp"

namespace {

// Checks camera focus and draw distance by advancing a simulated engine a known number of frames
// and reading the result off the effect, cameras, light and terrain. The focus tests set up a
// depth-of-field effect first and then add the component under test to the same object, because
// that component takes its starting point from the effect. The draw-distance tests set the device
// memory first and let the half-second delay pass, or call the tier method directly. The last test
// asks a camera whether points on either side of a layer's limit are drawn.
struct Focus : ::testing::Test, GameState {
  // A camera at the origin looking along +z, its effect at focal distance `focal`.
  stv::DepthOfField& camera(float focal, bool effect_on) {
    stv::SceneObject& o = engine.create_object("Camera");
    o.add_component<stv::Camera>();
    auto& effect = o.add_component<stv::DepthOfField>();
    effect.focal_distance = focal;
    effect.set_enabled(effect_on);
    return effect;
  }
  void wall_at(float z) {
    stv::SceneObject& wall = engine.create_object("Wall");
    // The box is centred on its position, so half its thickness is added to put the near face at
    // z: wall_at(12) spans 12 to 13.
    wall.transform().set_position({0, 0, z + 0.5f});
    wall.add_component<stv::BoxCollider>().set_size({20, 20, 1});
  }
  // The 2 % easing and the half-second delays below are worked out for this 0.02 s step.
  void steps(int n) { frames(n, 0.02f); }
};

TEST_F(Focus, AutoFocusEasesTowardWhatTheCameraLooksAtAndFreezesOnTheSky) {
  wall_at(12);
  stv::DepthOfField& effect = camera(2, true);
  auto& focus = effect.object().add_component<AutoDOF>();
  // This step is left out of the measurement, so start-up work on the first frame cannot distort
  // the ratio.
  steps(1);
  // Each step closes delay x step = 2 % of the gap.
  const float before = effect.focal_distance;
  steps(1);
  // From 2 the step would be (12 - 2) x 0.02 = 0.2, giving 2.2.
  EXPECT_NEAR(effect.focal_distance, before + (12 - before) * 0.02f, 1e-3f);
  // 0.98 to the power 400 leaves about 0.03 % of the gap, roughly 0.003 of the original 10 units
  // and inside the tolerance.
  steps(400);
  EXPECT_NEAR(effect.focal_distance, 12, 0.01f);

  effect.object().transform().set_rotation(stv::Quat::euler(-90, 0, 0));  // up at the sky
  const float held = effect.focal_distance;
  steps(50);
  // Exact equality is meant: with nothing hit, even a tiny step toward some default distance would
  // fail here.
  EXPECT_EQ(effect.focal_distance, held);
  EXPECT_TRUE(focus.enabled());
  focus.set_enabled(false);
  EXPECT_FALSE(effect.enabled()) << "the effect goes with the component";
}

TEST_F(Focus, AutoFocusOnACameraWhoseEffectStartsOffSwitchesItselfOff) {
  wall_at(12);
  stv::DepthOfField& effect = camera(2, false);
  auto& focus = effect.object().add_component<AutoDOF>();
  steps(20);
  EXPECT_FALSE(focus.enabled());
  EXPECT_FALSE(effect.enabled());
  EXPECT_EQ(effect.focal_distance, 2);

  // Enabling by hand works the other way round from start-up: the component no longer follows the
  // effect's state but switches the effect on.
  focus.set_enabled(true);
  EXPECT_TRUE(effect.enabled()) << "enabling it later turns the effect on";
  steps(10);
  EXPECT_GT(effect.focal_distance, 2);
}

TEST_F(Focus, APingPongPullHeadsBackOnceWithinItsTolerance) {
  stv::DepthOfField& effect = camera(2, true);
  auto& pull = effect.object().add_component<lerpDOF>();
  EXPECT_EQ(pull.startFL, 2) << "0 takes the effect's focal distance";
  float nearest_to_8 = 2;
  int frame = 0;
  // The frame cap ends the loop if the pull never arrives; the assertion after it then reports the
  // failure instead of the test hanging.
  for (; frame < 5000 && pull.lerpTo == 8; ++frame) {
    frames(1);
    // The peak is recorded because the effect may already be heading back when the loop ends.
    nearest_to_8 = std::max(nearest_to_8, effect.focal_distance);
  }
  ASSERT_EQ(pull.lerpTo, 2) << "the ends swap on arrival";
  EXPECT_EQ(pull.startFL, 8);
  // The swap happens within 0.25 of the end, not at the end itself, so the peak lies between 7.75
  // and 8. The return leg mirrors this with 2.25.
  EXPECT_GT(nearest_to_8, 7.75f);
  EXPECT_LT(nearest_to_8, 8);
  frames(30);
  EXPECT_LT(effect.focal_distance, nearest_to_8) << "heading back toward 2";
  for (int i = 0; i < 5000 && pull.lerpTo == 2; ++i) frames(1);
  EXPECT_EQ(pull.lerpTo, 8) << "and round again";
  EXPECT_LT(effect.focal_distance, 2.25f);
  EXPECT_TRUE(pull.enabled());
}

TEST_F(Focus, AOneWayPullStopsOnArrivalAndAgainAfterReEnabling) {
  stv::DepthOfField& effect = camera(2, true);
  auto& pull = effect.object().add_component<lerpDOF>();
  pull.PingPong = false;
  for (int i = 0; i < 5000 && pull.enabled(); ++i) frames(1);
  ASSERT_FALSE(pull.enabled());
  const float arrived = effect.focal_distance;
  EXPECT_NEAR(arrived, 8, 0.25f);
  frames(10);
  EXPECT_EQ(effect.focal_distance, arrived) << "it stays where it arrived";
  pull.set_enabled(true);
  frames(1);
  // The focal distance is still within tolerance of 8, so the re-enabled pull arrives again on its
  // first frame. Without PingPong the ends are not swapped, so lerpTo stays 8.
  EXPECT_FALSE(pull.enabled());
  EXPECT_EQ(pull.lerpTo, 8);
}

struct DrawDistance : ::testing::Test, GameState {
  void SetUp() override {
    engine.begin_build();
    stv::SceneObject& o = engine.create_object("GraphsControl");
    graphs = &o.add_component<GraphsControl>();
    // Indexed by tier: tier 0 gets 300 and tier 3 gets 1500.
    graphs->Cam_Far = {300, 500, 800, 1500};
    for (const char* name : {"TpsCam", "CarCam"}) {
      stv::SceneObject& c = engine.create_object(name);
      cams.push_back(&c.add_component<stv::Camera>());
      graphs->cam.push_back(cams.back());
    }
    light = &engine.create_object("Sun").add_component<stv::Light>();
    graphs->Light.push_back(light);
    terrain = &engine.create_object("Terrain").add_component<stv::Terrain>();
    graphs->terrain = terrain;
    engine.end_build();
  }
  // Sets the memory before the delay runs out, since the tier is chosen from it then. The 31
  // frames make 0.62 s, past the 0.5 s wait.
  void boot(int memory_mb) {
    engine.service<stv::SimulatedDevice>().set_system_memory_mb(memory_mb);
    frames(1, 0.02f);
    frames(30, 0.02f);  // 0.5 s after enabling
  }

  GraphsControl* graphs = nullptr;
  std::vector<stv::Camera*> cams;
  stv::Light* light = nullptr;
  stv::Terrain* terrain = nullptr;
};

TEST_F(DrawDistance, TheDeviceMemoryPicksTheTier) {
  struct Case {
    int memory;
    int tier;
    float far;
    stv::LightShadows shadows;
    float pixel_error;
    int trees, billboards;
    bool drawing;
  };
  // Neighbouring rows straddle a limit: 2200, 3800 and 4200 MB still belong to the lower tier, and
  // one more megabyte moves up. Tier 2 already has tree distances of 20, but drawing stays off
  // until tier 3.
  const Case cases[] = {
      {1024, 0, 300, stv::LightShadows::None, 200, 0, 0, false},
      {2200, 0, 300, stv::LightShadows::None, 200, 0, 0, false},
      {2201, 1, 500, stv::LightShadows::None, 200, 0, 0, false},
      {3800, 1, 500, stv::LightShadows::None, 200, 0, 0, false},
      {3801, 2, 800, stv::LightShadows::None, 200, 20, 20, false},
      {4200, 2, 800, stv::LightShadows::None, 200, 20, 20, false},
      {4201, 3, 1500, stv::LightShadows::Soft, 50, 200, 120, true},
  };
  for (const Case& c : cases) {
    engine.service<stv::SimulatedDevice>().set_system_memory_mb(c.memory);
    // Marks the log so that only lines written by this call are compared. The scene is not rebuilt
    // between rows, so each tier has to overwrite what the previous one left.
    const size_t mark = log_mark();
    graphs->SetCullDistanceLayerMask();
    EXPECT_EQ(graphs->tier, c.tier) << c.memory << " MB";
    for (const stv::Camera* cam : cams) EXPECT_EQ(cam->far_clip, c.far) << c.memory << " MB";
    EXPECT_EQ(light->shadows, c.shadows) << c.memory << " MB";
    EXPECT_EQ(terrain->heightmap_pixel_error, c.pixel_error) << c.memory << " MB";
    EXPECT_EQ(terrain->tree_distance, c.trees) << c.memory << " MB";
    EXPECT_EQ(terrain->tree_billboard_distance, c.billboards) << c.memory << " MB";
    EXPECT_EQ(terrain->draw_trees_and_foliage, c.drawing) << c.memory << " MB";
    EXPECT_EQ(terrain->draw_instanced, c.drawing) << c.memory << " MB";
    std::vector<std::string> expected{"Culling"};
    if (c.tier == 3) expected.push_back("EndMemory");
    EXPECT_EQ(lines_since(mark), expected) << c.memory << " MB";
  }
}

TEST_F(DrawDistance, TheTierIsAppliedHalfASecondAfterEachEnable) {
  engine.service<stv::SimulatedDevice>().set_system_memory_mb(2000);
  // 24 frames make 0.48 s, just short of the delay; the two after them reach 0.52 s.
  frames(24, 0.02f);
  EXPECT_EQ(graphs->tier, -1) << "not before 0.5 s";
  frames(2, 0.02f);
  EXPECT_EQ(graphs->tier, 0);

  engine.service<stv::SimulatedDevice>().set_system_memory_mb(8000);
  // Switching the object off and on restarts the wait. After 20 frames (0.4 s) the old tier still
  // stands, and after 30 (0.6 s) the new memory size has been read.
  graphs->object().set_active(false);
  graphs->object().set_active(true);
  frames(20, 0.02f);
  EXPECT_EQ(graphs->tier, 0);
  frames(10, 0.02f);
  EXPECT_EQ(graphs->tier, 3);
  EXPECT_EQ(cams[0]->far_clip, 1500);
}

TEST_F(DrawDistance, AShortFarClipTableLeavesTheCamerasAndSaysSo) {
  graphs->Cam_Far = {300};
  // 999 is not in the table, so any write to the far clip would show.
  cams[0]->far_clip = 999;
  boot(8000);
  EXPECT_EQ(graphs->tier, 3);
  EXPECT_EQ(cams[0]->far_clip, 999);
  EXPECT_EQ(light->shadows, stv::LightShadows::Soft) << "the rest of the tier still applies";
  EXPECT_NE(error_text().find("no far clip for tier 3"), std::string::npos) << error_text();
}

TEST(CameraCullingTest, SmallLayersGoBeforeTheFarClip) {
  GameState state;
  stv::SceneObject& o = state.engine.create_object("Camera");
  auto& cam = o.add_component<stv::Camera>();
  cam.far_clip = 1000;
  o.add_component<CameraCulling>();
  state.frames(1);
  struct Case {
    int layer;
    float at;
    bool drawn;
  };
  // Pairs bracket each limit by one unit: 100 for layer 14, 150 for 8, 250 for 16 and 400 for 15.
  // Layer 0 is drawn up to the far clip of 1000. The points lie straight ahead of the camera, so z
  // is the distance.
  const Case cases[] = {{14, 99, true},  {14, 101, false}, {8, 149, true},  {8, 151, false},
                        {15, 399, true}, {15, 401, false}, {16, 249, true}, {16, 251, false},
                        {0, 999, true},  {0, 1001, false}, {13, 999, true}};
  for (const Case& c : cases)
    EXPECT_EQ(cam.within_draw_distance({0, 0, c.at}, c.layer), c.drawn)
        << "layer " << c.layer << " at " << c.at;
}

}  // namespace
