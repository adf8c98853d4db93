// A light of the scene and the shadows it casts.
#pragma once

#include "platform/engine/component.hpp"

namespace stv {

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
 public:
  LightShadows shadows = LightShadows::Soft;

  static void describe(TypeBuilder<Light>& t) {
    t.property("shadows",
               std::function<int(const Light&)>([](const Light& l) { return static_cast<int>(l.shadows); }));
  }
};

}  // namespace stv
