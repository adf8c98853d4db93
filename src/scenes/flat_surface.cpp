/*
 * Lays an even grid of points over a rectangle centred on the origin and joins them into
 * triangles.
 */
#include "scenes/flat_surface.hpp"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kSurfaceCell = 20;
}  // namespace

FlatMesh flat_surface_mesh(float width, float length) {
  // Rounding up keeps cells within the limit: width 50 gives 3 cells; width 0 still gives one.
  const int nx = std::max(1, static_cast<int>(std::ceil(width / kSurfaceCell)));
  const int nz = std::max(1, static_cast<int>(std::ceil(length / kSurfaceCell)));
  FlatMesh m;
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i)
      m.vertices.push_back(
          {width * (static_cast<float>(i) / nx - 0.5f), 0, length * (static_cast<float>(j) / nz - 0.5f)});
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
      m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
    }
  return m;
}
