#include "platform/engine/random.hpp"

#include <algorithm>

namespace stv {

namespace {

uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint32_t rotl(uint32_t v, int k) {
  return (v << k) | (v >> (32 - k));
}

}  // namespace

void Random::seed(uint32_t s) {
  // splitmix64 is a bijection of its counter, so two consecutive outputs are never both zero:
  // the all-zero state that would stall xoshiro cannot occur.
  uint64_t x = s;
  uint64_t a = splitmix64(x);
  uint64_t b = splitmix64(x);
  state_.words = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
                  static_cast<uint32_t>(b >> 32)};
}

uint32_t Random::next_u32() {
  auto& s = state_.words;
  const uint32_t result = rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 11);
  return result;
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
  // Lemire's multiply-and-reject: the high word is the result; low words below the
  // threshold are the surplus that would make some results more likely.
  uint64_t m = static_cast<uint64_t>(next_u32()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(next_u32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32));
}

float Random::value() {
  // 24 bits fit a float exactly; dividing by 2^24 - 1 makes both 0 and 1 reachable.
  return static_cast<float>(next_u32() >> 8) * (1.0f / 16777215.0f);
}

float Random::range(float a, float b) {
  float t = value();
  // This form hits a and b exactly at t = 0 and 1; the clamp absorbs rounding in between.
  float v = a * (1.0f - t) + b * t;
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

Vec2 Random::inside_unit_circle() {
  // Rejection keeps the result exactly inside; about 1.27 tries on average.
  for (;;) {
    float x = range(-1.0f, 1.0f);
    float y = range(-1.0f, 1.0f);
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

}  // namespace stv
