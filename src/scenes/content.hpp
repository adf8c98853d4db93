// The game's content, read from content/*.json (described field by field in content/README.md).
// Plain data. The loader has checked every value: types, required fields, ranges, and every length
// and index the game relies on, so the scene builders can use it without further checks.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/road_graph.hpp"
#include "platform/engine/math.hpp"
#include "platform/render/world_look.hpp"
#include "scenes/ui_layout.hpp"

struct Pose {
  stv::Vec3 position;
  float yaw = 0;  // degrees about the vertical axis
};

// A box in the world: a trigger volume or a piece of level geometry.
struct Volume {
  stv::Vec3 position;
  stv::Vec3 size{1, 1, 1};
  float yaw = 0;
};

// ---------------------------------------------------------------- app.json

struct AppContent {
  std::string version;
  std::string gameLink;  // the store page
  std::string versionCheckConfigKey;
  std::string liveVersionKey;
};

// ---------------------------------------------------------------- scenes.json

struct LinkContent {
  std::string name;  // the button's object name
  std::string link;
  std::string caption;  // what the button says
};

struct ScenesContent {
  struct Splash {
    float time = 0;
    std::string NextScene;
  } splash;
  float waitTime = 5;  // loading screens
  struct MainMenu {
    std::string NextScene;
    std::vector<LinkContent> links;
    float dailyRewardTime = 0;  // first countdown of the reward calendar
  } main_menu;
  struct PlayerSelection {
    std::string PreviousScene, NextScene;
    bool ifCustomization = false;
  } player_selection;
  struct LevelSelection {
    std::string PreviousScene, NextScene;
    bool Locked = true;
    int PlayableLevels = 6;
    int buttons = 0;  // level buttons on the panel, named 0 .. buttons-1
  } level_selection;
  struct Gameplay {
    std::string PreviousScene, MainMenu;
    float minAirTimeThreshold = 0;
    bool TimerPaused = false;
    float SpinTimeRemaining = 0;  // first countdown of the gameplay spin offer
    float SpinRestartTime = 60;   // every later one
    int SpinContinueAdverts = 2;  // interstitials a continue from the spin offer plays
    float DriftAngleOffset = 30, DriftSpeed = 80, TimeoutThreshold = 3;
    std::vector<float> Cam_Far;  // far-clip distance of each memory tier, least memory first: 4 entries
  } gameplay;
};

// ---------------------------------------------------------------- levels.json

struct FinishContent {
  std::string kind;  // the finish component: RampCheck, RampComplete, MegaRampLevelComp, DriftLevelCom, ...
  Volume volume;
  float TimeToComplete = 0;  // RampCheck
  int driftLevel = 0;        // DriftLevelCom: 1..5
};

struct RaceAiContent {
  Pose spawn;
};

struct LevelContent {
  std::string Objectives;
  bool isTimeBased = false;
  int Minutes = 0, Seconds = 0;
  bool isRewardBase = false;
  int coinReward = 0, gemReward = 0;
  Pose SpawnPoint;
  std::optional<Volume> ramp;  // every mode but the race
  FinishContent finish;
  std::vector<stv::Vec3> checkpoints;          // race: the course, in driving order, on the roads
  float rivalSpeed = 0, rivalCornerSpeed = 0;  // race: the rivals' km/h on the straights and at right angles
  std::vector<RaceAiContent> ai;               // race: the opponents (MyAi of the level)
};

struct LevelsContent {
  int playableLevels = 0, playableDriftLevels = 0, playableRaceLevels = 0, playableWOODRAMPLevels = 0;
  std::vector<LevelContent> levels;           // jump missions and free roam
  std::vector<LevelContent> MegaRams_Levels;  // mode 2
  std::vector<LevelContent> Race_Levels;      // mode 1
  std::vector<LevelContent> WoodRamp_Levels;  // mode 3
  std::vector<int> DriftTargetScore;
};

// ---------------------------------------------------------------- vehicles.json

// One vehicle of the showroom (PlayerAttributes).
struct ShowroomVehicle {
  int playerID = 0;
  int Speed = 0, Health = 0, Acceleration = 0;
  bool Locked = false;
  bool UnlockThroughGems = false, UnlockThroughWatchVideo = false, UnlockThroughCoins = false;
  int CoinsPrice = 0;
};

// What a vehicle's handling is meant to measure, each as [low, high] (the handling test drives it).
struct HandlingRange {
  float low = 0, high = 0;
};
struct HandlingRanges {
  HandlingRange restHeight;    // m, the chassis's underside above level ground at rest
  HandlingRange zeroTo60;      // s, from rest to 60 km/h at full throttle
  HandlingRange topSpeed;      // km/h on level ground
  HandlingRange braking100;    // m, from 100 km/h to rest on the brake
  HandlingRange coast100To50;  // s, from 100 to 50 km/h off the throttle and brake
};

// The same vehicle in the Gameplay scene (its PlayerStats and body).
struct GameplayVehicle {
  int playerID = 0;
  std::string CarName;
  bool Lock = false;
  float Distance = 0, Height = 0, Pitch = 0;  // chase camera
  float TimeForRot = 0, temp = 0;             // self-levelling in the air
  int BrakLightIndex = 0;
  float mass = 0;
  stv::Vec3 size;
  float maxSpeed = 0;  // km/h
  float fuelCapacity = 0;
  float wheelRadius = 0, suspensionRest = 0;  // m
  float chassisHeight = 0;                    // m, the chassis box's centre above the vehicle's origin
  float engineForce = 0;                      // N at the driven wheels, all together
  float brakeForce = 0;                       // N per braked wheel
  HandlingRanges handling;
};

struct VehiclesContent {
  std::vector<ShowroomVehicle> showroom;  // same length and order as `gameplay`
  std::vector<GameplayVehicle> gameplay;
  std::vector<int> phone;  // indexes into `gameplay` of the vehicles the phone calls, at most 20
};

// ---------------------------------------------------------------- wheel.json

struct WheelContent {
  std::vector<int> prizes;             // 10 segments
  std::vector<std::string> AllReward;  // sprite of each segment's prize
  int cost = 0;
};

// ---------------------------------------------------------------- pets.json

struct PetContent {
  std::string name;
  Pose world;  // where its environment copy stands
};

struct PetsContent {
  std::vector<PetContent> pets;  // index = pet number
  int companion = 0;             // the pet that follows the character at start
};

// ---------------------------------------------------------------- world.json

struct SpeedCameraContent {
  Volume volume;
  int ReqSpeed = 0;
  int Reward = 0;
};

enum class PickupKind { Fuel, Coin, Nos };

struct PickupContent {
  PickupKind kind = PickupKind::Coin;
  stv::Vec3 position;
};

struct WaterContent {
  Volume volume;
  Pose spawnPoint;
};

struct AreaContent {
  Volume volume;
  bool Offroad = false;
};

// A checkpoint marker; the distances, scales and heights default to the marker's own.
struct CheckpointContent {
  stv::Vec3 position;
  float minDistance = 1, maxDistance = 10;
  float minScale = 0.5f, maxScale = 2;
  float minYPosition = 0, maxYPosition = 5;
};

struct BusStopContent {
  Pose pose;
  stv::Vec2 tolarance;
  float maxSpeed = 0, areaFriction = 0, tolaranceAreaFriction = 0, angleDifferenceTolarance = 0;
  bool showOnEnter = false;
  stv::Color entercolor, exitcolor;
  float markerEffectHeight = 0, markerEffectSpeed = 0;
};

struct TrafficAreaContent {
  Volume volume;
  std::vector<Pose> vehicles;  // parked vehicles that wake while the player is near
};

struct WorldContent {
  RoadGraph roads;     // connected; every start point, spot, camera, stop and pickup lies on or beside it
  Pose character;      // where the walking character starts
  Pose TelePortToJum;  // jump missions start here; vehicles return here after a mission
  Pose TpsSp;          // where the phone places a called vehicle while walking, from the character
  struct StartPoints {
    std::vector<Volume> jump, megaRamp, race, woodRamp;
  } startPoints;
  std::vector<PickupContent> pickups;
  std::vector<SpeedCameraContent> speedCameras;
  std::vector<WaterContent> water;
  std::vector<AreaContent> areas;
  std::vector<CheckpointContent> checkpoints;
  std::vector<Volume> walls;  // solid scenery beside the roads
  std::vector<Volume> parkingSpots;
  int parkingDoubleReward = 800;  // coins the parking completion's double-reward advert pays
  std::vector<BusStopContent> busStops;
  std::vector<TrafficAreaContent> trafficAreas;
  std::vector<stv::Vec3> poles;   // breakable roadside poles, standing on the ground at these points
  std::vector<Volume> buildings;  // the town's solid blocks, standing on the ground, off the roads
};

// ---------------------------------------------------------------- ads.json

struct AdIdsContent {
  std::string APP_ID, IAD_ID, IRAD_ID, RAD_ID;
  std::vector<std::string> SB_Left_ID, SB_RIGHT_ID, MB_ID;
  std::string Sec_ID, Sec_IAD_ID, Sec_RAD_ID;
  std::string appOpen;  // the app-open unit
};

struct AdsContent {
  bool TestAds = false;
  AdIdsContent release;  // Andriod_IDS
  AdIdsContent test;     // Test_IDS
};

// ---------------------------------------------------------------- captions.json

// What the player reads about one kind of mission.
struct MissionTexts {
  std::string title;   // the offer's heading
  std::string offer;   // what the mission asks, on its offer
  std::string failed;  // the failure dialog's message
};

struct CaptionsContent {
  // By the stored "Mode": 0 free roam and jump missions, 1 race, 2 mega ramp, 3 wooden ramp.
  std::vector<MissionTexts> missions;
  std::string completed;         // the completion dialog's heading
  std::string failed;            // the failure dialog's heading
  std::string failedFreeRoam;    // its message when no mission ran
  std::string missionCompleted;  // the heading of the panel after a parking, ramp or race finish
  std::string earned;            // its line, '#' standing for the coins paid
  std::string doubleOffer;       // its double-reward button, '#' for the coins the advert pays
};

// ---------------------------------------------------------------- everything

struct GameContent {
  AppContent app;
  ScenesContent scenes;
  LevelsContent levels;
  VehiclesContent vehicles;
  WheelContent wheel;
  PetsContent pets;
  WorldContent world;
  AdsContent ads;
  stv::WorldLook look;  // look.json: how the 3D world is drawn
  UiLayoutContent ui_layout;
  CaptionsContent captions;
};
