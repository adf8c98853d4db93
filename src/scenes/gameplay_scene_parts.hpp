// The parts the Gameplay scene is built from; each fills in the controller's fields it creates.
#pragma once

#include <string>

#include "core/game_controller.hpp"
#include "core/world_bounds.hpp"
#include "platform/engine/engine.hpp"
#include "scenes/content.hpp"

struct GameplayBuild {
  stv::Engine& engine;
  const GameContent& content;
  GameController& gc;
  WorldBounds* bounds = nullptr;  // made with the ground, told what to watch once everything is built

  stv::SceneObject& object(const std::string& name, stv::SceneObject* parent = nullptr, bool active = true);
  stv::SceneObject& posed(const std::string& name, const Pose& pose, stv::SceneObject* parent = nullptr);
  stv::Text& text(const std::string& name, stv::SceneObject& parent, std::string shown = "");
  // A flat drivable rectangle, width along local x and length along local z, its top at the object's
  // origin (the mesh of flat_surface_mesh).
  stv::SceneObject& surface(const std::string& name, stv::SceneObject* parent, float width, float length);
  // A button bound to operations of the controller, in order.
  stv::Button& button(const std::string& name, stv::SceneObject& parent,
                      std::initializer_list<const char*> ops);
};

// Ground, roads, roots of the free-roam world, the mission start points, the character and cameras.
void build_gameplay_world(GameplayBuild& b);
// The road network of the world's content, as road meshes under `parent`, and the town's buildings.
void build_gameplay_roads(GameplayBuild& b, stv::SceneObject& parent);
// Lets each decline operation of the controller reach the start point of its kind that started last.
void connect_mission_declines(GameController& gc);
// The vehicles and the character join the world's bounds.
void watch_world_bounds(GameplayBuild& b);
// The four level tables with their level objects, ramps, finish volumes and race tracks.
void build_gameplay_levels(GameplayBuild& b);
// The player vehicles and the AI opponents of the races.
void build_gameplay_vehicles(GameplayBuild& b);
// One player vehicle, parked: no control, engine off, its game behaviours idle.
stv::SceneObject& build_player_vehicle(stv::Engine& e, const GameplayVehicle& v, const std::string& name,
                                       stv::Vec3 position);
// The phone with its car and pet pages (after the vehicles and the character).
void build_gameplay_phone(GameplayBuild& b);
// The traffic areas with their parked vehicles, the breakable poles, and the draw-distance control.
void build_gameplay_surroundings(GameplayBuild& b);
// Every HUD object of the controller and of its dialogues, with their buttons.
void build_gameplay_hud(GameplayBuild& b);
// The touch driving buttons, the NOS gauge and the mobile input layer that reads them.
void build_drive_controls(GameplayBuild& b);
// Water, speed cameras, regions, checkpoint markers, crash walls, pickups, and the health and supplies
// HUD with their panels (after the world and the HUD).
void build_gameplay_hazards(GameplayBuild& b);
// The map's markers for the start points, parking spots, level finishes and the player, and the failure
// message's jump levels (after the world and the levels).
void build_gameplay_guidance(GameplayBuild& b);
// The character's trigger and prompts, the pets and the name banner (after the world and the vehicles).
void build_gameplay_character(GameplayBuild& b);
