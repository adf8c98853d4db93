// The mesh of a flat drivable rectangle, width along x and length along z, its top at y = 0, in cells
// of at most 20 units: a box against a triangle much larger than itself gets imprecise contacts that sink
// it or rock it far from the triangle's corners. (The physics layer smooths contacts on the inner edges
// between the cells, so nothing catches on them.)
#pragma once

#include <vector>

#include "platform/engine/math.hpp"

struct FlatMesh {
  std::vector<stv::Vec3> vertices;
  std::vector<int> triangles;  // three vertex indices each, facing up
};

FlatMesh flat_surface_mesh(float width, float length);
