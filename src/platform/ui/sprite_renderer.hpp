// A sprite drawn in the scene (not on a canvas): a sprite by id, a tint and a sorting order that puts it
// in front of the sprites with lower orders.
#pragma once

#include <string>

#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"

namespace stv {

class SpriteRenderer : public Component {
 public:
  std::string sprite;
  Color color = Color::white();
  int sorting_order = 0;

  static void describe(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace stv
