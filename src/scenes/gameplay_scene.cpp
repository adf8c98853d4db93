/*
 * Assembles the gameplay scene around one GameController, which is created first so that the build
 * steps can wire objects to it. The steps share a GameplayBuild holding the engine, the content
 * and that controller, and hand results on through the controller's fields, so their order
 * matters. The small helpers at the top create named objects, optionally with a pose, collider,
 * text or button, for those steps to use.
 */
#include "scenes/gameplay_scene.hpp"

#include "core/scene_start_event.hpp"
#include "platform/physics/collider.hpp"
#include "scenes/flat_surface.hpp"
#include "scenes/gameplay_scene_parts.hpp"
#include "scenes/reward_panels.hpp"
#include "scenes/scene_setting.hpp"
#include "vehicle/vehicle_physics_hooks.hpp"
#include "vehicle/vehicle_switch.hpp"

stv::SceneObject& GameplayBuild::object(const std::string& name, stv::SceneObject* parent, bool active) {
  stv::SceneObject& o = engine.create_object(name, parent);
  o.set_active(active);
  return o;
}

stv::SceneObject& GameplayBuild::posed(const std::string& name, const Pose& pose, stv::SceneObject* parent) {
  stv::SceneObject& o = object(name, parent);
  o.transform().set_position(pose.position);
  // Only the yaw comes from the pose; pitch and roll are set to zero, so the object stands
  // upright.
  o.transform().set_euler_angles({0, pose.yaw, 0});
  return o;
}

// Adds only a collision mesh, centred on the new object's own origin.
stv::SceneObject& GameplayBuild::surface(const std::string& name, stv::SceneObject* parent, float width,
                                         float length) {
  stv::SceneObject& o = object(name, parent);
  FlatMesh mesh = flat_surface_mesh(width, length);
  o.add_component<stv::MeshCollider>().set_mesh(std::move(mesh.vertices), std::move(mesh.triangles));
  return o;
}

stv::Text& GameplayBuild::text(const std::string& name, stv::SceneObject& parent, std::string shown) {
  auto& t = object(name, &parent).add_component<stv::Text>();
  t.text = std::move(shown);
  return t;
}

// Each op names a GameController action, added to the click event in list order. An empty list
// gives a button with no action yet, which the caller can wire to another component, as the
// ball-throwing button does.
stv::Button& GameplayBuild::button(const std::string& name, stv::SceneObject& parent,
                                   std::initializer_list<const char*> ops) {
  auto& button = object(name, &parent).add_component<stv::Button>();
  for (const char* op : ops) button.on_click.add_persistent(gc, op);
  return button;
}

void build_gameplay_scene(stv::Engine& engine, const GameContent& content) {
  stv::SceneObject& root = engine.create_object("GameController");
  GameController& gc = root.add_component<GameController>();
  root.add_component<VehicleSwitch>();
  const ScenesContent::Gameplay& settings = content.scenes.gameplay;
  gc.PreviousScene =
      scene_setting(engine, settings.PreviousScene, "Gameplay.PreviousScene", Scenes::LevelSelection);
  gc.MainMenu = scene_setting(engine, settings.MainMenu, "Gameplay.MainMenu", Scenes::MainMenu);
  gc.minAirTimeThreshold = settings.minAirTimeThreshold;
  gc.TimerPaused = settings.TimerPaused;

  GameplayBuild b{engine, content, gc};
  build_gameplay_hud(b);
  build_gameplay_world(b);
  build_gameplay_hazards(b);
  build_gameplay_levels(b);
  build_gameplay_guidance(b);
  build_gameplay_vehicles(b);
  // Dereferences the controller's CharPlayer, TpsCanvas and Rcc_cam, so all three must be set by
  // the time this runs.
  build_gameplay_character(b);
  build_gameplay_phone(b);
  build_gameplay_surroundings(b);
  install_vehicle_hooks(engine);
  watch_world_bounds(b);
  // The pause button is found by its object name, so renaming that object also means changing this
  // string.
  build_gameplay_rewards(engine, content, engine.find("gamePauseBtn"));

  // The level starts with the chosen vehicle in place and its objective shown.
  auto& level_start = root.add_component<SceneStartEvent>();
  level_start.OnStart.add_persistent(gc, "ActivePlayer");
  level_start.OnStart.add_persistent(gc, "activeLevelObjective");
}
