// What one frame shows, as plain data: the 3D view and its lit solids, then the 2D overlay in draw order.
// Built from the scene model without any window, so what a front end would draw is testable headless;
// a renderer only turns it into pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math.hpp"

namespace stv {

// The camera a frame is seen through.
struct View3 {
  Vec3 position;
  Quat rotation = Quat::identity();  // looks along rotation * forward, up is rotation * up
  float field_of_view = 60;          // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000;
  Vec3 light_direction{-0.4f, -1.0f, 0.3f};  // direction the sunlight travels, world space
  Color sky{0.55f, 0.72f, 0.9f, 1};
  bool shadows = false;  // as the quality tier says
};

// One triangle mesh shared by any number of solids; positions in the solid's local frame.
struct MeshData {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  // What it was built from, when its builder keeps it across frames: a mesh with the same nonzero key as
  // last frame's is the same mesh (a renderer may keep its uploaded copy). 0: built anew each frame.
  uint64_t key = 0;
  float radius = 0;  // of the sphere about the local origin that holds every vertex
};

// A shaded 3D primitive. Box: `size` is its full extents. Sphere: `size.x` is the radius. Capsule and
// cylinder: `size.x` radius, `size.y` full height, along the local y axis. Mesh: `mesh` indexes
// DrawList::meshes and `size` scales it.
struct Solid {
  enum class Shape { Box, Sphere, Capsule, Cylinder, Mesh };
  Shape shape = Shape::Box;
  Vec3 position;
  Quat rotation = Quat::identity();
  Vec3 size{1, 1, 1};
  Color color = Color::white();
  int mesh = -1;
};

// One 2D item of the overlay, in screen pixels with (0, 0) at the bottom left. A filled rectangle when
// `fill.a > 0` (only the left `fill_amount` of it), or the disc or diamond that fits the rectangle; then
// `text` on top when it is not empty.
struct Item2 {
  enum class Shape { Rect, Disc, Diamond };
  Vec2 min;
  Vec2 max;
  Color fill = Color::clear();
  float fill_amount = 1;
  Shape shape = Shape::Rect;
  Color outline = Color::clear();  // a 2-pixel frame when its alpha is above 0 (buttons, focus)
  std::string text;
  Color text_color = Color::white();
  float text_size = 24;  // pixels, cap height and descent included
  enum class Align { Left, Center, Right };
  Align align = Align::Center;
};

struct DrawList {
  Vec2 screen{1280, 720};  // pixels the 2D items are laid out in
  View3 view;
  std::vector<MeshData> meshes;
  std::vector<Solid> solids;
  std::vector<Item2> overlay;  // drawn in order, over the 3D view

  void clear() {
    meshes.clear();
    solids.clear();
    overlay.clear();
  }
};

}  // namespace stv
