/*
 * Looks up a configured scene name and turns an unknown one into a logged error plus the fallback
 * the caller chose.
 */
#include "scenes/scene_setting.hpp"

#include <optional>

Scenes scene_setting(stv::Engine& engine, const std::string& name, const std::string& setting,
                     Scenes fallback) {
  if (std::optional<Scenes> scene = scene_from_name(name)) return *scene;
  engine.log().error("content/scenes.json: " + setting + ": '" + name + "' is not a scene; " +
                     std::string(scene_name(fallback)) + " is used.");
  return fallback;
}
