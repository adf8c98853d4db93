// The player's vehicles, hidden until the level start keeps the chosen one, and
// the AI opponents of each race level, standing on its grid until the race is released.
#include "missions/race_finish.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicles/ai_driver.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "platform/vehicles/engine_sound.hpp"
#include "platform/vehicles/fuel_tank.hpp"
#include "platform/vehicles/vehicle_builder.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "scenes/gameplay_scene_parts.hpp"
#include "scenes/vehicle_blueprint.hpp"
#include "vehicle/player_stats.hpp"
#include "vehicle/renderer_materials.hpp"
#include "vehicle/stress_receiver.hpp"

namespace {

stv::Quat heading(float yaw) {
  return stv::Quat::euler(0, yaw, 0);
}

// Takes the engine and not the build, because phone vehicles are made later, when only the engine
// is at hand. The position is local, so the part moves with the vehicle.
stv::SceneObject& part(stv::Engine& e, const char* name, stv::SceneObject& vehicle, stv::Vec3 at,
                       bool active = true) {
  stv::SceneObject& o = e.create_object(name, &vehicle);
  o.set_active(active);
  o.transform().set_local_position(at);
  return o;
}

// The game's data on a player vehicle, with the parts of it that entry, exit and the ground probe use.
void add_player_stats(stv::Engine& e, stv::SceneObject& vehicle, const GameplayVehicle& v) {
  // The vehicle must come from build_vehicle: its rigid body, controller and fuel tank are looked
  // up here, not created.
  auto& stats = vehicle.add_component<PlayerStats>();
  stats.CarName = v.CarName;
  stats.Lock = v.Lock;
  stats.Distance = v.Distance;
  stats.Height = v.Height;
  stats.Pitch = v.Pitch;
  stats.TimeForRot = v.TimeForRot;
  stats.temp = v.temp;
  stats.BrakLightIndex = v.BrakLightIndex;
  stats.Rigidbody1 = vehicle.get_component<stv::RigidBody>();
  stats.Player = vehicle.get_component<stv::VehicleController>();
  stats.Fuel = vehicle.get_component<stv::FuelTank>();
  // The parts are placed from the chassis size, so they fit a vehicle of any dimensions. For a
  // size of {2, 1.5, 4}, Point1Z lies at z 2 on the front end, getOutPos at x -2.5, which is 1.5
  // clear of the side, and Sp at z -6, which is 4 behind the rear.
  stats.Point1Z = part(e, "Point1Z", vehicle, {0, 0.5f, v.size.z / 2});
  stats.getOutPos = part(e, "getOutPos", vehicle, {-(v.size.x / 2 + 1.5f), 0, 0});
  // The same point as getOutPos: the character gets in and out at one place.
  stats.BlueEnterZone = part(e, "BlueEnterZone", vehicle, {-(v.size.x / 2 + 1.5f), 0, 0});
  stv::SceneObject& label = part(e, "FreeCarCanvas", vehicle, {0, v.size.y + 0.5f, 0});
  label.add_component<stv::Text>().text = v.CarName;
  stats.FreeCarCanvas = label;
  // Half a metre above the name label so the two do not overlap, and active only on a locked
  // vehicle.
  stats.CarUnlockObj = part(e, "CarUnlockObj", vehicle, {0, v.size.y + 1.0f, 0}, v.Lock);
  stats.Sp = part(e, "Sp", vehicle, {0, 0, -(v.size.z / 2 + 4)});
  // Created inactive because the source below loops and plays on awake; a parked vehicle would
  // otherwise be heard from the start.
  stv::SceneObject& sound = part(e, "CarSoundPrefab", vehicle, {}, false);
  auto& engine_sound = sound.add_component<stv::AudioSource>();
  engine_sound.clip = {"Engine", 4.0f};
  engine_sound.loop = true;
  engine_sound.play_on_awake = true;
  sound.add_component<stv::EngineSound>();
  stats.CarSoundPrefab = sound;
  auto& body = vehicle.add_component<RendererMaterials>();
  // The bound is inclusive so that the brake light's slot exists. An index of 2 gives "Body0",
  // "Body1" and "BrakeLights", while a negative index leaves the list empty.
  for (int slot = 0; slot <= v.BrakLightIndex; ++slot)
    body.materials.push_back({slot == v.BrakLightIndex ? "BrakeLights" : "Body" + std::to_string(slot), {}});
  stats.myBody = body;
}

// The vehicles are all built at one spot, so each is hidden as soon as it is made and they do not
// collide there. They are added in content order, which ties the controller's player index to the
// content's vehicle index.
void build_players(GameplayBuild& b) {
  const std::vector<GameplayVehicle>& vehicles = b.content.vehicles.gameplay;
  for (size_t i = 0; i < vehicles.size(); ++i) {
    // Beside the character; the level start moves the chosen one to the level's spawn point.
    stv::SceneObject& vehicle =
        build_player_vehicle(b.engine, vehicles[i], "players" + std::to_string(i),
                             b.content.world.character.position + stv::Vec3{4, 0.5f, 0});
    vehicle.set_active(false);  // the level start shows the chosen one
    b.gc.players.push_back(vehicle);
  }
}

void build_rivals(GameplayBuild& b) {
  const std::vector<LevelContent>& races = b.content.levels.Race_Levels;
  b.gc.MyAi.resize(races.size());
  for (size_t level = 0; level < races.size(); ++level) {
    stv::SceneObject* level_object = b.gc.Race_Levels[level].LevelObject.get();
    auto* finish = level_object->get_component_in_children<RaceLevelComp>(true);
    if (finish) finish->RacingTrack = b.gc.Racing_Track;
    for (size_t i = 0; i < races[level].ai.size(); ++i) {
      const Pose& spawn = races[level].ai[i].spawn;
      stv::VehicleBlueprint blueprint;
      blueprint.name = "RaceAi" + std::to_string(i);
      blueprint.tag = "AI";
      blueprint.position = spawn.position;
      blueprint.rotation = heading(spawn.yaw);
      stv::SceneObject& rival = stv::build_vehicle(b.engine, blueprint, level_object);
      auto* controller = rival.get_component<stv::VehicleController>();
      controller->can_control = false;  // until the race is released
      auto& driver = rival.add_component<stv::AIDriver>();
      driver.target_speed = races[level].rivalSpeed;
      driver.corner_speed = races[level].rivalCornerSpeed;
      driver.loop = false;
      for (int w = 0; stv::SceneObject* point = level_object->find_child("Waypoint" + std::to_string(w)); ++w)
        driver.waypoints.push_back(point);
      // Each rival keeps to the lane it starts in, beside or behind the player's line along the middle.
      if (driver.waypoints.size() >= 2) {
        const stv::Vec3 first = driver.waypoints[0]->transform().position();
        const stv::Vec3 ahead = driver.waypoints[1]->transform().position() - first;
        const stv::Vec3 right = stv::cross(stv::Vec3::up(), stv::Vec3{ahead.x, 0, ahead.z}.normalized());
        driver.lane = stv::dot(spawn.position - first, right);
      }
      b.gc.MyAi[level].RaceAi.push_back(controller);
      if (finish) finish->rivals.push_back(controller);
    }
  }
}

}  // namespace

stv::SceneObject& build_player_vehicle(stv::Engine& e, const GameplayVehicle& v, const std::string& name,
                                       stv::Vec3 position) {
  stv::VehicleBlueprint blueprint = player_blueprint(v);
  blueprint.name = name;
  blueprint.position = position;
  stv::SceneObject& vehicle = stv::build_vehicle(e, blueprint);
  auto* drive = vehicle.get_component<stv::VehicleController>();
  drive->max_speed = v.maxSpeed;
  drive->engine_force = v.engineForce;
  drive->brake_force = v.brakeForce;
  auto* tank = vehicle.get_component<stv::FuelTank>();
  tank->capacity = v.fuelCapacity;
  tank->fuel = v.fuelCapacity;
  add_player_stats(e, vehicle, v);
  // Parked until the character gets in: no control, engine off, the game's per-vehicle behaviours idle.
  auto* controller = vehicle.get_component<stv::VehicleController>();
  controller->can_control = false;
  controller->stop_engine();
  controller->set_enabled(false);
  vehicle.get_component<PlayerStats>()->set_enabled(false);
  return vehicle;
}

// Runs after the world, for the character's position and the camera object, and after the levels,
// whose objects and waypoints the opponents use.
void build_gameplay_vehicles(GameplayBuild& b) {
  build_players(b);
  build_rivals(b);
  b.gc.Rcc_cam->add_component<stv::ChaseCamera>();
  // The shake rides on the camera's pose, below the object that the chase camera places.
  b.object("StressReceiver1", b.gc.Rcc_cam.get()).add_component<StressReceiver>();
}
