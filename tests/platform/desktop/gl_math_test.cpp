// The camera matrices keep the engine's left-handed frame: what lies ahead goes into the screen, right
// stays right, up stays up, and the near and far clips bound the depth.
#include "platform/desktop/gl_math.hpp"

#include <gtest/gtest.h>

namespace {

using namespace stv;

void expect_near(Vec3 got, Vec3 want, const char* what, bool depth = true) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  if (depth) {
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
  }
}

TEST(GlMath, TheProjectionOfACameraKeepsSidesAndDepth) {
  // A camera 10 up and turned; its own ahead, right and up are what the engine's rotation makes of them.
  const Vec3 eye{0, 10, 0};
  const Quat turn = Quat::euler(0, 90, 0);
  const gl::Mat4 m = gl::perspective(90, 2, 1, 100) * gl::view_of(eye, turn);
  const Vec3 ahead = turn * Vec3::forward(), right = turn * Vec3::right(), up = turn * Vec3::up();
  const struct {
    const char* what;
    Vec3 point;
    Vec3 ndc;
    bool depth;
  } cases[] = {
      {"ahead on the near plane", eye + ahead, {0, 0, -1}, true},
      {"ahead on the far plane", eye + ahead * 100, {0, 0, 1}, true},
      {"the right edge at 10 ahead (90 degrees up and down, twice as wide)",
       eye + ahead * 10 + right * 20,
       {1, 0, 0},
       false},
      {"the top edge at 10 ahead", eye + ahead * 10 + up * 10, {0, 1, 0}, false},
      {"the bottom left corner at 50 ahead", eye + ahead * 50 - right * 100 - up * 50, {-1, -1, 0}, false},
  };
  for (const auto& c : cases) expect_near(m.transform_point(c.point), c.ndc, c.what, c.depth);
  EXPECT_GT(m.transform_point(eye + ahead * 10).z, m.transform_point(eye + ahead * 5).z) << "depth order";
}

TEST(GlMath, TheViewUndoesTheCamerasOwnPlacement) {
  const Vec3 position{3, -2, 7};
  const Quat rotation = Quat::euler(20, 130, -15);
  const gl::Mat4 both = gl::view_of(position, rotation) * gl::trs(position, rotation, Vec3::one());
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 2, 3}, Vec3{-4, 0.5f, 9}})
    expect_near(both.transform_point(p), p, "round trip");
  const gl::Mat4 scaled = gl::trs(position, rotation, {2, 3, 4});
  expect_near(scaled.transform_point({1, 1, 1}), position + rotation * Vec3{2, 3, 4},
              "scale then turn then move");
}

}  // namespace
