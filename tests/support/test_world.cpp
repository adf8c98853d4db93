/*
 * Describes a test world as plain data, then turns that data into engine objects. The layout needs
 * no engine; the builder walks it between begin_build and end_build and returns handles to what it
 * made. The first spawn is the player's and the rest belong to AI vehicles, so the order of that
 * list matters.
 */
#include "support/test_world.hpp"

#include "platform/engine/engine.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/physics/collider.hpp"
#include "platform/vehicles/ai_driver.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "platform/vehicles/vehicle_builder.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"

namespace stv {

TestWorldLayout test_world_layout(const TestWorldOptions& options) {
  TestWorldLayout l;
  l.boxes = {
      {"Ground", {0, -0.5f, 0}, {600, 1, 600}, false}, {"Wall", {0, 2, -40}, {30, 4, 1}, false},
      {"Water", {-40, 0, 50}, {20, 3, 20}, true},      {"Checkpoint", {0, 1.5f, 50}, {12, 3, 2}, true},
      {"Finish", {0, 3, 200}, {30, 6, 4}, true},
  };
  // Eight buildings to a row, rows 20 apart from z = -100: building 9 stands at x = -95, z = -80.
  // A centre at y = 4 puts the 8-high boxes on the ground.
  for (int i = 0; i < options.extra_static; ++i) {
    const float columns[] = {-110, -95, -80, -65, 65, 80, 95, 110};
    l.boxes.push_back({"Building" + std::to_string(i),
                       {columns[i % 8], 4, -100 + 20.0f * static_cast<float>(i / 8)},
                       {8, 8, 8},
                       false});
  }
  // Three pickups to a row, rows 8 apart: pickup 4 lies at x = 55, z = -7.
  for (int i = 0; i < options.extra_triggers; ++i) {
    // Along the two long sides of the AI loop, then beside the road.
    const float x = i % 3 == 0 ? 25.0f : (i % 3 == 1 ? 55.0f : -15.0f);
    l.boxes.push_back(
        {"Pickup" + std::to_string(i), {x, 1, -15 + 8.0f * static_cast<float>(i / 3)}, {2, 2, 2}, true});
  }
  l.ramp_position = {0, 0, 100};
  l.ramp_vertices = {{-5, 0, 0}, {5, 0, 0}, {-5, 4, 20}, {5, 4, 20}, {-5, 0, 20}, {5, 0, 20}};
  // Two triangles each for slope and back, one for each side; the underside is left open. Every
  // triangle is wound so that (b - a) x (c - a) points outward.
  l.ramp_triangles = {0, 2, 3, 0, 3, 1, 0, 4, 2, 1, 3, 5, 4, 5, 3, 4, 3, 2};
  l.spawns.push_back({0, 0.3f, 0});
  // Four cars abreast, rows 10 apart: i = 5 gives x = 35, z = -10.
  for (int i = 0; i < options.ai_vehicles; ++i)
    l.spawns.push_back({25.0f + 10.0f * static_cast<float>(i % 4), 0.3f, -10.0f * static_cast<float>(i / 4)});
  l.ai_loop = {{25, 0, -20}, {25, 0, 80}, {55, 0, 80}, {55, 0, -20}};
  return l;
}

TestWorld build_test_world(Engine& engine, const TestWorldOptions& options) {
  const TestWorldLayout l = test_world_layout(options);
  TestWorld w;
  engine.begin_build();
  for (const TestBox& b : l.boxes) {
    SceneObject& o = engine.create_object(b.name);
    o.transform().set_position(b.center);
    auto& c = o.add_component<BoxCollider>();
    c.set_size(b.size);
    c.set_trigger(b.trigger);
    // Handles are matched by name, so renaming a box in the layout leaves its handle unset.
    if (b.name == "Ground") w.ground = o;
    if (b.name == "Wall") w.wall = o;
    if (b.name == "Water") w.water = o;
    if (b.name == "Checkpoint") w.checkpoint = o;
    if (b.name == "Finish") w.finish = o;
  }
  SceneObject& ramp = engine.create_object("Ramp");
  ramp.transform().set_position(l.ramp_position);
  ramp.add_component<MeshCollider>().set_mesh(l.ramp_vertices, l.ramp_triangles);
  w.ramp = ramp;

  VehicleBlueprint player;
  player.name = "Player";
  player.position = l.spawns[0];
  w.player = build_vehicle(engine, player).get_component<VehicleController>();

  SceneObject& route = engine.create_object("AiRoute");
  std::vector<Ref<SceneObject>> waypoints;
  for (size_t i = 0; i < l.ai_loop.size(); ++i) {
    SceneObject& p = engine.create_object("Waypoint" + std::to_string(i), &route);
    p.transform().set_position(l.ai_loop[i]);
    waypoints.push_back(p);
  }
  // Starts at 1 to skip the player's spawn, so spawns[1] becomes "AI0" and lands in w.ai[0].
  for (size_t i = 1; i < l.spawns.size(); ++i) {
    VehicleBlueprint ai;
    ai.name = "AI" + std::to_string(i - 1);
    ai.tag = "AI";
    ai.position = l.spawns[i];
    SceneObject& car = build_vehicle(engine, ai);
    auto& driver = car.add_component<AIDriver>();
    driver.waypoints = waypoints;
    w.ai.push_back(car.get_component<VehicleController>());
  }
  w.camera = engine.create_object("ChaseCamera").add_component<ChaseCamera>();
  engine.end_build();
  engine.service<VehicleManager>().register_player(*w.player);
  return w;
}

SceneDef test_world_scene(int build_index) {
  // Builds with default options: no AI vehicles and no extra scenery or pickups.
  return {"TestWorld", build_index, [](Engine& engine) { build_test_world(engine); }};
}

}  // namespace stv
