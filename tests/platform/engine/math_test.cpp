/*
 * Verifies vector and quaternion math in degrees, with a left-handed convention. Rotations are
 * compared by the angle between them or by what they do to probe vectors, not component by
 * component, because several sets of numbers can describe one rotation. Most tests run a table of
 * cases that mixes ordinary inputs with degenerate ones: zero vectors, parallel or opposite
 * directions, and pitch at a right angle. The small helpers at the top hold the tolerances that
 * the tests share.
 */
#include "platform/engine/math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace stv {
namespace {

// The first tolerance is for vector components, the second for degrees; they are not
// interchangeable.
constexpr float kVecTol = 1e-4f;
constexpr float kDegTol = 0.01f;

void expect_vec_near(Vec3 actual, Vec3 expected, float tol = kVecTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// q and -q are the same rotation, so compare by the angle between them.
void expect_same_rotation(Quat actual, Quat expected) {
  EXPECT_LT(angle(actual, expected), kDegTol);
}

void expect_unit(Quat q) {
  EXPECT_NEAR(dot(q, q), 1.0f, 1e-5f);
}

// Signed difference of two angles folded into [-180, 180].
float angle_diff(float a, float b) {
  // fmod keeps the sign of its input, so the result lies between -360 and 360 and one correction
  // is enough. For 1 and 359 it gives -358, which becomes 2.
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// A rotation is fixed by what it does to the three axes. The last vector adds a case with mixed
// signs and a length other than 1.
const std::vector<Vec3> kProbeVectors = {Vec3::right(), Vec3::up(), Vec3::forward(), {1, -2, 0.5f}};

TEST(MathVec, AngleIsUnsignedDegrees) {
  struct Case {
    Vec3 from, to;
    float expected;
  };
  const Case cases[] = {
      {Vec3::right(), Vec3::up(), 90},
      {Vec3::up(), Vec3::right(), 90},
      {Vec3::forward(), Vec3::back(), 180},
      {{2, 0, 0}, {5, 5, 0}, 45},
      {{1, 2, 3}, {2, 4, 6}, 0},
      {Vec3::zero(), Vec3::up(), 0},
      // Nearly parallel: an acos-based angle would round this to zero.
      {Vec3::forward(), {0, std::tan(0.01f * kDeg2Rad), 1}, 0.01f},
  };
  // The tolerance is a tenth of the smallest non-zero angle in the table, so a result rounded down
  // to zero fails.
  for (const auto& c : cases) EXPECT_NEAR(angle(c.from, c.to), c.expected, 1e-3f);
}

TEST(MathVec, MoveTowardsStepsWithoutOvershoot) {
  // The distance is 5, so a step of 1 covers a fifth of it: 0.6 and 0.8.
  expect_vec_near(move_towards(Vec3::zero(), {3, 4, 0}, 1), {0.6f, 0.8f, 0});
  expect_vec_near(move_towards(Vec3::zero(), {3, 4, 0}, 5), {3, 4, 0});
  expect_vec_near(move_towards(Vec3::zero(), {3, 4, 0}, 100), {3, 4, 0});
  // Start and target coincide, so a step that divided by the distance would give NaN.
  expect_vec_near(move_towards({1, 1, 1}, {1, 1, 1}, 0), {1, 1, 1});

  struct Case {
    float current, target, max_delta, expected;
  };
  const Case cases[] = {{0, 10, 3, 3}, {10, 0, 3, 7}, {0, 2, 3, 2}, {5, -5, 20, -5}, {4, 4, 0, 4}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(move_towards(c.current, c.target, c.max_delta), c.expected);
}

TEST(MathVec, ProjectOnPlaneRemovesNormalPart) {
  expect_vec_near(project_on_plane({1, 2, 3}, Vec3::up()), {1, 0, 3});
  // The normal need not be unit length.
  expect_vec_near(project_on_plane({1, 2, 3}, {0, 10, 0}), {1, 0, 3});
  // The dot product with the normal is 2 and the normal's squared length is 2, so the normal is
  // subtracted exactly once: {2, 0, 5} becomes {1, -1, 5}.
  Vec3 n{1, 1, 0};
  Vec3 p = project_on_plane({2, 0, 5}, n);
  EXPECT_NEAR(dot(p, n), 0, kVecTol);
  expect_vec_near(p, {1, -1, 5});
  // A zero normal defines no plane, so the vector comes back unchanged instead of being divided by
  // zero.
  expect_vec_near(project_on_plane({1, 2, 3}, Vec3::zero()), {1, 2, 3});
}

TEST(MathQuat, AngleAxisRotatesLikeTheLeftHandedEngine) {
  // These three lines fix the handedness: a positive quarter turn about up takes forward to right.
  // A flipped sign would break all of them.
  expect_vec_near(Quat::angle_axis(90, Vec3::up()) * Vec3::forward(), Vec3::right());
  expect_vec_near(Quat::angle_axis(90, Vec3::right()) * Vec3::forward(), Vec3::down());
  expect_vec_near(Quat::angle_axis(90, Vec3::forward()) * Vec3::right(), Vec3::up());
  // Axis length does not matter; a zero axis means no rotation.
  expect_same_rotation(Quat::angle_axis(30, {0, 7, 0}), Quat::angle_axis(30, Vec3::up()));
  expect_same_rotation(Quat::angle_axis(30, Vec3::zero()), Quat::identity());
}

TEST(MathQuat, EulerAppliesZThenXThenY) {
  const Vec3 triples[] = {{0, 0, 0},      {90, 0, 0},    {0, 90, 0},      {0, 0, 90},   {30, 45, 60},
                          {-20, 170, 10}, {89, 10, -45}, {120, -60, 200}, {45, 45, 45}, {270, 30, 15}};
  for (Vec3 t : triples) {
    SCOPED_TRACE(testing::Message() << t.x << ", " << t.y << ", " << t.z);
    Quat q = Quat::euler(t);
    expect_unit(q);
    for (Vec3 v : kProbeVectors) {
      // Applies the three turns one at a time about the fixed world axes, roll first, then pitch,
      // then yaw, as an independent reference for the combined quaternion.
      Vec3 by_steps = Quat::angle_axis(t.z, Vec3::forward()) * v;
      by_steps = Quat::angle_axis(t.x, Vec3::right()) * by_steps;
      by_steps = Quat::angle_axis(t.y, Vec3::up()) * by_steps;
      expect_vec_near(q * v, by_steps);
    }
  }
  // The order matters for these angles, so the table above would catch a swapped order.
  Quat xyz = Quat::angle_axis(60, Vec3::forward()) * Quat::angle_axis(45, Vec3::up()) *
             Quat::angle_axis(30, Vec3::right());
  EXPECT_GT(angle(Quat::euler(30, 45, 60), xyz), 1.0f);
}

TEST(MathQuat, EulerAnglesInvertsEuler) {
  // Pitch within (-90, 90) has a unique answer, so the angles come back as given (mod 360).
  const Vec3 unique[] = {{0, 0, 0},    {10, 20, 30},   {-45, 100, -170},
                         {80, 359, 1}, {-89, -1, 180}, {0, -0.001f, 0}};
  for (Vec3 t : unique) {
    SCOPED_TRACE(testing::Message() << t.x << ", " << t.y << ", " << t.z);
    Vec3 e = Quat::euler(t).euler_angles();
    // The result lies in [0, 360) while the inputs may be negative, so an input of -45 comes back
    // as 315. The folded difference treats the two as equal.
    EXPECT_NEAR(angle_diff(e.x, t.x), 0, kDegTol);
    EXPECT_NEAR(angle_diff(e.y, t.y), 0, kDegTol);
    EXPECT_NEAR(angle_diff(e.z, t.z), 0, kDegTol);
  }
  // Any rotation, including gimbal lock at +-90 pitch, must rebuild the same rotation.
  const Quat rotations[] = {Quat::euler(90, 30, 0),           Quat::euler(90, 30, 40),
                            Quat::euler(-90, 10, 70),         Quat::euler(270, 0, 15),
                            Quat::euler(135, 20, 10),         Quat::angle_axis(123, {1, 2, 3}),
                            Quat::angle_axis(180, {0, 1, 0}), Quat::identity()};
  for (Quat q : rotations) {
    Vec3 e = q.euler_angles();
    // The range is half open: a full turn must be reported as 0, not 360.
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    // Compares rotations, not angles, since the triple may differ from the one used to build it.
    // For example, 135, 20, 10 is the same rotation as 45, 200, 190.
    expect_same_rotation(Quat::euler(e), q);
  }
}

TEST(MathQuat, LookRotationFacesForwardAndKeepsUp) {
  struct Case {
    Vec3 forward, up;
  };
  const Case cases[] = {
      {Vec3::forward(), Vec3::up()}, {Vec3::right(), Vec3::up()},  {Vec3::back(), Vec3::up()},
      {{1, 2, 3}, Vec3::up()},       {{-3, -1, 0.2f}, Vec3::up()}, {{1, 1, 0}, Vec3::forward()},
      {Vec3::forward(), {1, 1, 0}},  {{0, 0, 5}, {0, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.forward.x << ", " << c.forward.y << ", " << c.forward.z);
    Quat q = Quat::look_rotation(c.forward, c.up);
    expect_unit(q);
    // Inputs of any length are accepted, so the expected direction has to be normalized first.
    expect_vec_near(q * Vec3::forward(), c.forward.normalized());
    // Up is the requested up with its forward part removed.
    expect_vec_near(q * Vec3::up(), project_on_plane(c.up, c.forward).normalized());
  }
  // Also covers the default up vector. Facing right, the object's own right side points back.
  expect_vec_near(Quat::look_rotation(Vec3::right()) * Vec3::right(), Vec3::back());
}

TEST(MathQuat, LookRotationDegenerateInputs) {
  expect_same_rotation(Quat::look_rotation(Vec3::zero()), Quat::identity());
  // Forward parallel to up, or no up at all: forward must still be honoured.
  const Vec3 forwards[] = {Vec3::up(), {0, -5, 0}, {0, 1e-3f, 0}};
  // With forward along the up axis the roll is undetermined, so only the unit length and the
  // forward direction are checked. The very short vector must still count as a direction, not as
  // zero.
  for (Vec3 f : forwards) {
    Quat q = Quat::look_rotation(f, Vec3::up());
    expect_unit(q);
    expect_vec_near(q * Vec3::forward(), f.normalized());
  }
  Quat q = Quat::look_rotation({1, 0, 1}, Vec3::zero());
  expect_unit(q);
  expect_vec_near(q * Vec3::forward(), Vec3{1, 0, 1}.normalized());
}

TEST(MathQuat, FromToRotationIsTheShortestTurn) {
  struct Case {
    Vec3 from, to;
  };
  const Case cases[] = {
      {Vec3::right(), Vec3::up()},
      {Vec3::forward(), {1, 2, 3}},
      {{1, 2, 3}, {3, -1, 0.5f}},
      {{2, 0, 0}, {2, 0, 0}},
      {{1, 2, 3}, {2, 4, 6}},
      // Opposite vectors: any half turn works, but it must be a real half turn.
      {Vec3::right(), Vec3::left()},
      {Vec3::up(), Vec3::down()},
      {Vec3::forward(), Vec3::back()},
      {{1, 2, 3}, {-1, -2, -3}},
      {{0, 0.3f, 0}, {0, -7, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << ", " << c.from.y << ", " << c.from.z << " -> " << c.to.x
                                    << ", " << c.to.y << ", " << c.to.z);
    Quat q = Quat::from_to_rotation(c.from, c.to);
    expect_unit(q);
    expect_vec_near(q * c.from.normalized(), c.to.normalized());
    // Many rotations carry one vector onto the other, since a twist about the target can be added
    // freely. Requiring the turn to equal the angle between the vectors leaves only the shortest.
    EXPECT_NEAR(angle(Quat::identity(), q), angle(c.from, c.to), kDegTol);
  }
  expect_same_rotation(Quat::from_to_rotation(Vec3::zero(), Vec3::up()), Quat::identity());
  expect_same_rotation(Quat::from_to_rotation(Vec3::up(), Vec3::zero()), Quat::identity());
}

TEST(MathQuat, InterpolationEndpointsMidpointAndClamp) {
  using Interp = Quat (*)(Quat, Quat, float);
  const Interp interps[] = {&Quat::slerp, &Quat::nlerp};
  const Vec3 axis = Vec3{1, 2, -1}.normalized();
  const Quat a = Quat::angle_axis(10, axis);
  const Quat b = Quat::angle_axis(100, axis);
  // All four components negated: the same rotation as b, but with the opposite sign in the dot
  // product that a blend uses.
  const Quat neg_b{-b.x, -b.y, -b.z, -b.w};
  for (Interp f : interps) {
    SCOPED_TRACE(f == interps[0] ? "slerp" : "nlerp");
    struct Case {
      float t, expected_deg;
    };
    // The midpoint of 10 and 100 degrees is 55. Values of t outside 0 to 1 are clamped to the
    // endpoints.
    const Case cases[] = {{0, 10}, {1, 100}, {0.5f, 55}, {-1, 10}, {2, 100}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.t);
      expect_same_rotation(f(a, b, c.t), Quat::angle_axis(c.expected_deg, axis));
      // The sign of b must not send the blend the long way round.
      expect_same_rotation(f(a, neg_b, c.t), Quat::angle_axis(c.expected_deg, axis));
    }
    // 350 degrees is -10: the shortest path between -10 and 10 passes through 0, not 180.
    expect_same_rotation(f(Quat::angle_axis(10, axis), Quat::angle_axis(350, axis), 0.5f), Quat::identity());
    expect_unit(f(a, b, 0.3f));
  }
  // Only slerp keeps constant angular speed off the midpoint.
  expect_same_rotation(Quat::slerp(a, b, 0.25f), Quat::angle_axis(32.5f, axis));
  expect_same_rotation(Quat::slerp(Quat::identity(), Quat::angle_axis(170, axis), 0.1f),
                       Quat::angle_axis(17, axis));
  // Nearly equal rotations must not blow up.
  Quat near = Quat::slerp(a, Quat::angle_axis(10.001f, axis), 0.5f);
  expect_unit(near);
  expect_same_rotation(near, a);
}

TEST(MathQuat, NormalizedAndAngleBetweenRotations) {
  // The length is 5, so the components become 3/5 and 4/5.
  Quat q = Quat{0, 3, 0, 4}.normalized();
  EXPECT_FLOAT_EQ(q.y, 0.6f);
  EXPECT_FLOAT_EQ(q.w, 0.8f);
  // A zero quaternion has no direction to keep, so it normalizes to the identity instead of NaN.
  expect_same_rotation(Quat{0, 0, 0, 0}.normalized(), Quat::identity());

  const Vec3 axis{0, 1, 0};
  struct Case {
    Quat a, b;
    float expected;
  };
  const Case cases[] = {
      {Quat::identity(), Quat::angle_axis(30, axis), 30},
      {Quat::angle_axis(20, axis), Quat::angle_axis(-20, axis), 40},
      // Beyond a half turn the other way round is shorter.
      {Quat::identity(), Quat::angle_axis(270, axis), 90},
      {Quat::angle_axis(45, {1, 0, 0}), Quat::angle_axis(45, {1, 0, 0}), 0},
      {Quat::identity(), Quat{0, 0, 0, -1}, 0},
      {Quat::identity(), Quat::angle_axis(0.05f, axis), 0.05f},
  };
  // The negated identity must measure 0, not 360, and the turn of 0.05 degrees must not be rounded
  // away, which this tolerance would catch.
  for (const auto& c : cases) EXPECT_NEAR(angle(c.a, c.b), c.expected, 1e-3f);
}

}  // namespace
}  // namespace stv
