// Seedable pseudo-random numbers shared by game code (xoshiro128**). Same seed, same sequence on every run.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/math.hpp"

namespace stv {

class Random {
 public:
  struct State {
    std::array<uint32_t, 4> words{};
    friend bool operator==(const State&, const State&) = default;
  };

  Random() { seed(1); }
  explicit Random(uint32_t s) { seed(s); }

  void seed(uint32_t s);
  uint32_t next_u32();

  // a..b-1, each equally likely; a when b <= a, without drawing.
  int range(int a, int b);
  // Between a and b, both ends included.
  float range(float a, float b);
  // 0..1, both ends included.
  float value();
  // Uniform over the disc of radius 1, edge included.
  Vec2 inside_unit_circle();

  State state() const { return state_; }
  void set_state(const State& s) { state_ = s; }

 private:
  State state_;
};

}  // namespace stv
