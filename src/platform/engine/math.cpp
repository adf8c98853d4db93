#include "platform/engine/math.hpp"

#include <algorithm>

namespace stv {

namespace {

constexpr float kEpsilon = 1e-6f;

// Wraps degrees into [0, 360); the final check catches -tiny + 360 rounding up to 360.
float wrap_degrees(double deg) {
  double r = std::fmod(deg, 360.0);
  if (r < 0) r += 360.0;
  float f = static_cast<float>(r);
  return f >= 360.0f ? 0.0f : f;
}

// Rotation whose local x, y and z axes map onto the given orthonormal columns.
Quat from_basis(Vec3 r, Vec3 u, Vec3 f) {
  const float m00 = r.x, m10 = r.y, m20 = r.z;
  const float m01 = u.x, m11 = u.y, m21 = u.z;
  const float m02 = f.x, m12 = f.y, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  // Pick the largest diagonal term so the square root never sees a tiny argument.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

float angle(Vec3 from, Vec3 to) {
  // atan2 stays accurate for nearly parallel vectors, where acos of the dot product does not.
  return std::atan2(cross(from, to).magnitude(), dot(from, to)) * kRad2Deg;
}

Vec3 move_towards(Vec3 current, Vec3 target, float max_delta) {
  Vec3 diff = target - current;
  float dist = diff.magnitude();
  if (dist <= max_delta || dist == 0.0f) return target;
  return current + diff * (max_delta / dist);
}

float move_towards(float current, float target, float max_delta) {
  float diff = target - current;
  if (std::fabs(diff) <= max_delta) return target;
  return current + (diff > 0 ? max_delta : -max_delta);
}

Vec3 project_on_plane(Vec3 v, Vec3 normal) {
  float sqr = normal.sqr_magnitude();
  if (sqr < kEpsilon * kEpsilon) return v;
  return v - normal * (dot(v, normal) / sqr);
}

Quat Quat::euler(float x_deg, float y_deg, float z_deg) {
  return angle_axis(y_deg, Vec3::up()) * angle_axis(x_deg, Vec3::right()) *
         angle_axis(z_deg, Vec3::forward());
}

Quat Quat::angle_axis(float deg, Vec3 axis) {
  Vec3 n = axis.normalized();
  if (n == Vec3::zero()) return identity();
  float half = deg * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f == Vec3::zero()) return identity();
  Vec3 r = cross(up, f);
  // Up parallel to forward (or zero) leaves roll undefined; take the shortest turn instead.
  if (r.sqr_magnitude() < 1e-10f) return from_to_rotation(Vec3::forward(), f);
  r = r.normalized();
  return from_basis(r, cross(f, r), f);
}

Quat Quat::from_to_rotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized();
  Vec3 b = to.normalized();
  if (a == Vec3::zero() || b == Vec3::zero()) return identity();
  float d = dot(a, b);
  if (d >= 1.0f - kEpsilon) return identity();
  if (d <= -1.0f + kEpsilon) {
    // Half turn about any axis perpendicular to `from`.
    Vec3 axis = cross(a, Vec3::right());
    if (axis.sqr_magnitude() < 1e-6f) axis = cross(a, Vec3::up());
    axis = axis.normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  // (a x b, 1 + a.b) is the half-way rotation scaled; normalising yields the exact half angle.
  Vec3 c = cross(a, b);
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float d = dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations: sin(theta) is too small to divide by.
  if (d > 0.9995f) return nlerp(a, b, t);
  float theta = std::acos(std::min(d, 1.0f));
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

Quat Quat::nlerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  float u = 1.0f - t;
  return Quat{a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t, a.w * u + b.w * t}.normalized();
}

Vec3 Quat::euler_angles() const {
  Quat q = normalized();
  // Matrix terms in double: the pitch test near +-90 degrees needs the extra precision.
  const double x2 = q.x, y2 = q.y, z2 = q.z, w2 = q.w;
  const double m00 = 1 - 2 * (y2 * y2 + z2 * z2);
  const double m02 = 2 * (x2 * z2 + w2 * y2);
  const double m10 = 2 * (x2 * y2 + w2 * z2);
  const double m11 = 1 - 2 * (x2 * x2 + z2 * z2);
  const double m12 = 2 * (y2 * z2 - w2 * x2);
  const double m20 = 2 * (x2 * z2 - w2 * y2);
  const double m22 = 1 - 2 * (x2 * x2 + y2 * y2);
  constexpr double kToDeg = 180.0 / 3.14159265358979323846;

  // With R = Ry * Rx * Rz: m12 = -sin x, (m10, m11) = cos x (sin z, cos z), (m02, m22) = cos x (sin y, cos
  // y).
  double cos_x = std::hypot(m10, m11);
  double ex = std::atan2(-m12, cos_x);
  double ey, ez;
  if (cos_x > 1e-5) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: y and z turn about the same axis, so fold all of it into y.
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {wrap_degrees(ex * kToDeg), wrap_degrees(ey * kToDeg), wrap_degrees(ez * kToDeg)};
}

Quat Quat::normalized() const {
  float m = std::sqrt(dot(*this, *this));
  if (m < kEpsilon) return identity();
  return {x / m, y / m, z / m, w / m};
}

float angle(Quat a, Quat b) {
  Quat r = a.normalized().inverse() * b.normalized();
  float v = Vec3{r.x, r.y, r.z}.magnitude();
  return 2.0f * std::atan2(v, std::fabs(r.w)) * kRad2Deg;
}

}  // namespace stv
