// How large the game's own interface is: a factor of every layout's size and offset, the player's
// choice. Layout, drawing and the pointer's hits all use it, so what is drawn larger is reached larger.
#pragma once

namespace stv {

struct InterfaceSize {
  static constexpr float kSmallest = 0.75f, kLargest = 2.0f;
  float factor = 1;
};

}  // namespace stv
