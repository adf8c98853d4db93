#include "platform/engine/noise.hpp"

#include <array>
#include <cmath>
#include <cstdint>

namespace stv {

namespace {

// Permutation of 0..255 shuffled by a fixed LCG at compile time, doubled to skip index wrapping.
constexpr std::array<uint8_t, 512> make_permutation() {
  std::array<uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
  uint32_t state = 0x5EED1234u;
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
    uint8_t t = p[i];
    p[i] = p[j];
    p[j] = t;
  }
  std::array<uint8_t, 512> doubled{};
  for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
  return doubled;
}

constexpr std::array<uint8_t, 512> kPerm = make_permutation();

float fade(float t) {
  return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float grad(uint8_t hash, float x, float y) {
  // Eight directions: the four diagonals and the four axes.
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

// Lattice cell index modulo 256, safe for any finite float (a plain int cast overflows).
int cell(float floored) {
  float m = floored - 256.0f * std::floor(floored / 256.0f);
  return static_cast<int>(m) & 255;
}

}  // namespace

float perlin_noise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float fx = std::floor(x), fy = std::floor(y);
  const int xi = cell(fx), yi = cell(fy);
  const float dx = x - fx, dy = y - fy;
  const float u = fade(dx), v = fade(dy);

  const int a = kPerm[xi] + yi, b = kPerm[xi + 1] + yi;
  const float n00 = grad(kPerm[a], dx, dy);
  const float n10 = grad(kPerm[b], dx - 1.0f, dy);
  const float n01 = grad(kPerm[a + 1], dx, dy - 1.0f);
  const float n11 = grad(kPerm[b + 1], dx - 1.0f, dy - 1.0f);

  const float nx0 = n00 + u * (n10 - n00);
  const float nx1 = n01 + u * (n11 - n01);
  const float n = nx0 + v * (nx1 - nx0);
  // Raw values stay within [-1, 1] for these gradients; the clamp guards rounding.
  const float r = 0.5f * (n + 1.0f);
  return r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
}

}  // namespace stv
