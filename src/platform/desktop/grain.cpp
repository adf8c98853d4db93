#include "platform/desktop/grain.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace stv {

namespace {

// A lattice value in [0, 1) for a cell, the same for the same cell, layer and period.
float lattice(int x, int y, int period, uint32_t layer) {
  uint32_t h = static_cast<uint32_t>((x % period + period) % period) * 0x8da6b343u ^
               static_cast<uint32_t>((y % period + period) % period) * 0xd8163841u ^ layer * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(1u << 24);
}

// Smooth value noise with `period` cells across the picture, so its right edge meets its left.
float value_noise(float u, float v, int period, uint32_t layer) {
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const float a = lattice(ix, iy, period, layer), b = lattice(ix + 1, iy, period, layer);
  const float c = lattice(ix, iy + 1, period, layer), d = lattice(ix + 1, iy + 1, period, layer);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Octaves from `period` cells up, each twice as fine and half as strong.
float octaves(float u, float v, int period, int count, uint32_t layer) {
  float sum = 0, weight = 1, total = 0;
  for (int i = 0; i < count; ++i, period *= 2, weight *= 0.5f) {
    sum += value_noise(u, v, period, layer + static_cast<uint32_t>(i)) * weight;
    total += weight;
  }
  return sum / total;
}

uint8_t byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Noise bunches near the middle: stretch it out so the pattern shows.
float spread(float v) {
  return 0.5f + (v - 0.5f) * 2.2f;
}

}  // namespace

Picture grain_picture(int size) {
  Picture p;
  p.width = p.height = size;
  p.rgba.resize(static_cast<size_t>(size) * size * 4);
  const int fine = std::max(size / 8, 2);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(size),
                  v = static_cast<float>(y) / static_cast<float>(size);
      uint8_t* px = &p.rgba[(static_cast<size_t>(y) * size + x) * 4];
      px[0] = byte(spread(octaves(u, v, fine, 3, 1)));
      px[1] = byte(spread(octaves(u, v, 4, 3, 11)));
      px[2] = byte(spread(octaves(u, v, fine * 2, 2, 21)));
      px[3] = 255;
    }
  return p;
}

}  // namespace stv
