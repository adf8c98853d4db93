// Triangle geometry of the solids a draw list names, generated once per shape and kept by the renderer.
// Every triangle winds so that cross(b - a, c - a) points out of the shape.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.hpp"
#include "platform/render/draw_list.hpp"

namespace stv {

struct ShapeGeometry {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<uint32_t> indices;
};

// A box of extents 1 centred on the origin.
ShapeGeometry unit_box();
// Radius 1.
ShapeGeometry unit_sphere();
// Radius 1, height 1 along y, centred.
ShapeGeometry unit_cylinder();
// Radius 1 and `height_over_radius` from end to end along y (at least 2: then a sphere), centred.
ShapeGeometry unit_capsule(float height_over_radius);
// A mesh with a normal per triangle (its corners are not shared), for meshes that carry no normals.
ShapeGeometry flat_shaded(const MeshData& mesh);

}  // namespace stv
