// A scene named by a setting of content/scenes.json.
#pragma once

#include <string>

#include "core/scenes.hpp"
#include "platform/engine/engine.hpp"

// The scene `name` names; otherwise an error line naming the setting, and `fallback`.
Scenes scene_setting(stv::Engine& engine, const std::string& name, const std::string& setting,
                     Scenes fallback);
