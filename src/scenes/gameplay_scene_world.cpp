// The free-roam world of the Gameplay scene: ground and roads, the roots the missions switch on and
// off, the mission start points, and the walking character with the cameras.
#include "missions/bus_stop.hpp"
#include "missions/level_play.hpp"
#include "missions/parking_complete.hpp"
#include "platform/character/third_person.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "scenes/gameplay_scene_parts.hpp"
#include "vehicle/renderer_materials.hpp"

namespace {

constexpr float kGroundSize = 2000;
// A stop area is a bus's length along its forward axis and a lane across.
constexpr stv::Vec3 kBusStopAreaSize{14, 4, 5};

stv::SceneObject& box(GameplayBuild& b, const std::string& name, stv::SceneObject* parent, stv::Vec3 at,
                      stv::Vec3 size, float yaw = 0) {
  stv::SceneObject& o = b.object(name, parent);
  o.transform().set_position(at);
  o.transform().set_euler_angles({0, yaw, 0});
  o.add_component<stv::BoxCollider>().set_size(size);
  return o;
}

void build_ground(GameplayBuild& b) {
  stv::SceneObject& env = b.object("Env", nullptr, false);  // the controller shows it on creation
  b.gc.Env = env;
  b.surface("Ground", &env, kGroundSize, kGroundSize);
  b.bounds = &b.object("WorldBounds").add_component<WorldBounds>();
  b.bounds->edge = kGroundSize / 2;
  build_gameplay_roads(b, env);
  b.bounds->roads = b.content.world.roads;
}

template <class T>
void start_points(GameplayBuild& b, stv::SceneObject& root, const char* name,
                  const std::vector<Volume>& volumes, const stv::Ref<stv::SceneObject>& panel) {
  stv::SceneObject* countdown = panel ? panel->find_child("Timer") : nullptr;
  for (size_t i = 0; i < volumes.size(); ++i) {
    const Volume& v = volumes[i];
    stv::SceneObject& o = box(b, name + std::to_string(i), &root, v.position, v.size, v.yaw);
    o.get_component<stv::BoxCollider>()->set_trigger(true);
    auto& point = o.add_component<T>();
    point.panel = panel;
    if (countdown) point.Timer = countdown->get_component<stv::Text>();
  }
}

// Each spot with its marker and win effect; they share one ring on the driving HUD, shown while the
// vehicle is on a spot.
void parking_spots(GameplayBuild& b, stv::SceneObject& root, const std::vector<Volume>& spots) {
  stv::Image& ring = b.object("Fill_parking", b.gc.RccCanvas.get(), false).add_component<stv::Image>();
  for (size_t i = 0; i < spots.size(); ++i) {
    const Volume& v = spots[i];
    stv::SceneObject& o = box(b, "ParkingSpot" + std::to_string(i), &root, v.position, v.size, v.yaw);
    o.get_component<stv::BoxCollider>()->set_trigger(true);
    auto& spot = o.add_component<ParkingComplete>();
    spot.Fill_parking = ring;
    spot.ParkingPoint = b.object("ParkingMarker", &o);
    spot.winFx = b.object("winFx", &o, false);
  }
}

// Each stop with its area: a trigger volume across the road, its pad, its marker above, its own mesh.
void bus_stops(GameplayBuild& b, const std::vector<BusStopContent>& stops) {
  stv::SceneObject& root = b.object("BusStops");
  for (size_t i = 0; i < stops.size(); ++i) {
    const BusStopContent& c = stops[i];
    stv::SceneObject& stop = b.posed("BusStop" + std::to_string(i), c.pose, &root);
    auto& script = stop.add_component<BusStopScript>();
    script.id = static_cast<int>(i);
    stv::SceneObject& area = box(b, "BusStopArea", &stop, c.pose.position, kBusStopAreaSize, c.pose.yaw);
    area.get_component<stv::BoxCollider>()->set_trigger(true);
    area.add_component<RendererMaterials>().materials.push_back({"area"});
    stv::SceneObject& pad = b.object(BusStopAreaScript::kPad, &area);
    pad.add_component<RendererMaterials>().materials.push_back(
        {"pad", {{BusStopAreaScript::kPadColor, c.exitcolor}}});
    b.object(BusStopAreaScript::kMarker, &area)
        .transform()
        .set_position(c.pose.position + stv::Vec3{0, 4, 0});
    auto& a = area.add_component<BusStopAreaScript>();
    a.tolarance = c.tolarance;
    a.maxSpeed = c.maxSpeed;
    a.areaFriction = c.areaFriction;
    a.tolaranceAreaFriction = c.tolaranceAreaFriction;
    a.angleDifferenceTolarance = c.angleDifferenceTolarance;
    a.showOnEnter = c.showOnEnter;
    a.entercolor = c.entercolor;
    a.exitcolor = c.exitcolor;
    a.markerEffectHeight = c.markerEffectHeight;
    a.markerEffectSpeed = c.markerEffectSpeed;
  }
}

void build_free_roam_roots(GameplayBuild& b) {
  GameController& gc = b.gc;
  const WorldContent& world = b.content.world;
  const Game_Dialogues& d = gc.Game_Elements;
  // The player starts on foot: the start points, pickups, speed cameras and parking spots show while driving.
  stv::SceneObject& starters = b.object("StarterTriggers", nullptr, false);
  gc.StarterTriggers = starters;
  start_points<Level_Play>(b, starters, "Level_Play", world.startPoints.jump, d.objectivePanel);
  start_points<Level_Play_MegaRamp>(b, starters, "Level_Play_MegaRamp", world.startPoints.megaRamp,
                                    d.objectivePanel_MegaRamp);
  start_points<Level_Play_Race>(b, starters, "Level_Play_Race", world.startPoints.race, d.objectivePanelRace);
  start_points<Level_Play_WoodenRamp>(b, starters, "Level_Play_WoodenRamp", world.startPoints.woodRamp,
                                      d.objectivePanel_Woodramp);
  connect_mission_declines(gc);

  // Pickups, speed cameras, parking spots and traffic join these roots with their own features.
  gc.Collectable = b.object("Collectable", nullptr, false);
  gc.SpeedCheck = b.object("SpeedCheck", nullptr, false);
  gc.ParkingPoint = b.object("ParkingPoint", nullptr, false);
  gc.parking_double_reward = world.parkingDoubleReward;
  parking_spots(b, *gc.ParkingPoint, world.parkingSpots);
  bus_stops(b, world.busStops);
  b.object("TrafficHolder");  // found by name shortly after start
  gc.TelePortToJum = b.posed("TelePortToJum", world.TelePortToJum);
  gc.StartPoint = b.posed("StartPoint", world.TelePortToJum);
  gc.StartPoint->set_active(false);
}

void build_character_and_cameras(GameplayBuild& b) {
  GameController& gc = b.gc;
  stv::SceneObject& character = b.posed("CharPlayer", b.content.world.character);
  character.set_tag("Character");
  auto& body = character.add_component<stv::RigidBody>();
  body.set_mass(70);
  body.set_constraints(stv::kFreezeRotation);
  auto& capsule = character.add_component<stv::CapsuleCollider>();
  capsule.set_center({0, 0.9f, 0});
  capsule.set_radius(0.3f);
  capsule.set_height(1.8f);
  character.add_component<stv::ThirdPersonCharacter>();
  gc.CharPlayer = character;
  gc.TpsForSpawn = b.object("TpsForSpawn", &character);
  gc.TpsForSpawn->transform().set_local_position({3, 0, 0});
  // The phone's spawn point walks with the character, so a called vehicle appears beside the player.
  stv::SceneObject& spawn = b.object("TpsSp", &character);
  spawn.transform().set_local_position(b.content.world.TpsSp.position);
  spawn.transform().set_local_euler_angles({0, b.content.world.TpsSp.yaw, 0});
  gc.TpsSp = spawn;

  gc.TpsCam = b.object("TpsCam");
  gc.TpsCam->add_component<stv::FollowCamera>().target = character;
  gc.CharCam = gc.TpsCam;
  gc.Rcc_cam = b.object("Rcc_cam", nullptr, false);
  gc.CarCam = gc.Rcc_cam;
  gc.Retry_Cam = b.object("Retry_Cam", nullptr, false);
  // The indicators follow the walking character until it gets into a vehicle.
  gc.Shyshtem_HUd = b.object("Shyshtem_HUd").add_component<stv::IndicatorSystem>();
  gc.Shyshtem_HUd->set_player(gc.CharCam, gc.CharPlayer);
}

template <class T>
void decline_reaches(Multicast& declined) {
  declined.subscribe([] {
    if (T* point = T::Instance.get()) point->declin();
  });
}

}  // namespace

void connect_mission_declines(GameController& gc) {
  decline_reaches<Level_Play>(gc.jump_declined);
  decline_reaches<Level_Play_MegaRamp>(gc.mega_ramp_declined);
  decline_reaches<Level_Play_Race>(gc.race_declined);
  decline_reaches<Level_Play_WoodenRamp>(gc.wood_ramp_declined);
}

void watch_world_bounds(GameplayBuild& b) {
  std::vector<stv::Ref<stv::RigidBody>>& watched = b.bounds->watched;
  watched.push_back(b.gc.CharPlayer->get_component<stv::RigidBody>());
  for (const stv::Ref<stv::SceneObject>& vehicle : b.gc.players)
    watched.push_back(vehicle->get_component<stv::RigidBody>());
  for (const RaceLevel& race : b.gc.MyAi)
    for (const auto& rival : race.RaceAi) watched.push_back(rival->rigid_body());
}

void build_gameplay_world(GameplayBuild& b) {
  build_ground(b);
  build_free_roam_roots(b);
  build_character_and_cameras(b);
}
