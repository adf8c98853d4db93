// Turns a draw list into pixels with OpenGL 3.3: the sky, the solids lit by the view's sunlight (with a
// shadow map when the view asks for shadows), then the 2D overlay in order. Shape geometry, meshes and
// text textures are kept between frames. Needs the window's context current for its whole life.
#pragma once

#include <memory>

#include "platform/desktop/image.hpp"
#include "platform/render/draw_list.hpp"

namespace stv {

class GlRenderer {
 public:
  // Throws std::runtime_error when a shader does not build or the font cannot be opened.
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws into the current framebuffer of `viewport` pixels; the overlay's screen is stretched over it.
  void draw(const DrawList& list, Vec2 viewport);
  // What the last draw left, before the buffers are swapped.
  Picture read_pixels(Vec2 viewport) const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace stv
