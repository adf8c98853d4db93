/*
 * Builds the matrices the renderer gives its shaders. They act on column vectors, so a * b applies
 * b first, and projection * view takes a world point to clip space. Rotations are made by turning
 * the unit axes with the quaternion, which keeps them in step with the engine's own convention.
 */
#include "platform/desktop/gl_math.hpp"

#include <cmath>

namespace stv::gl {

Mat4 Mat4::identity() {
  Mat4 r;
  for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, col);
      r.at(row, col) = sum;
    }
  return r;
}

Vec3 Mat4::transform_point(Vec3 p) const {
  const float v[4] = {p.x, p.y, p.z, 1};
  float out[4] = {};
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k) out[row] += at(row, k) * v[k];
  const float w = std::fabs(out[3]) > 1e-12f ? out[3] : 1e-12f;
  return {out[0] / w, out[1] / w, out[2] / w};
}

namespace {

// Columns are the rotated axes.
void put_rotation(Mat4& r, Quat q, Vec3 s) {
  const Vec3 axes[3] = {q * Vec3::right() * s.x, q * Vec3::up() * s.y, q * Vec3::forward() * s.z};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = axes[c].x;
    r.at(1, c) = axes[c].y;
    r.at(2, c) = axes[c].z;
  }
}

}  // namespace

Mat4 trs(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 r = Mat4::identity();
  put_rotation(r, rotation, scale);
  r.at(0, 3) = position.x;
  r.at(1, 3) = position.y;
  r.at(2, 3) = position.z;
  return r;
}

Mat4 view_of(Vec3 position, Quat rotation) {
  // Normalized first, so that the inverse is a pure rotation. Turning -position by it sends the
  // camera's own position to the origin.
  const Quat inv = rotation.normalized().inverse();
  Mat4 r = Mat4::identity();
  put_rotation(r, inv, Vec3::one());
  const Vec3 t = inv * -position;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 perspective(float fov_deg, float aspect, float near_clip, float far_clip) {
  // At 90 degrees the half angle is 45, its tangent 1, and f = 1.
  const float f = 1.0f / std::tan(fov_deg * kDeg2Rad * 0.5f);
  Mat4 r;
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // With near 1 and far 3 the two terms are 2 and -3: z = 1 gives (2 - 3) / 1 = -1 and z = 3 gives
  // (6 - 3) / 3 = 1.
  r.at(2, 2) = (far_clip + near_clip) / (far_clip - near_clip);
  r.at(2, 3) = -2 * far_clip * near_clip / (far_clip - near_clip);
  // Makes w the distance ahead of the camera, positive in front.
  r.at(3, 2) = 1;
  return r;
}

Mat4 orthographic(float half_width, float half_height, float near_clip, float far_clip) {
  Mat4 r = Mat4::identity();
  r.at(0, 0) = 1 / half_width;
  r.at(1, 1) = 1 / half_height;
  r.at(2, 2) = 2 / (far_clip - near_clip);
  r.at(2, 3) = -(far_clip + near_clip) / (far_clip - near_clip);
  return r;
}

std::array<float, 9> normal_matrix(Quat rotation, Vec3 scale) {
  // Normals need the inverse scale to stay perpendicular: an axis stretched by 2 gets 0.5. A
  // flattened axis gives 0 instead of a division by zero. The results are not unit length.
  auto inverse = [](float s) { return std::fabs(s) > 1e-6f ? 1 / s : 0.0f; };
  const Vec3 axes[3] = {rotation * Vec3::right() * inverse(scale.x), rotation * Vec3::up() * inverse(scale.y),
                        rotation * Vec3::forward() * inverse(scale.z)};
  std::array<float, 9> r{};
  for (int c = 0; c < 3; ++c) {
    r[c * 3 + 0] = axes[c].x;
    r[c * 3 + 1] = axes[c].y;
    r[c * 3 + 2] = axes[c].z;
  }
  return r;
}

}  // namespace stv::gl
