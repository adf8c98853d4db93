// 4x4 matrices for the GL renderer, column-major as GL reads them. Camera space is left-handed like the
// engine (x right, y up, z forward), so the projection maps +z into the screen without a mirror.
#pragma once

#include <array>

#include "platform/engine/math.hpp"

namespace stv::gl {

struct Mat4 {
  std::array<float, 16> m{};  // m[column * 4 + row]

  static Mat4 identity();
  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  Vec3 transform_point(Vec3 p) const;  // with the divide by w
};

// Translation * rotation * scale.
Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
// World to camera space of a camera at `position` turned by `rotation`.
Mat4 view_of(Vec3 position, Quat rotation);
// Vertical field of view in degrees; near maps to depth -1 and far to +1.
Mat4 perspective(float fov_deg, float aspect, float near_clip, float far_clip);
// An orthographic box in camera space: x and y in [-half, half], z in [near, far].
Mat4 orthographic(float half_width, float half_height, float near_clip, float far_clip);

// The columns of the matrix that turns a solid's local normals into world normals (rotation over scale).
std::array<float, 9> normal_matrix(Quat rotation, Vec3 scale);

}  // namespace stv::gl
