// A scene setting of type Scenes, registered as a text field that reads and sets the scene's name.
#pragma once

#include <optional>
#include <string>

#include "core/scenes.hpp"
#include "platform/engine/registry.hpp"

template <class T>
void scene_field(stv::TypeBuilder<T>& t, std::string name, Scenes T::*member) {
  t.template property<std::string>(
      std::move(name), [member](const T& c) { return std::string(scene_name(c.*member)); },
      [member](T& c, std::string v) {
        if (std::optional<Scenes> s = scene_from_name(v)) c.*member = *s;
      });
}
