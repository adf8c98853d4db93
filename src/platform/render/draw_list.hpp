// What one frame shows, as plain data: the 3D view and its lit solids, then the 2D overlay in draw order.
// Built from the scene model without any window, so what a front end would draw is testable headless;
// a renderer only turns it into pixels.
#pragma once

#include <algorithm>
#include <cmath>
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
  float fog = 0;         // distance at which solids have faded into the sky; 0: no fog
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

// A pattern laid over a solid's colour, made by the renderer (no image files). Ground patterns are fixed in
// the world, so they stream past a moving view; the others run along the solid's own z axis.
enum class Pattern : uint8_t {
  Plain,
  Grass,    // blades and patches, in the world's x and z
  Asphalt,  // fine grain and worn patches
  Dashes,   // the first `share` of every `period` metres along z is drawn, the rest left out
  Stripes,  // bands across z, `period` metres a pair: `share` of it in `color`, the rest in `accent`
  Windows,  // rows of `accent` windows on the sides, `period` metres a storey (buildings)
};

// A shaded 3D primitive. Box: `size` is its full extents. Sphere: `size.x` is the radius. Capsule and
// cylinder: `size.x` radius, `size.y` full height, along the local y axis. Cabin: a box of `size` whose top
// is drawn in to 60% of its length and 85% of its width (a car's glasshouse, a roof). Mesh: `mesh` indexes
// DrawList::meshes and `size` scales it.
struct Solid {
  enum class Shape { Box, Sphere, Capsule, Cylinder, Cabin, Mesh };
  Shape shape = Shape::Box;
  Vec3 position;
  Quat rotation = Quat::identity();
  Vec3 size{1, 1, 1};
  Color color = Color::white();
  int mesh = -1;
  Pattern pattern = Pattern::Plain;
  Color accent = Color::white();  // the pattern's second colour
  float period = 1;               // metres, for the patterns along z
  float share = 0.5f;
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

// The radius of the sphere about the solid's position that holds all of it.
inline float bounding_radius(const Solid& s, const std::vector<MeshData>& meshes) {
  switch (s.shape) {
    case Solid::Shape::Box:
    case Solid::Shape::Cabin:
      return s.size.magnitude() / 2;
    case Solid::Shape::Sphere:
      return s.size.x;
    case Solid::Shape::Capsule:
    case Solid::Shape::Cylinder:
      return std::sqrt(s.size.x * s.size.x + s.size.y * s.size.y / 4);
    case Solid::Shape::Mesh:
      if (s.mesh < 0 || static_cast<size_t>(s.mesh) >= meshes.size()) return 0;
      return meshes[static_cast<size_t>(s.mesh)].radius *
             std::max({std::fabs(s.size.x), std::fabs(s.size.y), std::fabs(s.size.z)});
  }
  return 0;
}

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
