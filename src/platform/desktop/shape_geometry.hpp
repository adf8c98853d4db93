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
// A box of extents 1 centred on the origin whose top face is drawn in to 60% along z and 85% along x.
ShapeGeometry unit_cabin();
// The round shapes have `segments` around the y axis (an even number, at least 4): many for what is near,
// few for what is far and small.
constexpr int kFineSegments = 24;
constexpr int kCoarseSegments = 8;
// Radius 1.
ShapeGeometry unit_sphere(int segments = kFineSegments);
// Radius 1, height 1 along y, centred.
ShapeGeometry unit_cylinder(int segments = kFineSegments);
// Radius 1 and `height_over_radius` from end to end along y (at least 2: then a sphere), centred.
ShapeGeometry unit_capsule(float height_over_radius, int segments = kFineSegments);
// A mesh with a normal per triangle (its corners are not shared), for meshes that carry no normals.
ShapeGeometry flat_shaded(const MeshData& mesh);

}  // namespace stv
