/*
 * Exercises the seeded generator and the gradient noise through their public calls. The generator
 * tests pin the sequence a seed gives, save and restore the state, then check bounds, empty ranges
 * and the fairness of values derived from raw draws. Fairness is judged by counting over thousands
 * of draws from a fixed seed, so the counts repeat from run to run and the limits can sit several
 * standard deviations from the expected value. To force a chosen raw draw, state_emitting inverts
 * the output function and the test loads the result with set_state.
 */
#include "platform/engine/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/noise.hpp"

namespace stv {
namespace {

// Inverse of an odd number modulo 2^32 (Newton's iteration doubles the correct bits each step).
uint32_t inverse_odd(uint32_t a) {
  // For odd a, a * a is 1 modulo 8, so a is its own inverse in the low 3 bits. The steps then give
  // 6, 12, 24 and 48 correct bits, and the fifth changes nothing. An even number has no inverse
  // here.
  uint32_t x = a;
  for (int i = 0; i < 5; ++i) x *= 2u - a * x;
  return x;
}

// A state whose next draw is `out`: the xoshiro128** output depends on word 1 alone.
Random::State state_emitting(uint32_t out) {
  // The generator computes rotl(word1 * 5, 7) * 9, so the steps are undone from the outside in:
  // divide by 9, rotate right by 7, divide by 5. Division is multiplication by the modular
  // inverse.
  uint32_t r = out * inverse_odd(9);
  uint32_t rotated = (r >> 7) | (r << 25);
  Random::State s;
  // For out = 0, word 1 is 0 as well; the nonzero constants around it keep the state from being
  // all zero.
  s.words = {0x12345678u, rotated * inverse_odd(5), 0x9ABCDEF0u, 0x0F1E2D3Cu};
  return s;
}

TEST(RandomSeed, SameSeedGivesSameSequence) {
  Random a, b;
  a.seed(42);
  b.seed(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next_u32(), b.next_u32());

  // A default-constructed generator must equal one seeded with 1.
  Random fresh, one;
  one.seed(1);
  EXPECT_EQ(fresh.state(), one.state());

  // Reseeding rewinds a, so both sequences are compared from their first draw. A few chance
  // matches are tolerated, though one is expected about once in 2^32 pairs.
  Random c(43);
  a.seed(42);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += a.next_u32() == c.next_u32();
  EXPECT_LT(same, 3);

  // Seed 0 must not produce the stuck all-zero state.
  Random zero(0);
  uint32_t any = 0;
  for (int i = 0; i < 4; ++i) any |= zero.next_u32();
  EXPECT_NE(any, 0u);
}

TEST(RandomSeed, SequenceIsPinnedAcrossBuilds) {
  // Recorded replays rely on this exact sequence; changing the generator breaks them.
  Random r(1);
  // These are the first four raw draws for seed 1, in order.
  const uint32_t expected[] = {0x650941BAu, 0x54D30301u, 0x25D2F321u, 0x3FABDCA9u};
  for (uint32_t e : expected) EXPECT_EQ(r.next_u32(), e);
}

TEST(RandomSeed, StateCanBeSavedAndRestored) {
  Random r(7);
  Random::State saved = r.state();
  std::vector<uint32_t> first;
  for (int i = 0; i < 10; ++i) first.push_back(r.next_u32());
  EXPECT_NE(r.state(), saved);
  r.set_state(saved);
  for (uint32_t v : first) EXPECT_EQ(r.next_u32(), v);
}

TEST(RandomRange, IntStaysWithinBounds) {
  struct Case {
    int a, b;
  };
  // b is exclusive, so {0, 1} can yield just 0. The span of {INT_MIN, INT_MAX} is 2^32 - 1, which
  // does not fit in an int and would overflow if computed as one.
  const Case cases[] = {{0, 1},
                        {0, 2},
                        {-5, 5},
                        {7, 8},
                        {-100, -90},
                        {INT_MIN, INT_MIN + 1},
                        {INT_MAX - 1, INT_MAX},
                        {INT_MIN, INT_MAX},
                        {0, INT_MAX}};
  Random r(3);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
    for (int i = 0; i < 1000; ++i) {
      int v = r.range(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LT(v, c.b);
    }
  }
}

TEST(RandomRange, EmptyIntRangeReturnsLowerBoundWithoutDrawing) {
  struct Case {
    int a, b;
  };
  // With b <= a the result is a and the bounds are not swapped, unlike the float overload below.
  // Leaving the state untouched keeps later draws in step whether or not a range was empty.
  const Case cases[] = {{5, 5}, {5, 3}, {0, INT_MIN}, {INT_MAX, INT_MAX}};
  Random r(9);
  for (const auto& c : cases) {
    Random::State before = r.state();
    EXPECT_EQ(r.range(c.a, c.b), c.a);
    EXPECT_EQ(r.state(), before);
  }
}

TEST(RandomRange, IntValuesAreEquallyLikely) {
  Random r(11);
  constexpr int kDraws = 10000;
  int ones = 0;
  // range(0, 2) gives 0 or 1, so the sum counts the ones. About 5000 are expected with a standard
  // deviation of 50, which puts the limits ten deviations away.
  for (int i = 0; i < kDraws; ++i) ones += r.range(0, 2);
  EXPECT_GT(ones, kDraws * 45 / 100);
  EXPECT_LT(ones, kDraws * 55 / 100);

  // Expected 1000 per value, standard deviation about 31.
  int counts[19] = {};
  for (int i = 0; i < 19000; ++i) ++counts[r.range(0, 19)];
  for (int v = 0; v < 19; ++v) {
    EXPECT_GT(counts[v], 800) << v;
    EXPECT_LT(counts[v], 1200) << v;
  }

  // A span of 3 * 2^30 leaves a surplus of 2^30 raw draws: kept by modulo, half of all results
  // land in the lowest third; kept by multiply-and-shift, half land on offsets divisible by 3.
  int lowest_third = 0, divisible_by_3 = 0;
  constexpr int kWide = 6000;
  for (int i = 0; i < kWide; ++i) {
    // The offset can reach 3 * 2^30 - 1, above INT_MAX, so the subtraction is done in 64 bits.
    int64_t offset = int64_t{r.range(INT_MIN, 1 << 30)} - INT_MIN;
    lowest_third += offset < (1 << 30);
    divisible_by_3 += offset % 3 == 0;
  }
  // A fair generator gives about 2000 of 6000 for both counts; either bias described above would
  // give about 3000, well past the limit of 2220.
  EXPECT_GT(lowest_third, kWide * 30 / 100);
  EXPECT_LT(lowest_third, kWide * 37 / 100);
  EXPECT_GT(divisible_by_3, kWide * 30 / 100);
  EXPECT_LT(divisible_by_3, kWide * 37 / 100);
}

TEST(RandomRange, ExtremeDrawsReachBothEnds) {
  // Floats are inclusive at both ends.
  struct FloatCase {
    uint32_t out;
    float value, range_2_5;
  };
  for (const auto& c : {FloatCase{0u, 0.0f, 2.0f}, FloatCase{0xFFFFFFFFu, 1.0f, 5.0f}}) {
    Random r;
    r.set_state(state_emitting(c.out));
    EXPECT_EQ(r.value(), c.value);
    // value() has used up the prepared draw, so the state is loaded again before the range call.
    r.set_state(state_emitting(c.out));
    EXPECT_EQ(r.range(2.0f, 5.0f), c.range_2_5);
  }
  // Ints reach a and b - 1 but never b.
  struct IntCase {
    uint32_t out;
    int range_0_19;
  };
  // Read as a fraction of 2^32 and scaled by 19, 0x00FFFFFF gives about 0.07, hence 0, and
  // 0xFFFFFFFF gives just under 19, hence 18. Taking the remainder by 19 would give 6 and 5
  // instead.
  for (const auto& c : {IntCase{0x00FFFFFFu, 0}, IntCase{0xFFFFFFFFu, 18}}) {
    Random r;
    r.set_state(state_emitting(c.out));
    EXPECT_EQ(r.range(0, 19), c.range_0_19);
  }
}

TEST(RandomRange, FloatStaysWithinBounds) {
  Random r(5);
  // Each extreme starts at the opposite end, so the draws themselves must pull them apart.
  float lo = 1, hi = 0;
  for (int i = 0; i < 10000; ++i) {
    float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);

  struct Case {
    float a, b;
  };
  // {5, 2} shows that reversed float bounds are accepted. The last pair is about 1e-7 apart, where
  // rounding in the interpolation could step past a bound.
  const Case cases[] = {{2, 5}, {5, 2}, {-1, 1}, {-1e6f, 1e6f}, {0.1f, 0.1000001f}};
  for (const auto& c : cases) {
    float min = std::min(c.a, c.b), max = std::max(c.a, c.b);
    for (int i = 0; i < 1000; ++i) {
      float v = r.range(c.a, c.b);
      ASSERT_GE(v, min);
      ASSERT_LE(v, max);
    }
  }
  EXPECT_EQ(r.range(3.0f, 3.0f), 3.0f);
}

TEST(RandomCircle, UniformInsideUnitDisc) {
  Random r(13);
  constexpr int kDraws = 8000;
  int inner = 0, right = 0, top = 0;
  for (int i = 0; i < kDraws; ++i) {
    Vec2 p = r.inside_unit_circle();
    float sq = p.x * p.x + p.y * p.y;
    ASSERT_LE(sq, 1.0f);
    // Comparing squares avoids the root: 0.25 is the square of radius 0.5.
    inner += sq < 0.25f;
    right += p.x > 0;
    top += p.y > 0;
  }
  // Uniform by area puts a quarter within radius 0.5; uniform by radius would put half there.
  EXPECT_GT(inner, kDraws * 22 / 100);
  EXPECT_LT(inner, kDraws * 28 / 100);
  EXPECT_GT(right, kDraws * 46 / 100);
  EXPECT_LT(right, kDraws * 54 / 100);
  EXPECT_GT(top, kDraws * 46 / 100);
  EXPECT_LT(top, kDraws * 54 / 100);
}

TEST(NoisePerlin, StaysInUnitIntervalAndVaries) {
  float lo = 1, hi = 0;
  // The sum is a double because adding well over 100,000 samples in float would pile up rounding
  // error.
  double sum = 0;
  int n = 0;
  // The uneven strides land at varied positions inside the cells, and the sweep covers more than
  // two periods of 256.
  for (float x = -300; x < 300; x += 1.37f) {
    for (float y = -300; y < 300; y += 1.91f) {
      float v = perlin_noise(x, y);
      ASSERT_GE(v, 0.0f);
      ASSERT_LE(v, 1.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      sum += v;
      ++n;
    }
  }
  EXPECT_LT(lo, 0.25f);
  EXPECT_GT(hi, 0.75f);
  EXPECT_NEAR(sum / n, 0.5, 0.05);

  // Gradient noise is zero (0.5 after remapping) at every lattice point.
  for (int x = -3; x <= 3; ++x)
    for (int y = -3; y <= 3; ++y) EXPECT_FLOAT_EQ(perlin_noise(float(x), float(y)), 0.5f);

  // At 1e7 neighbouring floats are 1 apart, so no fraction is left; the larger values exceed a
  // 32-bit int, and converting such a value, infinity or NaN to an integer type is undefined in
  // C++.
  const float odd[] = {1e7f, -1e9f, 3e38f, std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()};
  for (float v : odd) {
    float a = perlin_noise(v, 0.3f), b = perlin_noise(0.3f, v);
    // A NaN result fails too, since both comparisons are then false.
    EXPECT_TRUE(a >= 0.0f && a <= 1.0f) << v;
    EXPECT_TRUE(b >= 0.0f && b <= 1.0f) << v;
  }
}

TEST(NoisePerlin, IsContinuous) {
  constexpr float kStep = 1e-3f;
  float worst = 0;
  for (float x = -20; x < 20; x += 0.173f) {
    for (float y = -20; y < 20; y += 0.219f) {
      float v = perlin_noise(x, y);
      // A change of 0.01 over a step of 0.001 allows a slope of up to 10 per unit; a break between
      // cells would show as a far larger jump.
      worst = std::max(worst, std::fabs(perlin_noise(x + kStep, y) - v));
      worst = std::max(worst, std::fabs(perlin_noise(x, y + kStep) - v));
    }
  }
  EXPECT_LT(worst, 0.01f);

  // Crossing a cell edge, including the ones at negative coordinates and at zero.
  for (int k = -4; k <= 4; ++k) {
    for (float other : {0.2f, 0.5f, 0.77f}) {
      float edge = float(k);
      // The samples lie 2e-4 apart on either side of the edge. Truncating towards zero instead of
      // rounding down would pick the wrong cell for negative coordinates.
      EXPECT_NEAR(perlin_noise(edge - 1e-4f, other), perlin_noise(edge + 1e-4f, other), 1e-3f) << k;
      EXPECT_NEAR(perlin_noise(other, edge - 1e-4f), perlin_noise(other, edge + 1e-4f), 1e-3f) << k;
    }
  }
}

TEST(NoisePerlin, IsDeterministicAndRepeatsEvery256) {
  const float points[][2] = {{0.5f, 0.5f}, {12.34f, -5.6f}, {-100.1f, 77.7f}, {3.9f, 0.01f}};
  for (const auto& p : points) {
    float v = perlin_noise(p[0], p[1]);
    EXPECT_EQ(perlin_noise(p[0], p[1]), v);
    // Adding 256 costs a float some low bits of its fraction, so the repeat is compared with a
    // tolerance while the identical call above must match exactly.
    EXPECT_NEAR(perlin_noise(p[0] + 256, p[1]), v, 1e-3f);
    EXPECT_NEAR(perlin_noise(p[0], p[1] - 256), v, 1e-3f);
  }
  // Neighbouring cells differ, so the table is really permuted.
  EXPECT_NE(perlin_noise(0.5f, 0.5f), perlin_noise(1.5f, 0.5f));
}

}  // namespace
}  // namespace stv
