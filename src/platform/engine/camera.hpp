// A perspective camera: what a front end draws through, and the rays that taps on the screen become.
// Screen points are pixels of `pixel_size`, (0, 0) at the bottom left.
#pragma once

#include <array>

#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"

namespace stv {

class Engine;

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

class Camera : public Component {
 public:
  static constexpr const char* kMainTag = "MainCamera";

  float field_of_view = 60;  // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000;
  // Per layer; 0 draws the layer up to the far clip.
  std::array<float, 32> layer_cull_distances{};
  Vec2 pixel_size{1920, 1080};

  // Whether an object at `position` on `layer` lies within this camera's draw distance: the layer's cull
  // distance where it has one, else the far clip.
  bool within_draw_distance(Vec3 position, int layer) const;

  // The ray from the near plane through the screen point.
  Ray screen_point_to_ray(Vec2 point) const;

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main(const Engine& engine);

  static void describe(TypeBuilder<Camera>& t);
};

void register_render_types();

}  // namespace stv
