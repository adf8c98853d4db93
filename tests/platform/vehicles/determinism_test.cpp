#include "vehicle_fixture.hpp"

namespace vehicles_test {
namespace {

// Everything that moves, after 10,000 physics steps of the same drive in a fresh world.
std::vector<stv::Vec3> run_world() {
  stv::Engine engine;
  stv::TestWorldOptions options;
  options.ai_vehicles = 4;
  options.extra_static = 40;
  options.extra_triggers = 20;
  stv::TestWorld world = stv::build_test_world(engine, options);
  for (int step = 0; step < 10000; ++step) {
    // The player jumps the ramp, turns about, and does it again.
    const float phase = static_cast<float>(step % 1500);
    world.player->drive(
        {phase < 700 ? 1.0f : 0.3f, 0, phase < 700 ? 0.0f : 1.0f, 0, phase < 300 ? 1.0f : 0.0f});
    engine.frame(stv::Time::kFixedDeltaTime);
  }
  std::vector<stv::Vec3> poses{world.player->transform().position(), world.player->rigid_body()->velocity()};
  for (const auto& ai : world.ai) poses.push_back(ai->transform().position());
  return poses;
}

TEST(DeterminismTest, TwoFreshWorldsWithTheSameInputsEndBitForBitAlike) {
  const std::vector<stv::Vec3> first = run_world();
  const std::vector<stv::Vec3> second = run_world();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].x, second[i].x) << i;
    EXPECT_EQ(first[i].y, second[i].y) << i;
    EXPECT_EQ(first[i].z, second[i].z) << i;
  }
  // The run went somewhere: the player is far from its start.
  EXPECT_GT(distance(first[0], {0, 0, 0}), 20);
}

}  // namespace
}  // namespace vehicles_test
