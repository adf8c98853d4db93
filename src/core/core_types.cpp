/*
 * Adds three component types to the shared registry, each under its class name as text.
 */
#include "core/core_types.hpp"

#include "core/load_scene.hpp"
#include "core/sound_manager.hpp"
#include "core/splash_panel.hpp"

void register_core_types() {
  stv::registry().add<SplashPanel>("SplashPanel");
  stv::registry().add<LoadScene>("LoadScene");
  stv::registry().add<SoundManager>("SoundManager");
}
