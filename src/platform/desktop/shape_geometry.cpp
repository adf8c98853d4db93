/*
 * Builds the vertex and index lists of the renderer's solids. Small helpers append to one
 * ShapeGeometry, and indices count from the vertices already there, so parts such as a cylinder's
 * wall and caps can be added in turn. Round shapes are described as rings from bottom to top,
 * which `revolve` turns into a surface. The unit shapes finish with `wind_outwards`, so their
 * builders need correct normals but not a consistent corner order; `flat_shaded` instead takes its
 * normals from the mesh's own winding.
 */
#include "platform/desktop/shape_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace stv {

namespace {

// Turns any triangle whose winding disagrees with its corners' normals.
void wind_outwards(ShapeGeometry& g) {
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    const Vec3 a = g.positions[g.indices[i]], b = g.positions[g.indices[i + 1]],
               c = g.positions[g.indices[i + 2]];
    const Vec3 n = g.normals[g.indices[i]] + g.normals[g.indices[i + 1]] + g.normals[g.indices[i + 2]];
    // Only the sign matters, so neither the cross product nor the summed normals are normalised.
    // Swapping two corners reverses the winding; a triangle without area gives 0 and stays as it
    // is.
    if (dot(cross(b - a, c - a), n) < 0) std::swap(g.indices[i + 1], g.indices[i + 2]);
  }
}

uint32_t add(ShapeGeometry& g, Vec3 position, Vec3 normal) {
  g.positions.push_back(position);
  g.normals.push_back(normal);
  return static_cast<uint32_t>(g.positions.size() - 1);
}

// The corners must go round the face, since the two triangles share the diagonal from a to c.
void quad(ShapeGeometry& g, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  g.indices.insert(g.indices.end(), {a, b, c, a, c, d});
}

// Rings of a surface of revolution about y: each ring is a height and a radius with the normal's
// vertical and outward parts; neighbouring rings are joined.
struct Ring {
  float y, radius, normal_y, normal_out;
};
// Each ring gets segments + 1 vertices, the last repeating the first at the full turn, so the
// closing quad needs no wrap-around. With 8 segments a row is 9 vertices: ring 1, segment 2 starts
// at first + 11 and joins 11, 12, 21 and 20.
void revolve(ShapeGeometry& g, const std::vector<Ring>& rings, int segments) {
  const uint32_t first = static_cast<uint32_t>(g.positions.size());
  for (const Ring& r : rings)
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float cx = std::cos(a), sz = std::sin(a);
      add(g, {r.radius * cx, r.y, r.radius * sz}, Vec3{r.normal_out * cx, r.normal_y, r.normal_out * sz});
    }
  const uint32_t row = static_cast<uint32_t>(segments) + 1;
  for (uint32_t r = 0; r + 1 < rings.size(); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      const uint32_t a = first + r * row + s;
      quad(g, a, a + 1, a + row + 1, a + row);
    }
}

// A fan round a centre vertex. The rim has vertices of its own because its normals are vertical;
// sharing the wall's would smooth the sharp edge in the lighting.
void cap(ShapeGeometry& g, float y, float radius, float normal_y, int segments) {
  const uint32_t centre = add(g, {0, y, 0}, {0, normal_y, 0});
  const uint32_t first = static_cast<uint32_t>(g.positions.size());
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    add(g, {radius * std::cos(a), y, radius * std::sin(a)}, {0, normal_y, 0});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
    g.indices.insert(g.indices.end(), {centre, first + s, first + s + 1});
}

// Half a sphere of radius 1 whose equator lies at `y`, towards `side` (+1 up, -1 down).
void dome(std::vector<Ring>& rings, float y, float side, int rings_pole_to_pole) {
  // Must be at least 1, as it divides the angle below; 4 segments give just that. With 24 segments
  // the caller passes 12, so half is 6 and the dome has 7 rings 15 degrees apart.
  const int half = rings_pole_to_pole / 2;
  for (int i = 0; i <= half; ++i) {
    // Up: equator first, pole last; down: pole first, equator last, so the rings run bottom to top.
    const int k = side > 0 ? i : half - i;
    const float phi = kPi * 0.5f * static_cast<float>(k) / half;
    // On a unit sphere the offset from the centre is also the normal, so sine and cosine serve for
    // both.
    rings.push_back({y + side * std::sin(phi), std::cos(phi), side * std::sin(phi), std::cos(phi)});
  }
}

}  // namespace

ShapeGeometry unit_box() {
  ShapeGeometry g;
  const Vec3 normals[6] = {Vec3::right(), Vec3::left(),    Vec3::up(),
                           Vec3::down(),  Vec3::forward(), Vec3::back()};
  for (const Vec3 n : normals) {
    // Two axes across the face.
    const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3::right() : Vec3::up();
    const Vec3 v = cross(n, u);
    const Vec3 c = n * 0.5f;
    const uint32_t a = add(g, c - u * 0.5f - v * 0.5f, n);
    const uint32_t b = add(g, c + u * 0.5f - v * 0.5f, n);
    const uint32_t d = add(g, c + u * 0.5f + v * 0.5f, n);
    const uint32_t e = add(g, c - u * 0.5f + v * 0.5f, n);
    quad(g, a, b, d, e);
  }
  wind_outwards(g);
  return g;
}

ShapeGeometry unit_cabin() {
  ShapeGeometry g;
  // The bits of i pick the corner: 1 for +x, 2 for the top, 4 for +z. Corner 5 is (0.5, -0.5,
  // 0.5), and corner 7 above it is drawn in to (0.425, 0.5, 0.3).
  auto corner = [](int i) {
    const bool top = i & 2;
    const float x = (i & 1) ? 0.5f : -0.5f, z = (i & 4) ? 0.5f : -0.5f;
    return top ? Vec3{x * 0.85f, 0.5f, z * 0.6f} : Vec3{x, -0.5f, z};
  };
  // Each face by its four corners, going round it.
  const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                           {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  for (const auto& f : faces) {
    const Vec3 a = corner(f[0]), b = corner(f[1]), c = corner(f[2]), d = corner(f[3]);
    Vec3 n = cross(b - a, d - a).normalized();
    // The origin lies inside the cabin, so the sum of a face's corners points outwards and a
    // normal against it is flipped. This has to be right before `wind_outwards`, which trusts the
    // normals.
    if (dot(n, a + b + c + d) < 0) n = n * -1.0f;
    const uint32_t first = add(g, a, n);
    add(g, b, n);
    add(g, c, n);
    add(g, d, n);
    quad(g, first, first + 1, first + 2, first + 3);
  }
  wind_outwards(g);
  return g;
}

ShapeGeometry unit_sphere(int segments) {
  ShapeGeometry g;
  std::vector<Ring> rings;
  dome(rings, 0, -1, segments / 2);
  // Both domes would otherwise hold the ring at height 0, leaving a band of triangles without
  // area. With 24 segments 13 rings remain.
  rings.pop_back();  // the equator once
  dome(rings, 0, 1, segments / 2);
  revolve(g, rings, segments);
  wind_outwards(g);
  return g;
}

ShapeGeometry unit_cylinder(int segments) {
  ShapeGeometry g;
  revolve(g, {{-0.5f, 1, 0, 1}, {0.5f, 1, 0, 1}}, segments);
  cap(g, 0.5f, 1, 1, segments);
  cap(g, -0.5f, 1, -1, segments);
  wind_outwards(g);
  return g;
}

ShapeGeometry unit_capsule(float height_over_radius, int segments) {
  // Half the straight part between the domes: a ratio of 5 gives 1.5, so the poles lie at -2.5 and
  // 2.5. Ratios below 2 are clamped to a sphere. Both equators are kept here, because joining them
  // makes the wall.
  const float half_body = std::max(height_over_radius - 2, 0.0f) * 0.5f;
  ShapeGeometry g;
  std::vector<Ring> rings;
  dome(rings, -half_body, -1, segments / 2);
  dome(rings, half_body, 1, segments / 2);
  revolve(g, rings, segments);
  wind_outwards(g);
  return g;
}

ShapeGeometry flat_shaded(const MeshData& mesh) {
  ShapeGeometry g;
  const size_t count = mesh.vertices.size();
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
    if (ia >= count || ib >= count || ic >= count) continue;  // a broken index draws nothing
    const Vec3 a = mesh.vertices[ia], b = mesh.vertices[ib], c = mesh.vertices[ic];
    // The order of the mesh's corners decides which way the normal points, so a triangle wound
    // inwards also faces inwards.
    const Vec3 n = cross(b - a, c - a).normalized();
    const uint32_t first = static_cast<uint32_t>(g.positions.size());
    for (const Vec3 p : {a, b, c}) add(g, p, n);
    g.indices.insert(g.indices.end(), {first, first + 1, first + 2});
  }
  return g;
}

}  // namespace stv
