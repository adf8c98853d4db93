/*
 * Runs the registration functions of the engine layer first and then those of the game, once per
 * process; every later call returns at once.
 */
#include "scenes/game_types.hpp"

#include "ads/ads_types.hpp"
#include "camera/camera_types.hpp"
#include "core/core_types.hpp"
#include "core/gameplay_types.hpp"
#include "menus/menus_types.hpp"
#include "missions/missions_types.hpp"
#include "platform/audio/audio_types.hpp"
#include "platform/character/third_person.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/ui/ui_types.hpp"
#include "platform/vehicles/vehicle_package_types.hpp"
#include "vehicle/vehicle_types.hpp"
#include "wheel/wheel_types.hpp"

void register_game_types() {
  static bool done = false;
  if (done) return;
  // Set before the calls below, so a registration that led back here would return instead of
  // starting the list again. If one of them throws, a later call does not retry.
  done = true;
  stv::register_ui_types();
  stv::register_audio_types();
  stv::register_physics_types();
  stv::register_vehicle_package_types();
  stv::register_character_types();
  register_core_types();
  register_gameplay_types();
  register_missions_types();
  register_menus_types();
  register_vehicle_types();
  register_ads_types();
  register_wheel_types();
  register_camera_types();
}
