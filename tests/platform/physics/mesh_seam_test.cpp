// A box sliding over a flat surface made of many small triangles glides across the edges between them: no
// hop, no spin, stopped by sliding friction alone.
#include <algorithm>
#include <cmath>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using stv::Vec3;

class MeshSeamTest : public PhysicsTest {
 protected:
  // A flat square 40 m across of `cells` x `cells` cells, its top at y = 0, centred at (0, 0, z).
  void surface(float z, int cells) {
    constexpr float kSize = 40;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    for (int j = 0; j <= cells; ++j)
      for (int i = 0; i <= cells; ++i)
        vertices.push_back({kSize * (static_cast<float>(i) / cells - 0.5f), 0,
                            z + kSize * (static_cast<float>(j) / cells - 0.5f)});
    for (int j = 0; j < cells; ++j)
      for (int i = 0; i < cells; ++i) {
        const int a = j * (cells + 1) + i, b = a + 1, c = a + cells + 1, d = c + 1;
        triangles.insert(triangles.end(), {a, c, b, b, c, d});
      }
    engine.create_object("Surface").add_component<stv::MeshCollider>().set_mesh(vertices, triangles);
  }
  // A 100 kg crate on the surface at z, turned 20 degrees off its run along +x.
  stv::RigidBody& crate(float z) {
    stv::SceneObject& o = box("Crate", {-15, 0.25f, z + 0.3f}, {1.2f, 0.5f, 2.0f});
    o.transform().set_euler_angles({0, 20, 0});
    auto& body = o.add_component<stv::RigidBody>();
    body.set_mass(100);
    return body;
  }
};

TEST_F(MeshSeamTest, ABoxSlidesAcrossTheInnerEdgesOfAFlatMeshWithoutCatching) {
  struct Case {
    const char* what;
    int cells;
    stv::RigidBody* body = nullptr;
    Vec3 from;
    float hop = 0;   // fastest upward speed
    float spin = 0;  // fastest turn, radians per second
  } cases[] = {{"cells of 20 m, as the Gameplay ground's", 2, nullptr, {}, 0, 0},
               {"cells of 5 m", 8, nullptr, {}, 0, 0},
               {"cells of 2 m", 20, nullptr, {}, 0, 0},
               {"cells of 0.5 m", 80, nullptr, {}, 0, 0}};
  float z = 0;
  for (Case& c : cases) {
    surface(z, c.cells);
    c.body = &crate(z);
    z += 50;
  }
  steps(25);  // settled
  for (Case& c : cases) {
    c.from = c.body->position();
    c.body->set_velocity({9, 0, 0});
  }
  for (int i = 0; i < 250; ++i) {
    steps(1);
    for (Case& c : cases) {
      c.hop = std::max(c.hop, c.body->velocity().y);
      c.spin = std::max(c.spin, c.body->angular_velocity().magnitude());
    }
  }
  // Sliding friction alone stops it: both surfaces' friction 0.6, multiplied.
  const float sliding = 9.0f * 9.0f / (2 * 0.36f * stv::kGravity);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_LT(c.hop, 0.3f);  // caught on a seam, it jumps at over 1 m/s
    EXPECT_LT(c.spin, 1.0f);
    EXPECT_NEAR(c.body->object().transform().euler_angles().y, 20, 6);
    EXPECT_NEAR(stv::distance(c.from, c.body->position()), sliding, 0.05f * sliding);
    EXPECT_NEAR(c.body->position().y, 0.25f, 0.02f);
  }
}

}  // namespace
}  // namespace physics_test
