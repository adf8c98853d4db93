/*
 * Checks the 2D side of the physics: the overlap test between convex shapes, and the enter and
 * collision events that come out of it. The overlap cases call stv::overlaps on shapes built by
 * hand, with no world. The event tests share a wheel of trigger segments and one solid pin built
 * in SetUp, and read what its Recorders wrote to the EventLog.
 */
#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using stv::Vec2;
using stv::Vec3;
using Lines = std::vector<std::string>;

stv::Shape2D polygon(std::vector<Vec2> points) {
  stv::Shape2D s;
  s.points = std::move(points);
  return s;
}
stv::Shape2D circle(Vec2 center, float radius) {
  stv::Shape2D s;
  s.circle = true;
  s.center = center;
  s.radius = radius;
  return s;
}

TEST(Overlap2DTest, ConvexShapesOverlapOnlyWhenNoAxisSeparatesThem) {
  const stv::Shape2D unit = polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // Touching counts as overlap. For the two circles near the corner {1, 1}, the distance to that
  // corner decides: {1.4, 1.4} is sqrt(0.16 + 0.16) = 0.566 away, more than the radius 0.5, while
  // {1.3, 1.4} is sqrt(0.09 + 0.16) = 0.5 away and just touches.
  struct Case {
    const char* name;
    stv::Shape2D other;
    bool overlap;
  } cases[] = {
      {"square crossing", polygon({{0.5f, 0.5f}, {1.5f, 0.5f}, {1.5f, 1.5f}, {0.5f, 1.5f}}), true},
      {"square touching an edge", polygon({{1, 0}, {2, 0}, {2, 1}, {1, 1}}), true},
      {"square apart", polygon({{1.01f, 0}, {2, 0}, {2, 1}, {1.01f, 1}}), false},
      {"triangle apart across the diagonal", polygon({{1.2f, 1.1f}, {2, 1.1f}, {2, 2}}), false},
      {"clockwise square inside", polygon({{0.2f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}, {0.8f, 0.2f}}), true},
      {"circle inside", circle({0.5f, 0.5f}, 0.1f), true},
      {"circle on an edge", circle({1.4f, 0.5f}, 0.5f), true},
      {"circle off a corner", circle({1.4f, 1.4f}, 0.5f), false},
      {"circle touching a corner", circle({1.3f, 1.4f}, 0.5f), true},
  };
  for (const Case& c : cases) {
    // The answer must not depend on the order of the arguments, also when one shape is a polygon
    // and the other a circle.
    EXPECT_EQ(stv::overlaps(unit, c.other), c.overlap) << c.name;
    EXPECT_EQ(stv::overlaps(c.other, unit), c.overlap) << c.name;
  }
  EXPECT_TRUE(stv::overlaps(circle({0, 0}, 1), circle({2, 0}, 1)));
  EXPECT_FALSE(stv::overlaps(circle({0, 0}, 1), circle({2.01f, 0}, 1)));
}

class Physics2DTest : public PhysicsTest {
 protected:
  // Four segments (triggers) covering 0-44 degrees of each quarter, and a pin (solid) on the rim at 60.
  void SetUp() override {
    for (int i = 0; i < 4; ++i) {
      stv::SceneObject& seg = engine.create_object("Segment" + std::to_string(i));
      seg.transform().set_euler_angles({0, 0, 90.0f * i});
      auto& shape = seg.add_component<stv::PolygonCollider2D>();
      shape.is_trigger = true;
      // The outer corner lies at atan(3.9 / 4) = 44.3 degrees, so the turned triangles leave gaps
      // between them and the pointer must leave one before it enters the next.
      ASSERT_TRUE(shape.set_points({{0, 0}, {4, 0}, {4, 3.9f}}));
      seg.add_component<Recorder>();
    }
    stv::SceneObject& pin = engine.create_object("Pin");
    pin.transform().set_position({1.95f, 3.38f, 0});
    pin.add_component<stv::CircleCollider2D>().radius = 0.2f;
    pin.add_component<Recorder>();
  }
};

TEST_F(Physics2DTest, PointerBodyEntersEachSegmentOnceAndStrikesThePin) {
  stv::SceneObject& pointer = engine.create_object("Pointer");
  pointer.add_component<stv::Rigidbody2D>();
  pointer.add_component<stv::CircleCollider2D>().radius = 0.1f;
  pointer.add_component<Recorder>();
  // Round the rim at radius 3.9, a quarter turn per 10 steps, from inside segment 0 to inside segment 3.
  for (int step = 0; step <= 30; ++step) {
    // The angle grows by 9 degrees a step, from 5 to 275. Step 6 is at 59 degrees, about 0.07 from
    // the pin's centre and well within the radii's sum of 0.3; the steps before and after are over
    // 0.5 away, so the pin is touched in a single step.
    const float a = (5.0f + 90.0f * step / 10.0f) * stv::kDeg2Rad;
    pointer.transform().set_position({3.9f * std::cos(a), 3.9f * std::sin(a), 0});
    steps(1);
  }
  const Lines expected_start{"Segment0 enter2d Pointer", "Pointer enter2d Segment0"};
  ASSERT_GE(lines().size(), 2u);
  EXPECT_EQ(Lines(lines().begin(), lines().begin() + 2), expected_start);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(std::count(lines().begin(), lines().end(), "Segment" + std::to_string(i) + " enter2d Pointer"),
              1)
        << i;
  EXPECT_EQ(std::count(lines().begin(), lines().end(), "Pin collision2d Pointer"), 1);
  EXPECT_EQ(std::count(lines().begin(), lines().end(), "Pointer collision2d Pin"), 1);
  const auto& hits = engine.service<EventLog>().collisions_2d;
  ASSERT_EQ(hits.size(), 2u);
  // Only the pointer has a body, so the entry that names it is the pin's view and the other one is
  // the pointer's.
  EXPECT_EQ(hits[0].rigidbody.get(), pointer.get_component<stv::Rigidbody2D>());
  // The pointer is never given a velocity, only new positions, so this speed has to come from its
  // movement.
  EXPECT_GT(hits[1].relative_velocity.x * hits[1].relative_velocity.x +
                hits[1].relative_velocity.y * hits[1].relative_velocity.y,
            1.0f);
}

TEST_F(Physics2DTest, ShapesWithoutABodyNeverMeet) {
  stv::SceneObject& loose = engine.create_object("Loose");
  // Radius 10 covers the whole wheel, whose Recorders would log any event.
  loose.add_component<stv::CircleCollider2D>().radius = 10;
  steps(3);
  EXPECT_EQ(lines(), Lines{});
}

TEST_F(Physics2DTest, BadOutlinesAreRefused) {
  auto& shape = *engine.find("Segment0")->get_component<stv::PolygonCollider2D>();
  struct Case {
    std::vector<Vec2> points;
    const char* reason;
  } cases[] = {
      {{{0, 0}, {1, 0}}, "at least 3 points"},
      {{{0, 0}, {1, 0}, {2, 0}}, "on one line"},
      {{{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, "not convex"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(shape.set_points(c.points));
    EXPECT_NE(engine.log().lines().back().text.find(c.reason), std::string::npos)
        << engine.log().lines().back().text;
  }
  // A refused outline leaves the triangle from SetUp in place.
  EXPECT_EQ(shape.points().size(), 3u);
}

}  // namespace
}  // namespace physics_test
