#include "scenes/gameplay_scene.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/scene_start_event.hpp"
#include "platform/physics/collider.hpp"
#include "scenes/gameplay_scene_parts.hpp"
#include "scenes/scene_setting.hpp"
#include "vehicle/vehicle_physics_hooks.hpp"

namespace {
constexpr float kSurfaceCell = 50;
}  // namespace

stv::SceneObject& GameplayBuild::object(const std::string& name, stv::SceneObject* parent, bool active) {
  stv::SceneObject& o = engine.create_object(name, parent);
  o.set_active(active);
  return o;
}

stv::SceneObject& GameplayBuild::posed(const std::string& name, const Pose& pose, stv::SceneObject* parent) {
  stv::SceneObject& o = object(name, parent);
  o.transform().set_position(pose.position);
  o.transform().set_euler_angles({0, pose.yaw, 0});
  return o;
}

stv::SceneObject& GameplayBuild::surface(const std::string& name, stv::SceneObject* parent, float width,
                                         float length) {
  stv::SceneObject& o = object(name, parent);
  // A grid of cells no larger than kSurfaceCell: contacts against triangles far larger than a vehicle
  // come out imprecise and can hold a chassis sunk into the ground.
  const int nx = std::max(1, static_cast<int>(std::ceil(width / kSurfaceCell)));
  const int nz = std::max(1, static_cast<int>(std::ceil(length / kSurfaceCell)));
  std::vector<stv::Vec3> vertices;
  std::vector<int> triangles;
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i)
      vertices.push_back(
          {width * (static_cast<float>(i) / nx - 0.5f), 0, length * (static_cast<float>(j) / nz - 0.5f)});
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
      triangles.insert(triangles.end(), {a, c, b, b, c, d});
    }
  o.add_component<stv::MeshCollider>().set_mesh(std::move(vertices), std::move(triangles));
  return o;
}

stv::Text& GameplayBuild::text(const std::string& name, stv::SceneObject& parent, std::string shown) {
  auto& t = object(name, &parent).add_component<stv::Text>();
  t.text = std::move(shown);
  return t;
}

stv::Button& GameplayBuild::button(const std::string& name, stv::SceneObject& parent,
                                   std::initializer_list<const char*> ops) {
  auto& button = object(name, &parent).add_component<stv::Button>();
  for (const char* op : ops) button.on_click.add_persistent(gc, op);
  return button;
}

void build_gameplay_scene(stv::Engine& engine, const GameContent& content) {
  stv::SceneObject& root = engine.create_object("GameController");
  GameController& gc = root.add_component<GameController>();
  const ScenesContent::Gameplay& settings = content.scenes.gameplay;
  gc.PreviousScene =
      scene_setting(engine, settings.PreviousScene, "Gameplay.PreviousScene", Scenes::LevelSelection);
  gc.MainMenu = scene_setting(engine, settings.MainMenu, "Gameplay.MainMenu", Scenes::MainMenu);
  gc.minAirTimeThreshold = settings.minAirTimeThreshold;
  gc.TimerPaused = settings.TimerPaused;

  GameplayBuild b{engine, content, gc};
  build_gameplay_hud(b);
  build_gameplay_world(b);
  build_gameplay_levels(b);
  build_gameplay_vehicles(b);
  build_gameplay_character(b);
  install_vehicle_hooks(engine);
  watch_world_bounds(b);

  // The level starts with the chosen vehicle in place and its objective shown.
  auto& level_start = root.add_component<SceneStartEvent>();
  level_start.OnStart.add_persistent(gc, "ActivePlayer");
  level_start.OnStart.add_persistent(gc, "activeLevelObjective");
}
