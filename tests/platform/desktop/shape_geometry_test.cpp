// The generated shapes have the extents the draw list's sizes assume and wind every triangle outwards
// (the renderer culls the other side), and meshes become flat-shaded triangles without their bad indices.
#include "platform/desktop/shape_geometry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace stv;

struct Extents {
  Vec3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
};
Extents extents_of(const ShapeGeometry& g) {
  Extents e;
  for (Vec3 p : g.positions) {
    e.min = {std::min(e.min.x, p.x), std::min(e.min.y, p.y), std::min(e.min.z, p.z)};
    e.max = {std::max(e.max.x, p.x), std::max(e.max.y, p.y), std::max(e.max.z, p.z)};
  }
  return e;
}

TEST(ShapeGeometry, ShapesHaveTheirSizeAndFaceOutwards) {
  const struct {
    const char* what;
    ShapeGeometry geometry;
    Vec3 half;  // half extents
  } cases[] = {
      {"box", unit_box(), {0.5f, 0.5f, 0.5f}},
      {"sphere", unit_sphere(), {1, 1, 1}},
      {"cylinder", unit_cylinder(), {1, 0.5f, 1}},
      {"capsule four radii long", unit_capsule(4), {1, 2, 1}},
      {"capsule shorter than its two ends: a sphere", unit_capsule(1), {1, 1, 1}},
      {"cabin, its bottom a whole box", unit_cabin(), {0.5f, 0.5f, 0.5f}},
      {"coarse sphere for far off", unit_sphere(kCoarseSegments), {1, 1, 1}},
      {"coarse cylinder", unit_cylinder(kCoarseSegments), {1, 0.5f, 1}},
      {"coarse capsule", unit_capsule(3, kCoarseSegments), {1, 1.5f, 1}},
  };
  for (const auto& c : cases) {
    const ShapeGeometry& g = c.geometry;
    ASSERT_EQ(g.positions.size(), g.normals.size()) << c.what;
    ASSERT_FALSE(g.indices.empty()) << c.what;
    ASSERT_EQ(g.indices.size() % 3, 0u) << c.what;
    const Extents e = extents_of(g);
    for (const auto& [low, high, half, axis] :
         {std::tuple{e.min.x, e.max.x, c.half.x, "x"}, std::tuple{e.min.y, e.max.y, c.half.y, "y"},
          std::tuple{e.min.z, e.max.z, c.half.z, "z"}}) {
      EXPECT_NEAR(low, -half, 1e-4f) << c.what << " " << axis;
      EXPECT_NEAR(high, half, 1e-4f) << c.what << " " << axis;
    }
    int inward = 0, outward = 0;
    for (size_t i = 0; i < g.indices.size(); i += 3) {
      ASSERT_LT(std::max({g.indices[i], g.indices[i + 1], g.indices[i + 2]}), g.positions.size()) << c.what;
      const Vec3 a = g.positions[g.indices[i]], b = g.positions[g.indices[i + 1]],
                 d = g.positions[g.indices[i + 2]];
      const Vec3 n = cross(b - a, d - a);
      if (n.magnitude() < 1e-7f) continue;  // the slivers at a pole
      // Every shape is convex around its centre: outwards is away from the origin.
      (dot(n, (a + b + d) * (1.0f / 3)) > 0 ? outward : inward)++;
    }
    EXPECT_EQ(inward, 0) << c.what;
    EXPECT_GT(outward, 0) << c.what;
    for (Vec3 n : g.normals) EXPECT_NEAR(n.magnitude(), 1, 1e-4f) << c.what;
  }
}

TEST(ShapeGeometry, MeshesAreFlatShadedAndBadIndicesDrawNothing) {
  MeshData mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  mesh.indices = {0, 1, 2, 0, 3, 1, 0, 9, 1, 2};  // a second triangle, one past the end, a leftover index
  const ShapeGeometry g = flat_shaded(mesh);
  ASSERT_EQ(g.positions.size(), 6u);
  ASSERT_EQ(g.indices.size(), 6u);
  for (int corner = 0; corner < 3; ++corner) {
    EXPECT_EQ(g.normals[corner], (Vec3{0, 0, 1})) << corner;
    EXPECT_EQ(g.normals[3 + corner], (Vec3{0, 1, 0})) << corner;
  }
  EXPECT_EQ(g.positions[4], (Vec3{0, 0, 1}));
}

}  // namespace
