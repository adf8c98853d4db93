/*
 * Runs the camera shake through real engine frames of 1/60 s and checks how stress builds up,
 * fades and moves a lens placed under a chase-camera object. The fixture gives the lens a resting
 * pose away from the origin, so an offset added to the pose can be told from a pose that was
 * overwritten. Stress enters through InduceStress or a direct write to _trauma, a frame turns it
 * into an offset, and the tests read that offset or the lens's local transform. The last test
 * builds its own engines on one preference store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/accessibility.hpp"
#include "core/game_prefs.hpp"
#include "core/save_keys.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/noise.hpp"
#include "vehicle/stress_receiver.hpp"

namespace {

using stv::Vec3;

// The members depend on their order: rig, lens and shake refer to objects made by engine, so
// engine has to be declared first.
class StressReceiverTest : public ::testing::Test {
 protected:
  stv::Engine engine;
  stv::SceneObject& rig = engine.create_object("ChaseCamera");
  stv::SceneObject& lens = engine.create_object("Lens", &rig);
  StressReceiver& shake = lens.add_component<StressReceiver>();
  const Vec3 rest_position{0, 0.5f, -0.2f};
  const Vec3 rest_angles{10, 0, 0};

  void SetUp() override {
    lens.transform().set_local_position(rest_position);
    lens.transform().set_local_euler_angles(rest_angles);
    engine.frame(1.0f / 60);
  }
  // Rotations are compared by the angle between them, so two Euler triples for the same pose count
  // as equal.
  bool at_rest() const {
    return distance(lens.transform().local_position(), rest_position) < 1e-5f &&
           stv::angle(lens.transform().local_rotation(), stv::Quat::euler(rest_angles)) < 1e-3f;
  }
};

// Two stresses of 0.2 give 0.4; five more would give 1.4 and stop at 1. The -3 then stops at 0. No
// frame runs in between, so nothing fades.
TEST_F(StressReceiverTest, TraumaAddsUpAndStaysBetweenZeroAndOne) {
  shake.InduceStress(0.2f);
  shake.InduceStress(0.2f);  // two landings in a row
  EXPECT_FLOAT_EQ(shake._trauma, 0.4f);
  for (int i = 0; i < 5; ++i) shake.InduceStress(0.2f);
  EXPECT_EQ(shake._trauma, 1);
  shake.InduceStress(-3);
  EXPECT_EQ(shake._trauma, 0);
}

TEST_F(StressReceiverTest, AStressOfPointTwoShakesForPointTwoSecondsThenPutsTheCameraBack) {
  shake.InduceStress(0.2f);
  int shaking_frames = 0;
  for (int i = 0; i < 30; ++i) {
    // The frame moves the clock on before the shake samples its noise, so the expected time is one
    // step ahead.
    const double t = engine.time().time + 1.0 / 60;
    // Read before the frame, because the offset uses the trauma from before that frame's fade.
    const float strength = shake._trauma;
    engine.frame(1.0f / 60);
    if (strength > 1e-6f) {  // float steps of 1/60 can leave a last sliver of trauma
      ++shaking_frames;
      // The offset of this frame is the noise of seeds 0..2 at 25 x game time, scaled by the shake.
      const float n0 = 2 * stv::perlin_noise(0, 25 * static_cast<float>(t)) - 1;
      EXPECT_NEAR(shake._lastPosition.x, strength * 0.75f * n0, 1e-5f) << i;
      EXPECT_NEAR(lens.transform().local_position().x, rest_position.x + shake._lastPosition.x, 1e-5f) << i;
    }
  }
  EXPECT_EQ(shaking_frames, 12);  // 0.2 s at 60 frames per second
  EXPECT_EQ(shake._trauma, 0);
  EXPECT_LT(shake._lastPosition.magnitude(), 1e-5f);
  EXPECT_LT(shake._lastRotation.magnitude(), 1e-5f);
  EXPECT_TRUE(at_rest());
}

TEST_F(StressReceiverTest, StrongerTraumaShakesHarderAndTheExponentShapesIt) {
  // The same moment, two strengths: offsets scale with trauma ^ exponent.
  auto offset_at = [&](float trauma, float exponent) {
    // A fresh engine per call puts each sample at the same game time, hence on the same noise.
    stv::Engine e;
    StressReceiver& s = e.create_object("Cam").add_component<StressReceiver>();
    e.frame(1.0f / 60);
    s.TraumaExponent = exponent;
    s._trauma = trauma;
    e.frame(1.0f / 60);
    return s._lastRotation;
  };
  const Vec3 full = offset_at(1, 1);
  const Vec3 half = offset_at(0.5f, 1);
  // 0.5 to the power 2 is 0.25, hence the quarter of the full offset below.
  const Vec3 half_squared = offset_at(0.5f, 2);
  EXPECT_NEAR(half.x, full.x * 0.5f, 1e-5f);
  EXPECT_NEAR(half_squared.y, full.y * 0.25f, 1e-5f);
  EXPECT_LE(std::fabs(full.z), 5.0f);
}

TEST_F(StressReceiverTest, PausedGameHoldsTheShake) {
  shake.InduceStress(0.5f);
  // The shake is already running when time stops.
  engine.frame(1.0f / 60);
  const float trauma = shake._trauma;
  engine.set_time_scale(0);
  for (int i = 0; i < 10; ++i) engine.frame(1.0f / 60);
  EXPECT_EQ(shake._trauma, trauma);
}

// With the shake reduced, the same stress moves the camera a fifth as far, for as long, and leaves it
// where it was.
TEST(ReducedShake, MovesTheCameraAFifthAsFarAndPutsItBack) {
  stv::Log log;
  stv::PrefStore store(log);
  auto lens_offsets = [&](bool reduced) {
    stv::Engine engine;
    use_prefs(store, engine);
    SaveKeys::ReducedShake.set(reduced ? 1 : 0);
    stv::SceneObject& lens = engine.create_object("Lens", &engine.create_object("ChaseCamera"));
    auto& shake = lens.add_component<StressReceiver>();
    engine.frame(1.0f / 60);
    shake.InduceStress(0.5f);
    std::vector<float> out;
    for (int i = 0; i < 40; ++i) {
      engine.frame(1.0f / 60);
      // This lens rests at its parent's origin, so its position is the shake offset itself.
      out.push_back(lens.transform().local_position().x);
    }
    // A stress of 0.5 fades within 30 frames; the other ten show the return to rest.
    EXPECT_LT(lens.transform().local_position().magnitude(), 1e-5f);
    return out;
  };
  const std::vector<float> full = lens_offsets(false), reduced = lens_offsets(true);
  ASSERT_EQ(full.size(), reduced.size());
  float largest = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    EXPECT_NEAR(reduced[i], full[i] * Accessibility::kReducedShake, 1e-5f) << i;
    largest = std::max(largest, std::fabs(full[i]));
  }
  // Without this, two runs that never moved would pass the comparison.
  EXPECT_GT(largest, 0.05f);
}

}  // namespace
