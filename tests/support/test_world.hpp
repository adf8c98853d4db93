// A small world built in code for tests, benchmarks and the tour: flat ground, a ramp that throws a fast
// vehicle into the air, a wall, a water volume and a few trigger volumes, with the player's vehicle at the
// start facing the ramp (+z) and, when asked, AI vehicles lapping a loop beside the road and extra scenery.
//
//   Ground  top at y = 0, 600 x 600       Ramp   x -5..5, rising 0 -> 4 over z 100..120, then a drop
//   Wall    across z = -40                Water  trigger around (-40, 0, 50)
//   Checkpoint  trigger across the road at z = 50;  Finish  trigger across the landing at z = 200
#pragma once

#include <string>
#include <vector>

#include "platform/engine/handle.hpp"
#include "platform/engine/math.hpp"

namespace stv {

class Engine;
class SceneObject;
class VehicleController;
class ChaseCamera;

struct TestWorldOptions {
  int ai_vehicles = 0;
  int extra_static = 0;    // scenery boxes beside the roads
  int extra_triggers = 0;  // small pickup volumes
};

// What the world is made of, so a benchmark can build the same bodies without the engine.
struct TestBox {
  std::string name;
  Vec3 center;
  Vec3 size;
  bool trigger = false;
};
struct TestWorldLayout {
  std::vector<TestBox> boxes;
  Vec3 ramp_position;
  std::vector<Vec3> ramp_vertices;
  std::vector<int> ramp_triangles;
  std::vector<Vec3> spawns;  // the player first, then the AI vehicles; all facing +z
  std::vector<Vec3> ai_loop;
};

TestWorldLayout test_world_layout(const TestWorldOptions& options = {});

struct TestWorld {
  Ref<SceneObject> ground, ramp, wall, water, checkpoint, finish;
  Ref<VehicleController> player;  // registered as the player's vehicle
  std::vector<Ref<VehicleController>> ai;
  Ref<ChaseCamera> camera;
};

TestWorld build_test_world(Engine& engine, const TestWorldOptions& options = {});

// The test world as a loadable scene named "TestWorld" (for the runner and the tour).
struct SceneDef;
SceneDef test_world_scene(int build_index);

}  // namespace stv
