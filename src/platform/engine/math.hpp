// Vectors, quaternions and colours of the engine layer. Left-handed, y up, z forward.
#pragma once

#include <cmath>

namespace stv {

// Supplies the small value types that positions, directions, rotations and colours are passed
// around in, with the arithmetic on them. The types are plain aggregates, which is what lets the
// operators build results from braces in member order. Operators take their operands by value and
// return new values; only the compound assignments of Vec3 change an object in place. Rotating a
// vector goes through the quaternion product with a Vec3, which is itself built from the vector
// cross product.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }

  Vec3& operator+=(Vec3 o) {
    x += o.x, y += o.y, z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x, y -= o.y, z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s, y *= s, z *= s;
    return *this;
  }
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  friend bool operator==(Vec3, Vec3) = default;

  float sqr_magnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqr_magnitude()); }
  // Divides by the length, but a vector no longer than 1e-5 gives zero instead, so a null
  // direction never causes a division by zero. Callers must therefore expect a result of length 0
  // as well as 1.
  Vec3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
  }
};

inline float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters: cross(right, up) is forward, (0, 0, 1), while cross(up, right) is back.
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vec3 a, Vec3 b) {
  return (a - b).magnitude();
}
// Here t is not clamped, unlike in lerpf: t = 1.5 goes half the span past b.
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
// Unsigned angle in degrees between two directions.
float angle(Vec3 from, Vec3 to);
Vec3 move_towards(Vec3 current, Vec3 target, float max_delta);
Vec3 project_on_plane(Vec3 v, Vec3 normal);
// The distance on the ground plan (x and z), as a driver or a walker sees it.
inline float flat_distance(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// A NaN fails both comparisons and comes back unchanged.
inline float clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float lerpf(float a, float b, float t) {
  return a + (b - a) * clamp01(t);
}
float move_towards(float current, float target, float max_delta);

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  // Rotation by Euler angles in degrees, applied about z, then x, then y.
  static Quat euler(float x_deg, float y_deg, float z_deg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  static Quat angle_axis(float deg, Vec3 axis);
  // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
  static Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());
  static Quat from_to_rotation(Vec3 from, Vec3 to);
  static Quat slerp(Quat a, Quat b, float t);
  static Quat nlerp(Quat a, Quat b, float t);

  // Euler angles in degrees, each in [0, 360), matching `euler`.
  Vec3 euler_angles() const;
  // Negating the vector part is the conjugate, which equals the inverse only for a unit
  // quaternion.
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;

  // The right operand acts first: (a * b) * v turns v by b, then by a.
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  // Expands q * v * conjugate(q) into two cross products; q must have unit length, or the result
  // is not a pure rotation. For 90 degrees about y, u = (0, 0.707, 0) and w = 0.707: forward gives
  // t = (1.414, 0, 0), and the sum (0, 0, 1) + (1, 0, 0) + (0, 0, -1) is right.
  friend Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = 2.0f * cross(u, v);
    return v + q.w * t + cross(u, t);
  }
  // Compares components exactly, so q and -q differ here although they turn vectors alike.
  friend bool operator==(Quat, Quat) = default;
};

// For unit quaternions this is the cosine of half the angle between them, negated when either one
// changes sign.
inline float dot(Quat a, Quat b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Angle in degrees between two rotations.
float angle(Quat a, Quat b);

struct Color {
  // A default colour is opaque white, not transparent black as clear() gives.
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  friend bool operator==(Color, Color) = default;
};

}  // namespace stv
