// What surrounds the player in free roam: the traffic areas and their parked vehicles under
// "TrafficHolder", the breakable poles, and the rendering load scaled to the device (draw distance,
// shadows, terrain detail, per-layer culling of both gameplay cameras), with the chase camera's focus.
#include "camera/auto_dof.hpp"
#include "camera/graphs_control.hpp"
#include "platform/engine/camera.hpp"
#include "platform/engine/depth_of_field.hpp"
#include "platform/engine/light.hpp"
#include "platform/engine/terrain.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_builder.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "scenes/gameplay_scene_parts.hpp"
#include "vehicle/pole_destroy.hpp"
#include "vehicle/traffic_data.hpp"
#include "vehicle/trigger_for_vehicles.hpp"

namespace {

constexpr float kPoleHeight = 4;
constexpr float kPoleMass = 60;

// Needs "TrafficHolder" to exist already. The vehicles are made children of that holder, not of
// their area, so the area's yaw does not turn them and their positions come straight from the
// content.
void traffic_areas(GameplayBuild& b) {
  stv::SceneObject& holder = *b.engine.find("TrafficHolder");
  const std::vector<TrafficAreaContent>& areas = b.content.world.trafficAreas;
  for (size_t a = 0; a < areas.size(); ++a) {
    const TrafficAreaContent& area = areas[a];
    const std::string n = std::to_string(a);
    stv::SceneObject& o = b.object("TrafficArea" + n, &holder);
    o.transform().set_position(area.volume.position);
    o.transform().set_euler_angles({0, area.volume.yaw, 0});
    auto& volume = o.add_component<stv::BoxCollider>();
    volume.set_size(area.volume.size);
    volume.set_trigger(true);
    auto& trigger = o.add_component<TriggerForVehicles>();
    for (size_t v = 0; v < area.vehicles.size(); ++v) {
      stv::VehicleBlueprint blueprint;
      // Area and place in the area: the first vehicle of area 1 is "TrafficCar1_0".
      blueprint.name = "TrafficCar" + n + "_" + std::to_string(v);
      // Player vehicles are tagged "Player" and race opponents "AI"; this keeps parked traffic
      // from being taken for either.
      blueprint.tag = "Untagged";
      blueprint.position = area.vehicles[v].position;
      blueprint.rotation = stv::Quat::euler(0, area.vehicles[v].yaw, 0);
      stv::SceneObject& car = stv::build_vehicle(b.engine, blueprint, &holder);
      car.add_component<TrafficData>();
      auto* controller = car.get_component<stv::VehicleController>();
      // Parked before it is put to sleep, so that it wakes with no control and the engine off.
      controller->can_control = false;
      controller->stop_engine();
      car.set_active(false);  // asleep until the player comes near
      // The area's trigger keeps the list of its own vehicles, which is how it reaches them while
      // they are inactive.
      trigger.Vehicles.push_back(car);
    }
  }
}

void poles(GameplayBuild& b) {
  stv::SceneObject& env = *b.gc.Env;
  for (size_t i = 0; i < b.content.world.poles.size(); ++i) {
    stv::SceneObject& o = b.object("Pole" + std::to_string(i), &env);
    o.transform().set_position(b.content.world.poles[i]);
    o.add_component<stv::BoxCollider>().set_size({0.3f, kPoleHeight, 0.3f});
    // A box is centred on its object, while the pole's position is its foot. Lifting the centre by
    // half the height, 2 of 4, makes the box span 0 to 4 above the ground.
    o.get_component<stv::BoxCollider>()->set_center({0, kPoleHeight / 2, 0});
    auto& body = o.add_component<stv::RigidBody>();
    body.set_mass(kPoleMass);
    auto& pole = o.add_component<PoleDestroy>();
    pole.body = body;
    // A hidden child, so the effect goes where the pole goes and stays unseen until it is switched
    // on.
    pole.particleEffect = b.object("particleEffect", &o, false);
  }
}

void rendering_load(GameplayBuild& b) {
  GameController& gc = b.gc;
  auto& graphs = b.object("GraphsControl").add_component<GraphsControl>();
  graphs.Cam_Far = b.content.scenes.gameplay.Cam_Far;
  // Both view objects must exist by now; they get their camera components here. Culling is set for
  // each camera separately, and the list lets the graphics control reach both.
  for (stv::SceneObject* view : {gc.TpsCam.get(), gc.Rcc_cam.get()}) {
    auto& camera = view->add_component<stv::Camera>();
    view->add_component<CameraCulling>();
    graphs.cam.push_back(camera);
  }
  // The chase camera keeps its depth of field on what it looks at (the vehicle, mostly).
  gc.Rcc_cam->add_component<stv::DepthOfField>();
  // Added after the depth of field that it steers, so that component is already on the object.
  gc.Rcc_cam->add_component<AutoDOF>();
  stv::SceneObject& sun = b.object("MainLight");
  sun.transform().set_euler_angles({50, -30, 0});
  graphs.Light.push_back(sun.add_component<stv::Light>());
  // The terrain hangs below Env, so it is shown and hidden with the rest of the free-roam world.
  graphs.terrain = b.object("Terrain", gc.Env.get()).add_component<stv::Terrain>();
}

}  // namespace

// Runs after the world is built, since it uses TrafficHolder, Env and both camera objects from
// there.
void build_gameplay_surroundings(GameplayBuild& b) {
  traffic_areas(b);
  poles(b);
  rendering_load(b);
}
